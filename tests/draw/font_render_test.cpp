#include "editor/video.h"
#include "draw/font.h"
#include "draw/text_format.h"
#include "tests/support/render_fixture.h"

namespace {

pixel_image screen_filled_with(pixel colour)
{
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(renderer);
    return read_texture(screen_texture);
}

}  // namespace

TEST_F(render_test, text_draws_the_font_glyphs_and_nothing_else)
{
    const pixel_image before = screen_filled_with({30, 60, 90, 255});
    draw_text(600, 8, "F1=help");
    draw_text(10, 30, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    draw_text(10, 50, "!/()=?+.,-:*1234567890 $><");
    draw_text(10, 70, "");
    expect_standing_render_state();
    const pixel_image after = read_texture(screen_texture);
    EXPECT_EQ(text_mismatch(after, 600, 8, "F1=help", &before), "");
    EXPECT_EQ(text_mismatch(after, 10, 30, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &before), "");
    EXPECT_EQ(text_mismatch(after, 10, 50, "!/()=?+.,-:*1234567890 $><", &before), "");
    // "F1=help" covers columns 600..648 and rows 8..15 only.
    int changed_left = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 680; ++x)
            if (!(after.at(x, y) == before.at(x, y)) && y < 20 && (x < 600 || x > 648))
                ++changed_left;
    EXPECT_EQ(changed_left, 0);
    EXPECT_EQ(after.at(10, 70), before.at(10, 70));
}

TEST_F(render_test, unknown_characters_leave_a_blank_cell)
{
    const pixel_image before = screen_filled_with({0, 0, 0, 255});
    draw_text(100, 100, "A#A_A\xC8" "A");
    const pixel_image after = read_texture(screen_texture);
    EXPECT_EQ(text_mismatch(after, 100, 100, "A A A A", &before), "");
    draw_glyph(200, 200, -1);
    draw_glyph(200, 200, 78);
    EXPECT_EQ(read_texture(screen_texture).pixels, after.pixels);
}

TEST_F(render_test, every_glyph_has_ink_except_the_space)
{
    for (int glyph = 0; glyph < 78; ++glyph) {
        int ink = 0;
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 7; ++gx)
                ink += font_ink(glyph, gx, gy);
        if (glyph == glyph_number(' '))
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 0) << font_charset[glyph];
    }
}
