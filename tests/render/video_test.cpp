#include "base/banner.h"
#include "base/video.h"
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
