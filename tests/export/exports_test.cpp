// The text of each export format and the labels it accepts.  That the
// assemblers and the C compiler turn the text back into the grid is checked
// with the real tools in tests/cli/export_test.cpp.
#include "export/exports.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

fade_grid counting_grid()
{
    fade_grid grid;
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i);
    return grid;
}

}  // namespace

TEST(exports, each_format_writes_a_comment_the_label_and_25_rows)
{
    struct format_case {
        const char* name;
        const char* first_line;
        const char* label_line;
        const char* row_start;  // the start of the first row
        const char* row_end;    // the end of the second row
    };
    const format_case cases[] = {
        {"acme", "; fade grid of in/sky.fade, made by dusklet-fade: 25 rows of 40 cells", "sky",
         "        !byte $00,$01,$02,", ",$4e,$4f"},
        {"64tass", "; fade grid of in/sky.fade, made by dusklet-fade: 25 rows of 40 cells", "sky",
         "        .byte $00,$01,$02,", ",$4e,$4f"},
        {"kickass", "// fade grid of in/sky.fade, made by dusklet-fade: 25 rows of 40 cells", "sky:",
         "        .byte $00,$01,$02,", ",$4e,$4f"},
        {"ca65", "; fade grid of in/sky.fade, made by dusklet-fade: 25 rows of 40 cells", "sky:",
         "        .byte $00,$01,$02,", ",$4e,$4f"},
        {"c", "/* fade grid of in/sky.fade, made by dusklet-fade: 25 rows of 40 cells */",
         "const unsigned char sky[1000] = {", "    0x00, 0x01, 0x02, ", ", 0x4e, 0x4f,"},
    };
    const fade_grid grid = counting_grid();
    for (const format_case& c : cases) {
        const auto format = export_format_named(c.name);
        ASSERT_TRUE(format) << c.name;
        const std::vector<std::string> lines = lines_of(export_grid(grid, *format, "sky", "in/sky.fade"));
        const std::size_t expected_lines = *format == export_format::c ? 28 : 27;
        ASSERT_EQ(lines.size(), expected_lines) << c.name;
        EXPECT_EQ(lines[0], c.first_line) << c.name;
        EXPECT_EQ(lines[1], c.label_line) << c.name;
        EXPECT_EQ(lines[2].rfind(c.row_start, 0), 0u) << c.name << ": " << lines[2];
        EXPECT_TRUE(lines[3].ends_with(c.row_end)) << c.name << ": " << lines[3];
        // The last cell, 999 = $e7, ends the last row.
        EXPECT_TRUE(lines[26].ends_with("e7")) << c.name << ": " << lines[26];
        if (*format == export_format::c) {
            EXPECT_EQ(lines[27], "};");
        }
    }
}

TEST(exports, format_names)
{
    EXPECT_EQ(export_format_named("64tass"), export_format::tass64);
    EXPECT_EQ(export_format_named("kickass"), export_format::kickass);
    for (const char* bad : {"", "ACME", "kick", "tass", "asm", "C"})
        EXPECT_FALSE(export_format_named(bad)) << bad;
}

TEST(exports, labels)
{
    for (const char* good : {"fadedata", "_fade", "Fade_2", "g", "nope", "lda1", "a_", "int"})
        EXPECT_EQ(label_problem(good, export_format::acme), "") << good;
    for (const char* good : {"fadedata", "lda", "nop", "a", "x"})
        EXPECT_EQ(label_problem(good, export_format::c), "") << good;
    // Not names at all, in any format.
    for (const char* bad : {"", "1fade", "fade-data", "fade data", "fade.data", "$fade", "fäde", "fade:"})
        for (const export_format format : {export_format::acme, export_format::ca65, export_format::c})
            EXPECT_NE(label_problem(bad, format), "") << bad;
    // Alone on an ACME or 64tass line, "nop" would assemble to $ea; ca65 reads "a:" or "f:" as
    // address forms.
    for (const char* reserved : {"nop", "NOP", "Lda", "rts", "lax", "stz", "a", "X", "y", "z", "F"})
        for (const export_format format :
             {export_format::acme, export_format::tass64, export_format::kickass, export_format::ca65})
            EXPECT_NE(label_problem(reserved, format), "") << reserved;
    for (const char* keyword : {"int", "const", "return", "_Bool", "true"})
        EXPECT_NE(label_problem(keyword, export_format::c), "") << keyword;
    EXPECT_NE(label_problem("1fade", export_format::c).find("1fade"), std::string::npos);
}

TEST(exports, the_source_name_cannot_break_out_of_its_comment)
{
    const fade_grid grid{};
    const std::vector<std::string> asm_lines = lines_of(export_grid(grid, export_format::acme, "f", "a\nnop\rb.fade"));
    ASSERT_EQ(asm_lines.size(), 27u);
    EXPECT_EQ(asm_lines[0], "; fade grid of a?nop?b.fade, made by dusklet-fade: 25 rows of 40 cells");
    const std::vector<std::string> c_lines = lines_of(export_grid(grid, export_format::c, "f", "x*/y*/.fade"));
    EXPECT_EQ(c_lines[0], "/* fade grid of x* /y* /.fade, made by dusklet-fade: 25 rows of 40 cells */");
}
