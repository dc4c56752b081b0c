#include "c64/picture/c64_image.h"
#include "tests/support/c64_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

rgb_image view_of(const std::vector<std::uint32_t>& pixels, const image_form& form)
{
    return {form.width, form.height, pixels};
}

std::vector<std::uint8_t> decoded_numbers(const image_conversion& converted)
{
    std::vector<std::uint8_t> numbers(c64_pixel_count);
    decode_colour_numbers(converted.picture, converted.kind == picture_kind::koala,
                          std::span<std::uint8_t, c64_pixel_count>(numbers.data(), c64_pixel_count));
    return numbers;
}

std::uint32_t argb_in(const published_palette& palette, int n)
{
    const c64_colour c = palette.colours[static_cast<std::size_t>(n)];
    return 0xFF000000u | static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue;
}

constexpr const image_form& plain = image_forms[0];
constexpr const image_form& screenshot = image_forms[1];

// The pair a multicolour pixel at (x, y) of the picture is drawn with.
int bit_pair_at(const c64_picture& picture, int x, int y)
{
    const std::uint8_t byte = picture.bitmap[static_cast<std::size_t>(8 * (y / 8 * 40 + x / 8) + y % 8)];
    return byte >> multicolour_shift[static_cast<std::size_t>(x % 8 / 2)] & 3;
}

}  // namespace

TEST(c64_image, palettes_leave_no_colour_in_doubt)
{
    // Within the tolerance of one colour a pixel can never be as close to another.
    for (const published_palette& palette : published_palettes)
        for (std::size_t a = 0; a < 16; ++a)
            for (std::size_t b = a + 1; b < 16; ++b) {
                const c64_colour p = palette.colours[a];
                const c64_colour q = palette.colours[b];
                const double distance = std::hypot(p.red - q.red, p.green - q.green, p.blue - q.blue);
                EXPECT_GT(distance, 2 * colour_tolerance) << palette.name << " " << a << " " << b;
            }
    for (std::size_t n = 0; n < 16; ++n) {
        const c64_colour own = c64_palette[n];
        const c64_colour first = published_palettes[0].colours[n];
        EXPECT_TRUE(own.red == first.red && own.green == first.green && own.blue == first.blue)
            << "the editor's own palette comes first: " << n;
    }
}

TEST(c64_image, random_pictures_come_back_exactly_in_every_palette_and_form)
{
    unsigned variant = 1;
    for (std::size_t p = 0; p < published_palettes.size(); ++p)
        for (const image_form& form : image_forms)
            for (const bool multicolour : {true, false}) {
                const std::vector<std::uint8_t> colours = random_rule_colours(++variant, multicolour);
                const int border = static_cast<int>(variant % 16);
                const std::vector<std::uint32_t> pixels =
                    draw_rule_image(colours, published_palettes[p], form, border);
                image_conversion converted;
                std::string reason;
                ASSERT_TRUE(image_to_c64(view_of(pixels, form), converted, reason))
                    << published_palettes[p].name << " " << form.width << ": " << reason;
                EXPECT_EQ(converted.kind, multicolour ? picture_kind::koala : picture_kind::art_studio);
                EXPECT_EQ(converted.palette, p);
                EXPECT_EQ(converted.border, form.left == 0 ? 0 : border) << form.width;
                EXPECT_TRUE(decoded_numbers(converted) == colours)
                    << published_palettes[p].name << " " << form.width << (multicolour ? " multicolour" : " hires");
            }
}

