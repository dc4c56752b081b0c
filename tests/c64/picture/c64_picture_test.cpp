#include "picture/c64_loaders.h"
#include "tests/support/c64_files.h"
#include "tests/support/pictures.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr std::uint32_t argb(int colour_number)
{
    const c64_colour c = c64_rgb(colour_number);
    return 0xFF000000u | static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue;
}

using pixel_buffer = std::array<std::uint32_t, c64_pixel_count>;

std::unique_ptr<pixel_buffer> decoded_koala(const c64_picture& picture)
{
    auto pixels = std::make_unique<pixel_buffer>();
    decode_koala(picture, *pixels);
    return pixels;
}

std::unique_ptr<pixel_buffer> decoded_art_studio(const c64_picture& picture)
{
    auto pixels = std::make_unique<pixel_buffer>();
    decode_art_studio(picture, *pixels);
    return pixels;
}

std::uint32_t at(const pixel_buffer& pixels, int x, int y) { return pixels[static_cast<std::size_t>(y) * 320 + x]; }

}  // namespace

TEST(c64_picture, palette_entries)
{
    EXPECT_EQ(argb(0), 0xFF000000u);
    EXPECT_EQ(argb(1), 0xFFFFFFFFu);
    EXPECT_EQ(argb(6), 0xFF352879u);
    EXPECT_EQ(argb(9), 0xFF433900u);
    EXPECT_EQ(argb(15), 0xFF959595u);
}

TEST(c64_picture, koala_bit_pairs_take_their_colours)
{
    c64_picture picture;
    picture.background = 0xF6;  // only the low nibble counts: blue
    picture.screen[0] = 0x27;   // pair 01: red (2), pair 10: yellow (7)
    picture.colram[0] = 0xA5;   // pair 11: green (5)
    picture.bitmap[0] = 0b00'01'10'11;
    EXPECT_EQ(koala_colour_index(picture, 0, 0, 0), 6);
    EXPECT_EQ(koala_colour_index(picture, 1, 0, 0), 2);
    EXPECT_EQ(koala_colour_index(picture, 2, 0, 0), 7);
    EXPECT_EQ(koala_colour_index(picture, 3, 0, 0), 5);
    const auto pixels = decoded_koala(picture);
    const std::uint32_t expected[8] = {argb(6), argb(6), argb(2), argb(2), argb(7), argb(7), argb(5), argb(5)};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(at(*pixels, x, 0), expected[x]) << x;
}

TEST(c64_picture, koala_cells_and_lines_land_in_place)
{
    c64_picture picture;
    const int column = 17;
    const int row = 11;
    const int k = 40 * row + column;
    picture.screen[k] = 0xE0;
    picture.bitmap[8 * k + 5] = 0b01'00'00'00;  // line 5, leftmost pixel pair 01: light blue
    const auto pixels = decoded_koala(picture);
    EXPECT_EQ(at(*pixels, 8 * column, 8 * row + 5), argb(14));
    EXPECT_EQ(at(*pixels, 8 * column + 1, 8 * row + 5), argb(14));
    EXPECT_EQ(at(*pixels, 8 * column + 2, 8 * row + 5), argb(0));
    EXPECT_EQ(at(*pixels, 8 * column, 8 * row + 4), argb(0));
}

TEST(c64_picture, hires_bits_take_the_screen_nibbles)
{
    c64_picture picture;
    picture.screen[999] = 0x3C;  // bit 1: cyan (3), bit 0: grey (12)
    picture.bitmap[7999] = 0x80;
    EXPECT_EQ(art_studio_colour_index(picture, 1, 39, 24), 3);
    EXPECT_EQ(art_studio_colour_index(picture, 0, 39, 24), 12);
    const auto pixels = decoded_art_studio(picture);
    EXPECT_EQ(at(*pixels, 312, 199), argb(3));
    for (int x = 313; x < 320; ++x)
        EXPECT_EQ(at(*pixels, x, 199), argb(12)) << x;
}

TEST(c64_picture, every_decoded_pixel_is_opaque_palette_colour)
{
    const c64_picture picture = random_picture(42);
    for (const auto& pixels : {decoded_koala(picture), decoded_art_studio(picture)})
        for (const std::uint32_t p : *pixels) {
            ASSERT_EQ(p >> 24, 0xFFu);
            bool in_palette = false;
            for (int n = 0; n < 16; ++n)
                in_palette = in_palette || p == argb(n);
            ASSERT_TRUE(in_palette) << std::hex << p;
        }
}

