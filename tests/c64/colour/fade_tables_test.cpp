#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_picture.h"
#include "c64/colour/fade_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Rec. 601 luma of a palette colour, times 1000.
int luma_of(int colour)
{
    const c64_colour c = c64_rgb(colour);
    return 299 * c.red + 587 * c.green + 114 * c.blue;
}

// The text of the smooth table with line `line` (1..16) replaced.
std::string with_line(int line, const std::string& replacement)
{
    const std::string text = format_fade_table(smooth_paths);
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = text.find('\n', start) + 1;
    return text.substr(0, start) + replacement + text.substr(text.find('\n', start));
}

}  // namespace

TEST(fade_tables, the_luma_levels_order_the_palette_by_its_luma)
{
    // Pepto's levels give the palette's own order: a higher level is brighter by Rec. 601 luma,
    // and the two colours of a level differ by less than 2 in 255.
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b) {
            const int la = pepto_luma_level[static_cast<std::size_t>(a)];
            const int lb = pepto_luma_level[static_cast<std::size_t>(b)];
            if (la < lb) {
                EXPECT_LT(luma_of(a), luma_of(b)) << a << " and " << b;
            }
            else if (la == lb) {
                EXPECT_LT(std::abs(luma_of(a) - luma_of(b)), 2000) << a << " and " << b;
            }
        }
}

TEST(fade_tables, every_built_in_table_keeps_the_rules_of_a_path)
{
    for (const built_in_fade_table& table : built_in_fade_tables)
        for (int c = 0; c < 16; ++c) {
            const colour_path& path = table.paths[static_cast<std::size_t>(c)];
            EXPECT_EQ(path[0], 0) << table.name << ", colour " << c << " starts with black";
            EXPECT_EQ(path[15], c) << table.name << ", colour " << c << " ends with itself";
            for (std::size_t k = 0; k < 16; ++k) {
                EXPECT_LT(path[k], 16) << table.name << ", colour " << c << ", step " << k;
                if (k > 0) {
                    EXPECT_LE(pepto_luma_level[path[k - 1] & 15], pepto_luma_level[path[k] & 15])
                        << table.name << ", colour " << c << ": step " << k - 1 << " is brighter than step " << k;
                }
            }
        }
}

TEST(fade_tables, smooth_changes_colour_only_upwards_and_keeps_near_hues)
{
    for (int c = 0; c < 16; ++c) {
        const colour_path& path = smooth_paths[static_cast<std::size_t>(c)];
        for (std::size_t k = 1; k < 16; ++k)
            if (path[k] != path[k - 1]) {
                EXPECT_LT(pepto_luma_level[path[k - 1]], pepto_luma_level[path[k]])
                    << "colour " << c << " changes within a luma level at step " << k << ", or comes back";
            }
    }
    // A colour with a darker one of its own hue passes it; the greys stay grey.
    struct row {
        int colour, darker;
    };
    for (const row r : {row{10, 2}, {13, 5}, {14, 6}, {4, 6}, {2, 9}, {8, 9}, {7, 8}})
        EXPECT_NE(std::ranges::find(smooth_paths[static_cast<std::size_t>(r.colour)], r.darker),
                  smooth_paths[static_cast<std::size_t>(r.colour)].end())
            << r.colour << " passes " << r.darker;
    for (const int grey : {1, 11, 12, 15})
        for (const std::uint8_t shown : smooth_paths[static_cast<std::size_t>(grey)])
            EXPECT_TRUE(shown == 0 || shown == 1 || shown == 11 || shown == 12 || shown == 15) << grey;
}