TEST(c64_image, colours_go_into_the_cells_own_colours_and_only_cells_of_four_show_the_background)
{
    // Blue (6) is the background of the one cell of four colours, (0,0), as the darkest of its
    // four; cell (1,0) has blue with two others and cell (2,0) blue alone: there it must be a
    // colour of the cell itself.
    std::vector<std::uint8_t> colours(c64_pixel_count, 0);
    auto paint = [&](int cell, int line, int pixel_pair, std::uint8_t colour) {
        const std::size_t at = static_cast<std::size_t>(line * 320 + cell * 8 + 2 * pixel_pair);
        colours[at] = colours[at + 1] = colour;
    };
    for (int line = 0; line < 8; ++line)
        for (int pair = 0; pair < 4; ++pair) {
            paint(0, line, pair, static_cast<std::uint8_t>(std::array{6, 2, 5, 7}[static_cast<std::size_t>(pair)]));
            paint(1, line, pair, static_cast<std::uint8_t>(std::array{6, 6, 1, 3}[static_cast<std::size_t>(pair)]));
            paint(2, line, pair, 6);
        }
    std::vector<std::uint32_t> pixels(c64_pixel_count);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = argb_in(published_palettes[0], colours[i]);
    image_conversion converted;
    std::string reason;
    ASSERT_TRUE(image_to_c64(view_of(pixels, plain), converted, reason)) << reason;
    ASSERT_EQ(converted.kind, picture_kind::koala);
    EXPECT_EQ(converted.picture.background, 6);
    EXPECT_EQ(bit_pair_at(converted.picture, 0, 0), 0) << "blue in the cell of four is the background";
    for (int x = 8; x < 320; x += 2)
        for (int y = 0; y < 200; ++y)
            ASSERT_NE(bit_pair_at(converted.picture, x, y), 0) << "only the cell of four shows the background";
    EXPECT_EQ(converted.picture.screen[1] >> 4, 6) << "the most frequent colour takes the first pair";
    EXPECT_EQ(converted.picture.screen[2] >> 4, 6);
    EXPECT_TRUE(decoded_numbers(converted) == colours);
}

TEST(c64_image, hires_cells_keep_the_more_frequent_colour_as_their_ground)
{
    std::vector<std::uint8_t> colours(c64_pixel_count, 11);
    colours[0] = 1;  // cell (0,0): one white pixel on dark grey, and not in pairs
    std::vector<std::uint32_t> pixels(c64_pixel_count);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = argb_in(published_palettes[3], colours[i]);
    image_conversion converted;
    std::string reason;
    ASSERT_TRUE(image_to_c64(view_of(pixels, plain), converted, reason)) << reason;
    EXPECT_EQ(converted.kind, picture_kind::art_studio);
    EXPECT_EQ(converted.palette, 3u);
    EXPECT_EQ(converted.picture.screen[0], 0x1B);
    EXPECT_EQ(converted.picture.bitmap[0], 0x80);
    EXPECT_EQ(converted.picture.screen[1], 0xBB);
    EXPECT_TRUE(decoded_numbers(converted) == colours);
}

TEST(c64_image, a_colour_within_the_tolerance_takes_the_nearest_and_one_beyond_is_named)
{
    const std::vector<std::uint8_t> colours = random_rule_colours(7, true);
    std::vector<std::uint32_t> pixels = draw_rule_image(colours, published_palettes[1], screenshot, 0);
    const std::size_t first = static_cast<std::size_t>(35 * 384 + 32);
    std::uint32_t near = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int channel = static_cast<int>(pixels[first] >> shift & 0xFF);
        near |= static_cast<std::uint32_t>(channel >= 128 ? channel - 6 : channel + 6) << shift;
    }
    pixels[first] = pixels[first + 1] = near;  // 10.4 away: still its colour
    image_conversion converted;
    std::string reason;
    ASSERT_TRUE(image_to_c64(view_of(pixels, screenshot), converted, reason)) << reason;
    EXPECT_TRUE(decoded_numbers(converted) == colours);

    pixels[static_cast<std::size_t>(100 * 384 + 100)] = 0xFF0F0F0Fu;  // 26.0 from black
    EXPECT_FALSE(image_to_c64(view_of(pixels, screenshot), converted, reason));
    EXPECT_NE(reason.find("its colour #0F0F0F at pixel (100, 100) lies 26.0 from the nearest C64 colour, 0 (#000000)"),
              std::string::npos)
        << reason;
    EXPECT_NE(reason.find("(Colodore); at most 11.0 is allowed; the palettes that came closest, by their largest "
                          "distance: Colodore 26.0, "),
              std::string::npos)
        << reason;
}

