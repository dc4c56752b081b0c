#include "tests/support/render_fixture.h"

#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"

#include <cstdlib>
#include <ostream>

std::ostream& operator<<(std::ostream& out, const pixel& p)
{
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

namespace {

pixel_image read_current_target(int width, int height)
{
    pixel_image image{width, height, std::vector<pixel>(static_cast<std::size_t>(width) * height)};
    std::vector<std::uint32_t> raw(image.pixels.size());
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, raw.data(), width * 4);
    for (std::size_t i = 0; i < raw.size(); ++i)
        image.pixels[i] = {static_cast<std::uint8_t>(raw[i] >> 16), static_cast<std::uint8_t>(raw[i] >> 8),
                           static_cast<std::uint8_t>(raw[i]), static_cast<std::uint8_t>(raw[i] >> 24)};
    return image;
}

}  // namespace

pixel_image read_texture(SDL_Texture* texture)
{
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    SDL_SetRenderTarget(renderer, texture);
    pixel_image image = read_current_target(width, height);
    SDL_SetRenderTarget(renderer, screen_texture);
    return image;
}

pixel_image read_window()
{
    SDL_SetRenderTarget(renderer, nullptr);
    pixel_image image = read_current_target(window_width, window_height);
    SDL_SetRenderTarget(renderer, screen_texture);
    return image;
}

bool near(const pixel& a, const pixel& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

void expect_standing_render_state()
{
    EXPECT_EQ(SDL_GetRenderTarget(renderer), screen_texture);
    float sx = 0;
    float sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
}

void render_test::SetUp()
{
    // Never open a visible window, whatever display the developer has.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    set_editor_defaults();
    editor_state.background_filename.clear();
    editor_state.fadedata_filename.clear();
    clear_fadedata();
    init_video();
}

void render_test::TearDown() { close_video(); }

#include "artwork.h"
#include "draw/text_format.h"
#include "picture/background.h"

#include <sstream>

bool font_ink(int glyph, int gx, int gy)
{
    const std::uint8_t* font = artwork_pixels[ARTWORK_FONT];
    const int index = gy * 546 + glyph * 7 + gx;
    return (font[2 * index + 1] & 0x80) != 0;
}

std::string text_mismatch(const pixel_image& image, int x, int y, std::string_view text, const pixel_image* before)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int glyph = glyph_number(text[i]);
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 7; ++gx) {
                const int px = x + 7 * static_cast<int>(i) + gx;
                const int py = y + gy;
                const pixel seen = image.at(px, py);
                const bool ink = glyph >= 0 && font_ink(glyph, gx, gy);
                const bool ok = ink ? seen == opaque_white
                                    : (before ? seen == before->at(px, py) : !(seen == opaque_white));
                if (!ok) {
                    std::ostringstream out;
                    out << "text \"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", " << py
                        << ") of '" << text[i] << "' is " << seen << (ink ? ", ink expected" : ", no ink expected");
                    return out.str();
                }
            }
    }
    return {};
}

pixel cell_colour(int column, int row)
{
    return {static_cast<std::uint8_t>(column * 6), static_cast<std::uint8_t>(row * 10), 200, 255};
}

void fill_background_with_cell_colours()
{
    SDL_SetRenderTarget(renderer, background_texture);
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column) {
            const pixel c = cell_colour(column, row);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            const SDL_Rect cell{8 * column, 8 * row, 8, 8};
            SDL_RenderFillRect(renderer, &cell);
        }
    SDL_SetRenderTarget(renderer, screen_texture);
    build_grid_texture();
}
