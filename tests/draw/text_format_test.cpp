#include "draw/text_format.h"

#include <gtest/gtest.h>

TEST(text_format, hex_of_a_byte)
{
    struct row {
        int value;
        const char* hex;
        const char* short_hex;
    };
    for (const row& r : {row{0, "00", "0"}, row{10, "0a", "a"}, row{15, "0f", "f"}, row{16, "10", "10"},
                         row{171, "ab", "ab"}, row{255, "ff", "ff"}}) {
        EXPECT_EQ(byte_to_hex(static_cast<std::uint8_t>(r.value)), r.hex) << r.value;
        EXPECT_EQ(byte_to_short_hex(static_cast<std::uint8_t>(r.value)), r.short_hex) << r.value;
    }
}

TEST(text_format, glyph_numbers_follow_the_charset)
{
    EXPECT_EQ(font_charset.size(), 78u);
    EXPECT_EQ(glyph_number('A'), 0);
    EXPECT_EQ(glyph_number('a'), 26);
    EXPECT_EQ(glyph_number('!'), 52);
    EXPECT_EQ(glyph_number('*'), 63);
    EXPECT_EQ(glyph_number('1'), 64);
    EXPECT_EQ(glyph_number('9'), 72);
    EXPECT_EQ(glyph_number('0'), 73);
    EXPECT_EQ(glyph_number(' '), 74);
    EXPECT_EQ(glyph_number('$'), 75);
    EXPECT_EQ(glyph_number('>'), 76);
    EXPECT_EQ(glyph_number('<'), 77);
    for (const char missing : {'#', '_', '[', static_cast<char>(200), '\0'})
        EXPECT_EQ(glyph_number(missing), -1) << int(missing);
}

TEST(text_format, status_field_texts)
{
    EXPECT_EQ(value_field_text(1), "value:$01");
    EXPECT_EQ(value_field_text(255), "value:$ff");
    EXPECT_EQ(preview_field_text(0), "preview:$00");
    EXPECT_EQ(preview_field_text(255), "preview:$ff");
    EXPECT_EQ(preview_field_text(256), "preview:$00");
    EXPECT_EQ(preview_field_text(272), "preview:$10");
    EXPECT_EQ(speed_field_text(40), "speed:60");
    EXPECT_EQ(speed_field_text(99), "speed:1");
    EXPECT_EQ(speed_field_text(1), "speed:99");
    EXPECT_EQ(scale_field_text(1), "scale:1x");
    EXPECT_EQ(scale_field_text(2), "scale:2x");
}

TEST(text_format, names_shortened_to_fit)
{
    struct row {
        std::string_view text;
        std::size_t room;
        std::string_view fitted;
    };
    const row rows[] = {
        {"", 32, ""},
        {"smooth", 32, "smooth"},
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "abc...hijk"},
        {"abcdefghijk", 11, "abcdefghijk"},
        {"a-very-long-name-of-a-fade-table-file.table", 32, "a-very-long-na...able-file.table"},
        {"abcdef", 3, "abc"},
        {"abcdef", 4, "...f"},
    };
    for (const row& r : rows) {
        const std::string fitted = fitted_text(r.text, r.room);
        EXPECT_EQ(fitted, r.fitted) << r.text << " in " << r.room;
        EXPECT_LE(fitted.size(), r.room);
    }
}