TEST(fade_tables, the_ladder_table_is_the_ladder_model)
{
    EXPECT_EQ(built_in_fade_tables[0].name, "ladder");
    EXPECT_EQ(fade_paths_of({}), built_in_fade_tables[0].paths);
    const colour_ladder grey{0, 11, 12, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14};
    const colour_paths paths = ladder_paths(grey);
    EXPECT_EQ(paths[1], (colour_path{0, 11, 12, 15, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(paths[15], (colour_path{0, 11, 12, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}));
    for (const preview_mode mode : {fade_in, fade_out}) {
        c64_fade_settings as_paths{mode, default_ladder, paths};
        EXPECT_EQ(make_fade_colour_table({mode, grey}).colour, make_fade_colour_table(as_paths).colour);
    }
}

TEST(fade_tables, paths_give_the_steps_of_both_fades)
{
    for (const preview_mode mode : {fade_in, fade_out}) {
        const fade_colour_table table = make_fade_colour_table({mode, default_ladder, smooth_paths});
        for (std::size_t k = 0; k < 16; ++k)
            for (std::size_t c = 0; c < 16; ++c)
                EXPECT_EQ(table.colour[k][c], smooth_paths[c][mode == fade_out ? 15 - k : k]) << c << ", " << k;
    }
    EXPECT_EQ(make_fade_colour_table({fade_in, default_ladder, smooth_paths}).colour[9][3], 12);
    EXPECT_EQ(make_fade_colour_table({fade_out, default_ladder, smooth_paths}).colour[9][3], 11);
}

TEST(fade_tables, built_in_tables_by_name)
{
    EXPECT_EQ(built_in_fade_table_named("ladder"), ladder_paths(default_ladder));
    EXPECT_EQ(built_in_fade_table_named("smooth"), smooth_paths);
    EXPECT_FALSE(built_in_fade_table_named("Smooth"));
    EXPECT_FALSE(built_in_fade_table_named(""));
}

TEST(fade_tables, a_table_file_reads_back)
{
    for (const built_in_fade_table& table : built_in_fade_tables) {
        colour_paths read{};
        std::string reason;
        ASSERT_TRUE(parse_fade_table(bytes_of(format_fade_table(table.paths)), read, reason)) << reason;
        EXPECT_EQ(read, table.paths) << table.name;
    }
    // Comments, blank lines, tabs, leading zeros and CR LF line ends.
    std::string text = "# my table\r\n\r\n";
    const std::string plain = format_fade_table(smooth_paths);
    for (std::size_t start = 0, line = 0; start < plain.size(); ++line) {
        const std::size_t end = plain.find('\n', start);
        text += (line == 3 ? "\t00 " + plain.substr(start + 2, end - start - 2) : plain.substr(start, end - start)) +
                "  # colour " + std::to_string(line) + "\r\n";
        start = end + 1;
    }
    text += "   # the end, without a line end";
    colour_paths read{};
    std::string reason;
    ASSERT_TRUE(parse_fade_table(bytes_of(text), read, reason)) << reason << "\n" << text;
    EXPECT_EQ(read, smooth_paths);
}

TEST(fade_tables, bad_table_files_name_the_line)
{
    const std::string good = format_fade_table(smooth_paths);
    struct row {
        std::string text;
        std::string reason;
    };
    const std::vector<row> rows{
        {"", "the file is empty, but a table holds 16 paths, one per colour 0..15"},
        {"# nothing\n\n", "the file ends after 0 paths (line 2), but a table holds 16, one per colour 0..15"},
        {good.substr(0, good.find('\n') + 1),
         "the file ends after 1 path (line 1), but a table holds 16, one per colour 0..15"},
        {good + "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "line 17: a 17th path, but a table holds 16, one per colour 0..15"},
        {std::string(1, '\n').append(good.substr(good.find('\n') + 1)),
         "line 2: the path of colour 0 ends with 1, not with its own colour (0)"},
        {with_line(3, "0 0 0 0 0 9 9 2 2 2 2 2 2 2 2"), "line 3: the path of colour 2 has 15 colour numbers, not 16"},
        {with_line(3, "0 0 0 0 0 9 9 2 2 2 2 2 2 2 2 2 2"),
         "line 3: the path of colour 2 has more than 16 colour numbers, not 16"},
        {with_line(3, "2"), "line 3: the path of colour 2 has 1 colour number, not 16"},
        {with_line(4, "6 0 0 6 6 6 11 11 11 12 3 3 3 3 3 3"),
         "line 4: the path of colour 3 starts with 6, not with black (0)"},
        {with_line(4, "0 0 0 6 6 6 11 11 11 12 3 3 3 3 3 15"),
         "line 4: the path of colour 3 ends with 15, not with its own colour (3)"},
        {with_line(5, "0 0 0 0 6 6 6 6 6 16 4 4 4 4 4 4"), "line 5: \"16\" is not a colour number 0..15"},
        {with_line(5, "0 0 0 0 6 6 6 6 6 -4 4 4 4 4 4 4"), "line 5: \"-4\" is not a colour number 0..15"},
        {with_line(5, "0 0 0 0 6 6 6 6 6 +4 4 4 4 4 4 4"), "line 5: \"+4\" is not a colour number 0..15"},
        {with_line(5, "0 0 0 0 6 6 6 6 6 004 4 4 4 4 4 4"), "line 5: \"004\" is not a colour number 0..15"},
        {with_line(5, "0,0,0,0,6,6,6,6,6,4,4,4,4,4,4,4"), "line 5: \"0,0,0,0,6,6,...\" is not a colour number 0..15"},
        {with_line(5, "0 0 0 0 6 6 6 6 6 $4 4 4 4 4 4 4"), "line 5: \"$4\" is not a colour number 0..15"},
        {with_line(6, std::string("0 0 0 0 9 9 9 11 11 5 5 5 5 5 5 5\0", 34)), "line 6: \"5?\" is not a colour number 0..15"},
        {with_line(7, "0 0 0 0 6 6 6 6 6 6 6 6 6 6 6 6 ; blue"), "line 7: \";\" is not a colour number 0..15"},
    };
    for (const row& r : rows) {
        colour_paths untouched = smooth_paths;
        std::string reason;
        EXPECT_FALSE(parse_fade_table(bytes_of(r.text), untouched, reason)) << r.reason;
        EXPECT_EQ(reason, r.reason);
        EXPECT_EQ(untouched, smooth_paths);
    }
}