TEST(c64_image, rule_breaks_list_the_first_ten_cells_and_the_count)
{
    // Hires (the first line is not in pairs) with 12 cells of three colours.
    std::vector<std::uint8_t> colours(c64_pixel_count, 0);
    for (int cell = 0; cell < 12; ++cell) {
        colours[static_cast<std::size_t>(cell * 8)] = 1;
        colours[static_cast<std::size_t>(cell * 8 + 1)] = 2;
    }
    std::vector<std::uint32_t> pixels = draw_rule_image(colours, published_palettes[0], image_forms[3], 0);
    image_conversion converted;
    std::string reason;
    ASSERT_FALSE(image_to_c64(view_of(pixels, image_forms[3]), converted, reason));
    EXPECT_EQ(reason,
              "it is hires, since pixel (64, 70) differs from its right neighbour, but 12 cells have more than "
              "the 2 colours of a hires cell; as (column,row): colours: (0,0): 0 1 2; (1,0): 0 1 2; (2,0): 0 1 2; "
              "(3,0): 0 1 2; (4,0): 0 1 2; (5,0): 0 1 2; (6,0): 0 1 2; (7,0): 0 1 2; (8,0): 0 1 2; (9,0): 0 1 2; "
              "and 2 more");

    // Multicolour: five colours in cell (0,1), and cell (3,2) of four without the shared 6.
    colours.assign(c64_pixel_count, 0);
    auto paint_cell = [&](int column, int row, std::array<std::uint8_t, 4> first_line, std::uint8_t rest) {
        for (int line = 0; line < 8; ++line)
            for (int pair = 0; pair < 4; ++pair) {
                const std::size_t at = static_cast<std::size_t>((row * 8 + line) * 320 + column * 8 + 2 * pair);
                colours[at] = colours[at + 1] = line == 0 ? first_line[static_cast<std::size_t>(pair)] : rest;
            }
    };
    for (int column = 0; column < 5; ++column)
        paint_cell(column, 0, {6, 1, 2, 3}, 6);
    paint_cell(0, 1, {1, 2, 3, 4}, 5);
    paint_cell(3, 2, {7, 8, 9, 0}, 0);
    pixels = draw_rule_image(colours, published_palettes[0], plain, 0);
    ASSERT_FALSE(image_to_c64(view_of(pixels, plain), converted, reason));
    EXPECT_EQ(reason,
              "it is multicolour (its pixels come in equal pairs), but 2 cells break the multicolour rules (at most "
              "4 colours in a cell, and a cell of 4 holds the background colour that all such cells share, here 6); "
              "as (column,row): colours: (0,1): 1 2 3 4 5; (3,2): 0 7 8 9");
}

TEST(c64_image, sizes_blocks_and_borders)
{
    image_conversion converted;
    std::string reason;
    const std::vector<std::uint32_t> wrong(300 * 200, 0xFF000000u);
    EXPECT_FALSE(image_to_c64({300, 200, wrong}, converted, reason));
    EXPECT_EQ(reason,
              "it is 300x200 pixels; a C64 picture is 320x200, a 384x272 screenshot with the picture at (32, 35), "
              "or either at twice the size");

    const std::vector<std::uint8_t> colours = random_rule_colours(3, false);
    std::vector<std::uint32_t> doubled = draw_rule_image(colours, published_palettes[2], image_forms[2], 0);
    const std::size_t odd = static_cast<std::size_t>(11 * 640 + 21);  // inside the block of (20, 10)
    doubled[odd] = argb_in(published_palettes[2], (colours[5 * 320 + 10] + 1) % 16);
    EXPECT_FALSE(image_to_c64(view_of(doubled, image_forms[2]), converted, reason));
    EXPECT_NE(reason.find("every C64 pixel is a 2x2 block, but pixel (21, 11) has colour"), std::string::npos)
        << reason;
    EXPECT_NE(reason.find(" and (20, 10) colour " + std::to_string(colours[5 * 320 + 10])), std::string::npos)
        << reason;

    // A border of more than one colour is taken as black; a transparent pixel is black.
    std::vector<std::uint32_t> shot = draw_rule_image(colours, published_palettes[0], screenshot, 14);
    ASSERT_TRUE(image_to_c64(view_of(shot, screenshot), converted, reason)) << reason;
    EXPECT_EQ(converted.border, 14);
    shot[383] = argb_in(published_palettes[0], 1);
    shot[35 * 384 + 32] &= 0x00FFFFFFu;
    ASSERT_TRUE(image_to_c64(view_of(shot, screenshot), converted, reason)) << reason;
    EXPECT_EQ(converted.border, 0);
    EXPECT_EQ(decoded_numbers(converted)[0], 0);
}

