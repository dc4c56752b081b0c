#include "editor/banner.h"
#include "editor/events.h"
#include "editor/video.h"
#include "tests/support/render_fixture.h"

TEST_F(render_test, init_video_makes_every_texture_and_targets_the_screen)
{
    struct row {
        SDL_Texture* texture;
        int width, height;
        bool target;
    };
    const row rows[] = {
        {background_texture, 320, 200, true}, {grid_texture, 640, 400, true},   {cell_texture, 16, 16, true},
        {screen_texture, 680, 500, true},     {font_texture, 546, 8, false},    {logo_texture, 634, 78, false},
        {help_texture, 176, 164, false},      {monitor_texture, 429, 400, false}, {reflection_texture, 140, 86, false},
    };
    for (const row& r : rows) {
        ASSERT_NE(r.texture, nullptr);
        Uint32 format = 0;
        int access = 0;
        int width = 0;
        int height = 0;
        ASSERT_EQ(SDL_QueryTexture(r.texture, &format, &access, &width, &height), 0);
        EXPECT_EQ(width, r.width);
        EXPECT_EQ(height, r.height);
        if (r.target) {
            EXPECT_EQ(format, SDL_PIXELFORMAT_ARGB8888);
            EXPECT_EQ(access, SDL_TEXTUREACCESS_TARGET);
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetTextureBlendMode(r.texture, &mode);
            EXPECT_EQ(mode, SDL_BLENDMODE_NONE) << "render targets copy without blending";
        } else {
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_GetTextureBlendMode(r.texture, &mode);
            EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << "artwork draws blended by its alpha";
        }
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(main_window, &width, &height);
    EXPECT_EQ(width, 680);
    EXPECT_EQ(height, 500);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(main_window)), banner_text);
    SDL_BlendMode draw_mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &draw_mode);
    EXPECT_EQ(draw_mode, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    EXPECT_NE(info.flags & SDL_RENDERER_TARGETTEXTURE, 0u) << info.name;
    expect_standing_render_state();
}

TEST_F(render_test, mouse_events_reach_the_screen_pixel_under_them_in_a_larger_window)
{
    // 1500x1100 shows the screen at 2x from (70, 50); screen_texture stays the render target, as
    // it is whenever events arrive.
    SDL_SetWindowSize(main_window, 1500, 1100);
    drain_events();
    ASSERT_EQ(SDL_GetRenderTarget(renderer), screen_texture);
    struct row {
        Uint32 type;
        int x, y;        // in the window
        int sx, sy;      // on the screen
    };
    const row rows[] = {
        {SDL_MOUSEBUTTONDOWN, 70 + 2 * 28, 50 + 2 * 88, 28, 88},      // the middle of cell (0, 0)
        {SDL_MOUSEBUTTONUP, 70 + 2 * 652, 50 + 2 * 472, 652, 472},    // the middle of cell (39, 24)
        {SDL_MOUSEMOTION, 70 + 2 * 220, 50 + 2 * 408 + 1, 220, 408},  // cell (12, 20)
        {SDL_MOUSEWHEEL, 1429, 1049, 679, 499},                       // the screen's last pixel
        {SDL_MOUSEMOTION, 10, 20, -30, -15},                          // the black ground, off the screen
    };
    const Uint32 window_id = SDL_GetWindowID(main_window);
    for (const row& r : rows) {
        SDL_Event event{};
        event.type = r.type;
        if (r.type == SDL_MOUSEMOTION) {
            event.motion = {r.type, 0, window_id, 0, 0, r.x, r.y, 0, 0};
        } else if (r.type == SDL_MOUSEWHEEL) {
            event.wheel.type = r.type;
            event.wheel.windowID = window_id;
            event.wheel.y = 1;
            event.wheel.mouseX = r.x;
            event.wheel.mouseY = r.y;
        } else {
            event.button = {r.type, 0, window_id, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, r.x, r.y};
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        SDL_Event seen{};
        ASSERT_EQ(SDL_PeepEvents(&seen, 1, SDL_GETEVENT, r.type, r.type), 1);
        const int x = r.type == SDL_MOUSEMOTION ? seen.motion.x
                      : r.type == SDL_MOUSEWHEEL ? seen.wheel.mouseX
                                                 : seen.button.x;
        const int y = r.type == SDL_MOUSEMOTION ? seen.motion.y
                      : r.type == SDL_MOUSEWHEEL ? seen.wheel.mouseY
                                                 : seen.button.y;
        EXPECT_EQ(x, r.sx) << r.x << "," << r.y;
        EXPECT_EQ(y, r.sy) << r.x << "," << r.y;
    }
}
