#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "core/preview_rules.h"
#include "draw/main_screen.h"
#include "fade/preview.h"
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

namespace {

// The frame drawn the plain way: each cell inside its window copied and darkened on its own.
void draw_cells_one_by_one(std::int16_t mode, int frame, int scale)
{
    const preview_layout layout = preview_layout_for(scale);
    SDL_RenderSetScale(renderer, static_cast<float>(scale), static_cast<float>(scale));
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column) {
            const int value = fadedata[fade_cell_index(column, row)];
            if (!in_fade_window(value, frame))
                continue;
            const SDL_Rect source{8 * column, 8 * row, 8, 8};
            const SDL_Rect target{layout.origin_x + 8 * column, layout.origin_y + 8 * row, 8, 8};
            SDL_RenderCopy(renderer, background_texture, &source, &target);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, static_cast<Uint8>(overlay_alpha(mode, frame - value)));
            SDL_RenderFillRect(renderer, &target);
        }
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
}

}  // namespace

TEST_F(render_test, preview_frame_equals_cell_by_cell_drawing)
{
    fill_background_with_cell_colours();
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[i] = static_cast<std::uint8_t>((i * 37) % 40);  // a spread of steps in frame 30
    for (const std::int16_t mode : {fade_in, fade_out})
        for (const int scale : {1, 2}) {
            redraw_screen();
            draw_cells_one_by_one(mode, 30, scale);
            const pixel_image expected = read_texture(screen_texture);
            redraw_screen();
            draw_preview_cells(mode, 30, scale);
            EXPECT_EQ(read_texture(screen_texture).pixels, expected.pixels) << "mode " << mode << " scale " << scale;
        }
}