TEST(c64_image, multicolour_goes_to_hires_and_back_only_where_exact)
{
    std::vector<std::uint8_t> two_per_cell = random_rule_colours(11, false);
    for (std::size_t i = 0; i < two_per_cell.size(); i += 2)
        two_per_cell[i + 1] = two_per_cell[i];
    const std::span<const std::uint8_t, c64_pixel_count> paired(two_per_cell.data(), c64_pixel_count);
    c64_picture multicolour;
    c64_picture hires;
    std::string reason;
    ASSERT_TRUE(encode_multicolour(paired, multicolour, reason)) << reason;
    ASSERT_TRUE(encode_hires(paired, hires, reason)) << reason;
    std::vector<std::uint8_t> back(c64_pixel_count);
    decode_colour_numbers(hires, false, std::span<std::uint8_t, c64_pixel_count>(back.data(), c64_pixel_count));
    EXPECT_TRUE(back == two_per_cell);
    decode_colour_numbers(multicolour, true, std::span<std::uint8_t, c64_pixel_count>(back.data(), c64_pixel_count));
    EXPECT_TRUE(back == two_per_cell);

    const std::vector<std::uint8_t> four = random_rule_colours(12, true);
    EXPECT_FALSE(encode_hires(std::span<const std::uint8_t, c64_pixel_count>(four.data(), c64_pixel_count), hires,
                              reason));
    EXPECT_NE(reason.find("have more than the 2 colours of a hires cell"), std::string::npos) << reason;
    const std::vector<std::uint8_t> unpaired = random_rule_colours(13, false);
    EXPECT_FALSE(encode_multicolour(std::span<const std::uint8_t, c64_pixel_count>(unpaired.data(), c64_pixel_count),
                                    multicolour, reason));
    EXPECT_NE(reason.find("differs from its right neighbour, and a multicolour pixel is two pixels wide"),
              std::string::npos)
        << reason;
}

TEST(c64_image, a_picture_in_a_palette_of_its_own_is_read_when_the_palette_is_given)
{
    const std::vector<std::uint8_t> colours = random_rule_colours(41, true);
    const std::vector<std::uint32_t> own = draw_rule_image(colours, unpublished_palette, plain, 0);
    image_conversion converted;
    std::string reason;
    image_fault fault = image_fault::none;
    EXPECT_FALSE(image_to_c64(view_of(own, plain), converted, reason, nullptr, &fault));
    EXPECT_EQ(fault, image_fault::colour);
    EXPECT_NE(reason.find("of the palette that fits the picture best ("), std::string::npos) << reason;
    EXPECT_NE(reason.find("; the palettes that came closest, by their largest distance: "), std::string::npos)
        << reason;

    ASSERT_TRUE(image_to_c64(view_of(own, plain), converted, reason, &unpublished_palette, &fault)) << reason;
    EXPECT_EQ(fault, image_fault::none);
    EXPECT_EQ(converted.palette_name, "unpublished");
    EXPECT_EQ(converted.largest_distance, 0.0);
    EXPECT_TRUE(decoded_numbers(converted) == colours);

    // A given palette is the only one tried: a picture in Pepto is refused in it.
    const std::vector<std::uint32_t> pepto = draw_rule_image(colours, published_palettes[0], plain, 0);
    EXPECT_FALSE(image_to_c64(view_of(pepto, plain), converted, reason, &unpublished_palette, &fault));
    EXPECT_EQ(fault, image_fault::colour);
    EXPECT_NE(reason.find("of the palette given (unpublished); at most 11.0 is allowed"), std::string::npos)
        << reason;
    EXPECT_EQ(reason.find("came closest"), std::string::npos) << reason;
}