TEST(c64_file, koala_file_reads_with_its_progress_line)
{
    const c64_picture original = random_picture(7);
    const std::string path = write_scratch_file("pic.koa", koala_file_bytes(original));
    c64_picture read;
    std::string error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(read_koala_file(read, path, error)) << error;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading koala file \"" + path +
                  "\"... Skipping 2 bytes load address... bitmap (8000 bytes), screen (1000 bytes), "
                  "colram (1000 bytes), background (1 byte) done.\n");
    EXPECT_EQ(read.bitmap, original.bitmap);
    EXPECT_EQ(read.screen, original.screen);
    EXPECT_EQ(read.colram, original.colram);
    EXPECT_EQ(read.background, original.background);
}

TEST(c64_file, koala_without_background_byte_is_black)
{
    c64_picture original = random_picture(8);
    original.background = 0x0E;
    const std::string path = write_scratch_file("nobg.koa", koala_file_bytes(original, 0x6000, false));
    c64_picture read;
    read.background = 5;
    std::string error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(read_koala_file(read, path, error)) << error;
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("background (1 byte) None found: Setting background to 0 (black). done.\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(read.background, 0);
}

TEST(c64_file, load_address_is_ignored)
{
    const c64_picture original = random_picture(9);
    std::string error;
    testing::internal::CaptureStdout();
    c64_picture a;
    c64_picture b;
    ASSERT_TRUE(read_koala_file(a, write_scratch_file("a.koa", koala_file_bytes(original, 0x6000)), error));
    ASSERT_TRUE(read_koala_file(b, write_scratch_file("b.koa", koala_file_bytes(original, 0xFFFF)), error));
    c64_picture c;
    c64_picture d;
    ASSERT_TRUE(read_art_studio_file(c, write_scratch_file("c.art", art_studio_file_bytes(original, 0x2000)), error));
    ASSERT_TRUE(read_art_studio_file(d, write_scratch_file("d.art", art_studio_file_bytes(original, 0x0000)), error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(*decoded_koala(a), *decoded_koala(b));
    EXPECT_EQ(*decoded_art_studio(c), *decoded_art_studio(d));
}

TEST(c64_file, art_studio_reads_bitmap_and_screen_only)
{
    const c64_picture original = random_picture(10);
    auto bytes = art_studio_file_bytes(original);
    bytes.resize(9009, 0xAB);  // trailing bytes are never read
    const std::string path = write_scratch_file("pic.art", bytes);
    c64_picture read;
    std::string error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(read_art_studio_file(read, path, error)) << error;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading art studio file \"" + path +
                  "\"... Skipping 2 bytes load address... bitmap (8000 bytes), screen (1000 bytes), done.\n");
    EXPECT_EQ(read.bitmap, original.bitmap);
    EXPECT_EQ(read.screen, original.screen);
}

TEST(c64_file, the_projects_pictures_read_as_the_rules_they_were_made_by)
{
    struct row {
        std::string_view name;
        bool koala;
        std::size_t size;
        int load_address;
        std::string_view line_end;  // of the progress line
        int (*colour)(int x, int y);
    };
    const row rows[] = {
        {multicolour_fixture, true, 10003, 0x6000, "background (1 byte) done.\n",
         [](int x, int y) { return multicolour_fixture_colour(x, y); }},
        {no_background_fixture, true, 10002, 0x6000,
         "background (1 byte) None found: Setting background to 0 (black). done.\n",
         [](int x, int y) { return multicolour_fixture_colour(x, y, false); }},
        {hires_fixture, false, 9009, 0x2000, "screen (1000 bytes), done.\n", hires_fixture_colour},
        {short_hires_fixture, false, 9002, 0x2000, "screen (1000 bytes), done.\n", hires_fixture_colour},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = fixture_path(r.name);
        const std::vector<std::uint8_t> bytes = read_whole_file(path);
        ASSERT_EQ(bytes.size(), r.size);
        EXPECT_EQ(bytes[0] | bytes[1] << 8, r.load_address);
        c64_picture picture;
        std::string error;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(r.koala ? read_koala_file(picture, path, error) : read_art_studio_file(picture, path, error))
            << error;
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(output.ends_with(r.line_end)) << output;
        const auto pixels = r.koala ? decoded_koala(picture) : decoded_art_studio(picture);
        std::array<int, 16> seen{};
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                ASSERT_EQ(at(*pixels, x, y), argb(r.colour(x, y))) << x << "," << y;
                ++seen[static_cast<std::size_t>(r.colour(x, y))];
            }
        // The rules give a picture of many colours, not a blank one.
        EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 15);
    }
    // The multicolour picture's upper nibbles hold what a C64 ignores, as real files do.
    const std::vector<std::uint8_t> koala = read_whole_file(fixture_path(multicolour_fixture));
    ASSERT_EQ(koala.size(), 10003u);
    EXPECT_EQ(koala[10002], 0xF0 | multicolour_fixture_background);
    EXPECT_GT(std::count_if(koala.begin() + 9002, koala.begin() + 10002, [](std::uint8_t b) { return b > 15; }), 900);
}

