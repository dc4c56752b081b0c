#include "editor/video.h"
#include "draw/batched_copy.h"
#include "tests/support/render_fixture.h"

#include <vector>

namespace {

// Draws the copies once one by one and once batched, from the same starting screen; both screens.
std::pair<pixel_image, pixel_image> both_ways(SDL_Texture* texture, const std::vector<SDL_Rect>& sources,
                                              const std::vector<SDL_Rect>& targets, float scale)
{
    std::pair<pixel_image, pixel_image> result;
    for (int way = 0; way < 2; ++way) {
        SDL_SetRenderDrawColor(renderer, 40, 80, 120, 255);
        SDL_RenderClear(renderer);
        SDL_RenderSetScale(renderer, scale, scale);
        if (way == 0)
            for (std::size_t i = 0; i < sources.size(); ++i)
                SDL_RenderCopy(renderer, texture, &sources[i], &targets[i]);
        else
            copy_rects(texture, sources, targets);
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        (way == 0 ? result.first : result.second) = read_texture(screen_texture);
    }
    return result;
}

}  // namespace

// Copies at whole-number scales, as the preview and the text make them, come out exactly the same.
TEST_F(render_test, batched_copies_equal_single_copies)
{
    fill_background_with_cell_colours();
    // Give every cell some inner detail, so that any resampling difference shows.
    SDL_SetRenderTarget(renderer, background_texture);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if ((x * 7 + y * 3) % 5 == 0) {
                SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(x), static_cast<Uint8>(y), 9, 255);
                SDL_RenderDrawPoint(renderer, x, y);
            }
    SDL_SetRenderTarget(renderer, screen_texture);

    std::vector<SDL_Rect> cells;
    std::vector<SDL_Rect> at_scale;
    for (int r = 0; r < 25; r += 3)
        for (int c = 0; c < 40; c += 2) {
            cells.push_back({8 * c, 8 * r, 8, 8});
            at_scale.push_back({10 + 8 * c, 40 + 8 * r, 8, 8});
        }
    for (const float scale : {1.0f, 2.0f}) {
        const auto [single, batched] = both_ways(background_texture, cells, at_scale, scale);
        EXPECT_EQ(single.pixels, batched.pixels) << "scale " << scale;
    }

    std::vector<SDL_Rect> glyphs;
    std::vector<SDL_Rect> places;
    for (int g = 0; g < 78; ++g) {
        glyphs.push_back({7 * g, 0, 7, 8});
        places.push_back({7 * (g % 60), 10 * (g / 60), 7, 8});
    }
    const auto [single_text, batched_text] = both_ways(font_texture, glyphs, places, 1.0f);
    EXPECT_EQ(single_text.pixels, batched_text.pixels) << "glyphs";
}