TEST(c64_image, the_conversion_tells_its_palette_largest_distance_and_background_cells)
{
    for (const bool multicolour : {true, false}) {
        const std::vector<std::uint8_t> colours = random_rule_colours(multicolour ? 42 : 43, multicolour);
        std::vector<std::uint32_t> pixels = draw_rule_image(colours, published_palettes[5], screenshot, 2);
        std::uint32_t& moved = pixels[static_cast<std::size_t>(40 * 384 + 40)];
        const auto step = [&](int shift, int by) {
            const int channel = static_cast<int>(moved >> shift & 0xFF);
            const int to = channel >= 128 ? channel - by : channel + by;
            moved = (moved & ~(0xFFu << shift)) | static_cast<std::uint32_t>(to) << shift;
        };
        step(16, 3);
        step(8, 4);  // 5.0 from its colour
        image_conversion converted;
        std::string reason;
        ASSERT_TRUE(image_to_c64(view_of(pixels, screenshot), converted, reason)) << reason;
        EXPECT_EQ(converted.palette, 5u);
        EXPECT_EQ(converted.palette_name, published_palettes[5].name);
        EXPECT_DOUBLE_EQ(converted.largest_distance, 5.0);
        int four = 0;  // cells of four colours
        for (int cell = 0; cell < 1000; ++cell) {
            std::uint16_t seen = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    seen = static_cast<std::uint16_t>(seen | 1u << colours[static_cast<std::size_t>(
                                                              (cell / 40 * 8 + y) * 320 + cell % 40 * 8 + x)]);
            four += std::popcount(seen) == 4 ? 1 : 0;
        }
        EXPECT_EQ(converted.background_cells, four);
        EXPECT_EQ(four > 0, multicolour);
    }
}

TEST(c64_image, a_few_cells_follow_the_rules_of_the_whole_picture)
{
    // 3x2 cells of the top left of a random picture give those cells of the whole one.
    for (const bool multicolour : {true, false}) {
        const std::vector<std::uint8_t> colours = random_rule_colours(44, multicolour);
        const std::vector<std::uint32_t> whole = draw_rule_image(colours, published_palettes[3], plain, 0);
        std::vector<std::uint32_t> small;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                small.push_back(whole[static_cast<std::size_t>(y * 320 + x)]);
        image_conversion converted;
        std::string reason;
        ASSERT_TRUE(cells_image_to_c64({24, 16, small}, 3, 2, converted, reason)) << reason;
        EXPECT_EQ(converted.palette_name, published_palettes[3].name);
        const std::vector<std::uint8_t> numbers = decoded_numbers(converted);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(numbers[static_cast<std::size_t>(y * 320 + x)], colours[static_cast<std::size_t>(y * 320 + x)])
                    << x << "," << y;
    }
    image_conversion converted;
    std::string reason;
    image_fault fault = image_fault::none;
    const std::vector<std::uint32_t> five(5 * 8 * 8, 0xFF000000u);
    EXPECT_FALSE(cells_image_to_c64({40, 8, five}, 4, 1, converted, reason, nullptr, &fault));
    EXPECT_EQ(fault, image_fault::size);
    EXPECT_EQ(reason, "it is 40x8 pixels, not 4x1 cells");
    // A fifth colour in a multicolour cell: the cell is named in its own coordinates.
    std::vector<std::uint32_t> cells(2 * 8 * 8, argb_in(published_palettes[0], 0));
    for (int x = 0; x < 8; ++x)
        cells[static_cast<std::size_t>(x)] = argb_in(published_palettes[0], 1 + x / 2);
    cells[16] = cells[17] = argb_in(published_palettes[0], 9);
    EXPECT_FALSE(cells_image_to_c64({16, 8, cells}, 2, 1, converted, reason, nullptr, &fault));
    EXPECT_EQ(fault, image_fault::rules);
    EXPECT_NE(reason.find("(0,0): 0 1 2 3 4 9"), std::string::npos) << reason;
}

