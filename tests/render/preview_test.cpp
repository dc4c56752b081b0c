#include "app/editor_state.h"
#include "app/video.h"
#include "draw/main_screen.h"
#include "fade/fadedata.h"
#include "fade/preview.h"
#include "fade/preview_rules.h"
#include "tests/support/render_fixture.h"

namespace {

pixel under_black(pixel p, int alpha)
{
    auto blend = [alpha](std::uint8_t v) { return static_cast<std::uint8_t>(v * (255 - alpha) / 255); };
    return {blend(p.r), blend(p.g), blend(p.b), 255};
}

}  // namespace

TEST_F(render_test, preview_frame_draws_only_cells_inside_their_window)
{
    fill_background_with_cell_colours();
    redraw_screen();
    fadedata[fade_cell_index(2, 3)] = 10;   // step 7 in frame 17
    fadedata[fade_cell_index(4, 3)] = 17;   // step 0
    fadedata[fade_cell_index(6, 3)] = 100;  // not yet
    fadedata[fade_cell_index(8, 3)] = 1;    // past its window
    for (const std::int16_t mode : {fade_in, fade_out}) {
        for (const int scale : {1, 2}) {
            redraw_screen();
            const pixel_image before = read_texture(screen_texture);
            draw_preview_cells(mode, 17, scale);
            expect_standing_render_state();
            const pixel_image frame = read_texture(screen_texture);
            const int ox = scale == 1 ? 179 : 20;
            const int oy = scale == 1 ? 156 : 80;
            const int size = 8 * scale;
            auto cell_pixel = [&](int c, int r, int dx, int dy) { return frame.at(ox + size * c + dx, oy + size * r + dy); };
            for (const int d : {0, size - 1}) {
                EXPECT_TRUE(near(cell_pixel(2, 3, d, d), under_black(cell_colour(2, 3), overlay_alpha(mode, 7)), 2))
                    << "mode " << mode << " scale " << scale << ": " << cell_pixel(2, 3, d, d);
                EXPECT_TRUE(near(cell_pixel(4, 3, d, d), under_black(cell_colour(4, 3), overlay_alpha(mode, 0)), 2));
                EXPECT_EQ(cell_pixel(6, 3, d, d), before.at(ox + size * 6 + d, oy + size * 3 + d));
                EXPECT_EQ(cell_pixel(8, 3, d, d), before.at(ox + size * 8 + d, oy + size * 3 + d));
            }
        }
    }
}

TEST_F(render_test, preview_run_ends_on_the_main_screen)
{
    fill_background_with_cell_colours();
    fadedata.fill(255);
    editor_state.preview_delay = 1;
    for (const std::int16_t scale : {1, 2}) {
        editor_state.preview_scale = scale;
        redraw_screen();
        const pixel_image before = read_texture(screen_texture);
        preview_fade(fade_out);
        expect_standing_render_state();
        EXPECT_EQ(read_texture(screen_texture).pixels, before.pixels) << "scale " << scale;
    }
    EXPECT_EQ(editor_state.preview_delay, 1);
    EXPECT_EQ(fadedata[0], 255);
}

TEST_F(render_test, pending_escape_stops_the_preview_at_once)
{
    fill_background_with_cell_colours();
    editor_state.preview_delay = 99;  // a full run would take half a minute
    redraw_screen();
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    const Uint64 start = SDL_GetTicks64();
    preview_fade(fade_in);
    EXPECT_LT(SDL_GetTicks64() - start, 5000u);
    expect_standing_render_state();
}