TEST(c64_file, short_or_missing_files_report_and_read_nothing)
{
    const c64_picture original = random_picture(11);
    auto koala = koala_file_bytes(original);
    koala.resize(9000);
    auto art = art_studio_file_bytes(original);
    art.resize(9001);
    const std::string short_koala = write_scratch_file("short.koa", koala);
    const std::string short_art = write_scratch_file("short.art", art);
    const std::string empty_koala = write_scratch_file("empty.koa", {});

    struct row {
        bool koala;
        std::string path;
        std::string error_start;
        std::string output;
    };
    const row rows[] = {
        {true, short_koala,
         "ERROR: Cannot read koala image \"" + short_koala + "\". (it holds 9000 bytes, a koala image needs at least 10002)",
         "Loading koala file \"" + short_koala + "\"... \n"},
        {true, empty_koala,
         "ERROR: Cannot read koala image \"" + empty_koala + "\". (it holds 0 bytes, a koala image needs at least 10002)",
         "Loading koala file \"" + empty_koala + "\"... \n"},
        {false, short_art,
         "ERROR: Cannot read art_studio image \"" + short_art +
             "\". (it holds 9001 bytes, an art_studio image needs at least 9002)",
         "Loading art studio file \"" + short_art + "\"... \n"},
        {true, scratch_dir() + "/missing.koa", "ERROR: Cannot open koala image \"" + scratch_dir() + "/missing.koa\". (",
         ""},
        {false, scratch_dir(), "ERROR: Cannot open art_studio image \"" + scratch_dir() + "\". (", ""},
    };
    for (const row& r : rows) {
        c64_picture read;
        std::string error;
        testing::internal::CaptureStdout();
        const bool ok = r.koala ? read_koala_file(read, r.path, error) : read_art_studio_file(read, r.path, error);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.output);
        EXPECT_FALSE(ok) << r.path;
        EXPECT_EQ(error.rfind(r.error_start, 0), 0u) << error;
        EXPECT_EQ(read.bitmap, c64_picture{}.bitmap) << "nothing may be taken from a file that cannot be read";
    }
}

TEST(c64_file, written_files_have_the_painting_programs_layout_and_read_back)
{
    c64_picture original = random_picture(12);
    original.background = 0xF3;
    const std::vector<std::uint8_t> koala = encode_koala_file(original);
    ASSERT_EQ(koala.size(), 10003u);
    EXPECT_EQ(koala[0], 0x00);
    EXPECT_EQ(koala[1], 0x60);
    EXPECT_EQ(koala[10002], 0x03) << "the background's colour number";
    c64_picture read;
    std::string reason;
    ASSERT_TRUE(parse_koala(koala, read, reason)) << reason;
    EXPECT_EQ(read.bitmap, original.bitmap);
    EXPECT_EQ(read.screen, original.screen);
    EXPECT_EQ(read.colram, original.colram);

    const std::vector<std::uint8_t> art = encode_art_studio_file(original, 0xFE);
    ASSERT_EQ(art.size(), 9009u);
    EXPECT_EQ(art[0], 0x00);
    EXPECT_EQ(art[1], 0x20);
    EXPECT_EQ(art[9002], 0x0E) << "the border colour follows the screen";
    EXPECT_EQ(std::vector<std::uint8_t>(art.begin() + 9003, art.end()), std::vector<std::uint8_t>(6, 0));
    c64_picture hires;
    ASSERT_TRUE(parse_art_studio(art, hires, reason)) << reason;
    EXPECT_EQ(hires.bitmap, original.bitmap);
    EXPECT_EQ(hires.screen, original.screen);
}