TEST(c64_image, every_vice_screenshot_size_is_read_with_its_picture_in_place)
{
    // VICE's canvas for each video standard and border setting, at once and doubled: the
    // picture drawn at its place comes back exactly, with the border's colour.
    struct screenshot_size {
        const char* what;
        int width, height, left, top;
    };
    const std::array<screenshot_size, 10> sizes{{
        {"none", 320, 200, 0, 0},
        {"PAL normal", 384, 272, 32, 35},
        {"PAL full", 404, 293, 48, 43},
        {"PAL debug", 504, 312, 136, 51},
        {"NTSC normal", 384, 247, 32, 23},
        {"NTSC full", 420, 253, 56, 29},
        {"NTSC debug", 520, 263, 136, 31},
        {"old NTSC debug", 512, 262, 136, 31},
        {"PAL-N full", 420, 293, 56, 43},
        {"PAL-N debug", 520, 312, 136, 51},
    }};
    unsigned variant = 70;
    for (const screenshot_size& size : sizes)
        for (const int scale : {1, 2}) {
            const image_form form{size.width * scale, size.height * scale, size.left * scale, size.top * scale, scale};
            const bool multicolour = ++variant % 2 == 0;
            const std::vector<std::uint8_t> colours = random_rule_colours(variant, multicolour);
            const std::vector<std::uint32_t> pixels = draw_rule_image(colours, published_palettes[2], form, 6);
            image_conversion converted;
            std::string reason;
            ASSERT_TRUE(image_to_c64(view_of(pixels, form), converted, reason)) << size.what << " x" << scale << ": " << reason;
            EXPECT_TRUE(decoded_numbers(converted) == colours) << size.what << " x" << scale;
            EXPECT_EQ(converted.border, size.left == 0 ? 0 : 6) << size.what << " x" << scale;
        }
    EXPECT_EQ(image_forms.size(), 2 * sizes.size()) << "one form for each size and scale";
}

namespace {

// A palette moved off a published one by (red, green, blue), each channel kept in 0..255.
published_palette shifted_palette(const published_palette& from, int red, int green, int blue)
{
    published_palette moved{"moved", from.colours};
    for (c64_colour& c : moved.colours) {
        c.red = static_cast<std::uint8_t>(std::clamp(c.red + red, 0, 255));
        c.green = static_cast<std::uint8_t>(std::clamp(c.green + green, 0, 255));
        c.blue = static_cast<std::uint8_t>(std::clamp(c.blue + blue, 0, 255));
    }
    return moved;
}

}  // namespace

TEST(c64_image, a_picture_in_an_unknown_palette_is_read_in_the_nearest_when_its_colours_are_clear)
{
    // VICE (6569R5) moved by (-10, 20, 10): every colour 24.5 or less from its own, the next
    // nearest at least twice as far.
    const published_palette moved = shifted_palette(published_palettes[2], -10, 20, 10);
    for (const bool multicolour : {true, false}) {
        const std::vector<std::uint8_t> colours = random_rule_colours(multicolour ? 80 : 81, multicolour);
        const std::vector<std::uint32_t> pixels = draw_rule_image(colours, moved, screenshot, 14);
        image_conversion converted;
        std::string reason;
        image_fault fault = image_fault::none;
        EXPECT_FALSE(image_to_c64(view_of(pixels, screenshot), converted, reason, nullptr, &fault));
        EXPECT_EQ(fault, image_fault::colour) << "refused unless the caller passes the warning on";
        ASSERT_TRUE(image_to_c64(view_of(pixels, screenshot), converted, reason, nullptr, &fault,
                                 unknown_palettes::read_when_clear))
            << reason;
        EXPECT_TRUE(decoded_numbers(converted) == colours);
        EXPECT_EQ(converted.palette_name, "VICE (6569R5)");
        EXPECT_EQ(converted.border, 14);
        EXPECT_NEAR(converted.largest_distance, 24.5, 0.05);
        EXPECT_EQ(converted.warning,
                  "no known palette holds its colours, but each means one C64 colour clearly (no two the same "
                  "one): it is read in the palette that fits it best, VICE (6569R5), whose colours lie up to 24.5 "
                  "from the picture's (at most 11.0 is allowed otherwise)");
        // A picture in a known palette carries no warning.
        ASSERT_TRUE(image_to_c64(view_of(draw_rule_image(colours, published_palettes[2], screenshot, 14), screenshot),
                                 converted, reason, nullptr, &fault, unknown_palettes::read_when_clear));
        EXPECT_TRUE(converted.warning.empty()) << converted.warning;
    }
}

