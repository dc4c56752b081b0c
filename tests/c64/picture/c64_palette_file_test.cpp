#include "c64/picture/c64_palette_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

bool parse(const std::string& text, palette_file_contents& palette, std::string& reason)
{
    return parse_palette_file(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), palette,
                              reason);
}

// Sixteen colours, n giving (n, 2n, 255 - n) in the form of a line.
std::string colour_lines(const char* format, int count)
{
    std::string text;
    for (int n = 0; n < count; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, format, n, 2 * n, 255 - n);
        text += line;
    }
    return text;
}

void expect_ramp(const palette_file_contents& palette, const std::string& text)
{
    for (int n = 0; n < 16; ++n) {
        const c64_colour c = palette.colours[static_cast<std::size_t>(n)];
        EXPECT_TRUE(c.red == n && c.green == 2 * n && c.blue == 255 - n) << n << " of\n" << text;
    }
}

}  // namespace

TEST(c64_palette_file, vice_and_gimp_palettes_give_their_sixteen_colours_in_order)
{
    const std::string vpl_plain = colour_lines("%02X %02X %02X\n", 16);
    const std::string vpl_dither = "#\n# VICE Palette file\n#\n\n" + colour_lines("%02x %02x %02x 4   # a colour\n", 16);
    const std::string vpl_crlf = colour_lines("\t%X  %X\t%X 0\r\n", 16);
    const std::string gpl = "GIMP Palette\nName: Mine\nColumns: 4\n#\n" + colour_lines("%3d %3d %3d\tColour\n", 16);
    const std::string gpl_crlf = "GIMP Palette\r\n# made by hand\r\n\r\n" + colour_lines("%d %d %d\r\n", 16);
    for (const std::string& text : {vpl_plain, vpl_dither, vpl_crlf, gpl, gpl_crlf}) {
        palette_file_contents palette;
        std::string reason;
        ASSERT_TRUE(parse(text, palette, reason)) << reason << "\n" << text;
        expect_ramp(palette, text);
        EXPECT_EQ(palette.name, text == gpl ? "Mine" : "");
    }
}

TEST(c64_palette_file, a_wrong_line_is_named_and_the_palette_left_untouched)
{
    const std::string vpl15 = colour_lines("%02X %02X %02X\n", 15);
    const std::string gpl_head = "GIMP Palette\nName: Mine\n";
    struct wrong_case {
        std::string text;
        std::string reason;
    };
    const std::vector<wrong_case> cases{
        {"", "line 1: the file ends after 0 colours; a C64 palette has 16"},
        {"# only a comment\n", "line 2: the file ends after 0 colours; a C64 palette has 16"},
        {vpl15, "line 16: the file ends after 15 colours; a C64 palette has 16"},
        {vpl15 + "00 00\n", "line 16: the colour has no blue value; a colour line is \"RR GG BB\" in hexadecimal"},
        {"# x\n00 0G 00\n", "line 2: \"0G\" is no green value (00..FF in hexadecimal)"},
        {"100 00 00\n", "line 1: \"100\" is no red value (00..FF in hexadecimal)"},
        {"00 00 00 Z\n", "line 1: \"Z\" is no dither value (hexadecimal)"},
        {"00 00 00 0 7\n", "line 1: \"7\" after the colour; a line is \"RR GG BB\" or \"RR GG BB D\" in hexadecimal"},
        {vpl15 + "\n01 02 03\n04 05 06\n", "line 18: a 17th colour, but a C64 palette has 16"},
        {gpl_head + colour_lines("%d %d %d\n", 15), "line 18: the file ends after 15 colours; a C64 palette has 16, in C64 order"},
        {gpl_head + "0 0 256\n", "line 3: \"256\" is no blue value (0..255)"},
        {gpl_head + "0 0x10 0\n", "line 3: \"0x10\" is no green value (0..255)"},
        {gpl_head + "12 12\n", "line 3: the colour has no blue value; a colour line is \"R G B\" in decimal"},
        {gpl_head + colour_lines("%d %d %d\n", 16) + "1 1 1\n", "line 19: a 17th colour, but a C64 palette has 16"},
        {gpl_head + "0 0 0\nName: late\n", "line 4: \"Name:\" is no red value (0..255)"},
    };
    for (const wrong_case& c : cases) {
        palette_file_contents palette;
        palette.name = "kept";
        palette.colours[3] = {1, 2, 3};
        std::string reason;
        EXPECT_FALSE(parse(c.text, palette, reason)) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
        EXPECT_TRUE(palette.name == "kept" && palette.colours[3].red == 1 && palette.colours[3].blue == 3);
    }
}
