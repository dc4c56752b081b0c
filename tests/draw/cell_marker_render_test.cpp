#include "editor/fadedata.h"
#include "editor/video.h"
#include "draw/cell_markers.h"
#include "draw/main_screen.h"
#include "draw/text_format.h"
#include "tests/support/render_fixture.h"

namespace {

pixel darkened(pixel p)
{
    auto half = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 127 / 255); };
    return {half(p.r), half(p.g), half(p.b), 255};
}

struct marker_check {
    int darkened = 0;
    int ink = 0;
    int other = 0;
};

// Sorts every pixel of the marker box of cell (c, r): ink of the value text, darkened picture, or anything else.
marker_check look_at_marker(const pixel_image& screen, int c, int r, std::string_view text)
{
    marker_check seen;
    const pixel plain = cell_colour(c, r);
    for (int y = 81 + 16 * r; y < 96 + 16 * r; ++y)
        for (int x = 21 + 16 * c; x < 36 + 16 * c; ++x) {
            const int tx = x - (22 + 16 * c);
            const int ty = y - (84 + 16 * r);
            const int glyph_index = tx >= 0 ? tx / 7 : -1;
            const bool in_text = ty >= 0 && ty < 8 && glyph_index >= 0 && glyph_index < static_cast<int>(text.size());
            if (in_text && font_ink(glyph_number(text[glyph_index]), tx % 7, ty) && screen.at(x, y) == opaque_white)
                ++seen.ink;
            else if (near(screen.at(x, y), darkened(plain), 2))
                ++seen.darkened;
            else
                ++seen.other;
        }
    return seen;
}

}  // namespace

TEST_F(render_test, marker_darkens_its_box_and_prints_the_value)
{
    fill_background_with_cell_colours();
    redraw_screen();
    const pixel_image before = read_texture(screen_texture);
    draw_cell_marker(16 * 3, 16 * 2, 0x3f);
    expect_standing_render_state();
    const pixel_image once = read_texture(screen_texture);
    const marker_check seen = look_at_marker(once, 3, 2, "3f");
    EXPECT_EQ(seen.other, 0);
    EXPECT_GT(seen.ink, 10);
    EXPECT_EQ(seen.ink + seen.darkened, 15 * 15);
    // The cell's top row and left column keep the grid dots.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(once.at(20 + 48 + i, 80 + 32), before.at(20 + 48 + i, 80 + 32)) << i;
        EXPECT_EQ(once.at(20 + 48, 80 + 32 + i), before.at(20 + 48, 80 + 32 + i)) << i;
    }
    draw_cell_marker(16 * 3, 16 * 2, 0x3f);
    EXPECT_EQ(read_texture(screen_texture).pixels, once.pixels) << "markers do not pile up";

    erase_cell_marker(16 * 3, 16 * 2);
    expect_standing_render_state();
    const pixel_image erased = read_texture(screen_texture);
    for (int y = 81 + 32; y < 96 + 32; ++y)
        for (int x = 21 + 48; x < 36 + 48; ++x)
            ASSERT_EQ(erased.at(x, y), cell_colour(3, 2)) << x << "," << y;
    EXPECT_EQ(erased.at(20 + 48, 80 + 32), before.at(20 + 48, 80 + 32));
}

TEST_F(render_test, short_values_and_the_last_cell)
{
    fill_background_with_cell_colours();
    redraw_screen();
    draw_cell_marker(16 * 39, 16 * 24, 15);
    draw_cell_marker(0, 0, 255);
    const pixel_image screen = read_texture(screen_texture);
    const marker_check last = look_at_marker(screen, 39, 24, "f");
    EXPECT_EQ(last.other, 0);
    EXPECT_EQ(text_mismatch(screen, 646, 468, "f"), "");
    EXPECT_TRUE(near(screen.at(659, 479), darkened(cell_colour(39, 24)), 2));
    EXPECT_EQ(look_at_marker(screen, 0, 0, "ff").other, 0);
}

TEST_F(render_test, all_markers_for_the_non_zero_cells)
{
    fill_background_with_cell_colours();
    fadedata[fade_cell_index(1, 1)] = 0x10;
    fadedata[fade_cell_index(5, 20)] = 0x01;
    redraw_screen();
    const pixel_image screen = read_texture(screen_texture);
    EXPECT_EQ(look_at_marker(screen, 1, 1, "10").other, 0);
    EXPECT_EQ(look_at_marker(screen, 5, 20, "1").other, 0);
    // A cell at 0 shows its plain picture.
    for (int y = 81 + 16; y < 96 + 16; ++y)
        for (int x = 21 + 32; x < 36 + 32; ++x)
            ASSERT_EQ(screen.at(x, y), cell_colour(2, 1));
}