TEST(c64_image, colours_that_could_mean_two_colour_numbers_are_named_and_far_or_many_ones_refused_as_before)
{
    // Hires cells in one row, each of two colours (left and right half): Pepto's sixteen in
    // eight cells, some put in doubt, and a ninth cell for a seventeenth colour.
    struct doubt_case {
        const char* what;
        std::vector<std::pair<int, std::uint32_t>> changed;  // colour slot (0..17), its colour
        std::string reason;  // its start or, for a refusal as before, a part of it
    };
    const std::vector<doubt_case> cases{
        {"two on black",
         {{15, 0xFF0F0F0Fu}},
         "no known palette holds its colours (the one that fits the picture best, Pepto, lies up to 26.0 from "
         "them; at most 11.0 is allowed), and they do not each mean one C64 colour without doubt: #0F0F0F and "
         "#000000 both lie nearest to 0 (#000000)"},
        {"halfway between greys",
         {{11, 0xFF585858u}, {12, 0xFF585858u}},
         "no known palette holds its colours (the one that fits the picture best, Pepto, lies up to 34.6 from "
         "them; at most 11.0 is allowed), and they do not each mean one C64 colour without doubt: #585858 lies "
         "34.6 from 11 (#444444) and 34.6 from 12 (#6C6C6C), too near both to tell"},
        {"magenta", {{4, 0xFFFF00FFu}}, "its colour #FF00FF at pixel (16, 0) lies "},
        {"seventeen colours", {{16, argb_in(published_palettes[0], 0)}, {17, 0xFF0F0F0Fu}},
         "its colour #0F0F0F at pixel (68, 0) lies 26.0 from the nearest C64 colour, 0 (#000000)"},
    };
    for (const doubt_case& c : cases) {
        std::vector<std::uint32_t> slots;
        for (int n = 0; n < 16; ++n)
            slots.push_back(argb_in(published_palettes[0], n));
        for (const auto& [slot, colour] : c.changed) {
            slots.resize(std::max(slots.size(), static_cast<std::size_t>(slot + 1)));
            slots[static_cast<std::size_t>(slot)] = colour;
        }
        const int columns = static_cast<int>(slots.size() / 2);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(64 * columns));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8 * columns; ++x)
                pixels[static_cast<std::size_t>(y * 8 * columns + x)] = slots[static_cast<std::size_t>(x / 4)];
        image_conversion converted;
        std::string reason;
        image_fault fault = image_fault::none;
        EXPECT_FALSE(cells_image_to_c64({8 * columns, 8, pixels}, columns, 1, converted, reason, nullptr, &fault,
                                        unknown_palettes::read_when_clear))
            << c.what;
        EXPECT_EQ(fault, image_fault::colour) << c.what;
        if (c.reason.starts_with("no known"))
            EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << c.what;
        else
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        // Refused as before: the same reason as without the unknown palettes.
        std::string before;
        EXPECT_FALSE(cells_image_to_c64({8 * columns, 8, pixels}, columns, 1, converted, before));
        EXPECT_EQ(reason == before, !c.reason.starts_with("no known")) << c.what;
    }
}
