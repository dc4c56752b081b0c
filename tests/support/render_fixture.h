// Render tests: the real window, renderer and textures made by init_video on
// SDL's offscreen video driver (no display needed), with pixel read-back.
// SDL_RENDER_DRIVER=software in the environment runs them on the software renderer.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/pixel_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct pixel {
    std::uint8_t r, g, b, a;
    bool operator==(const pixel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const pixel& p);

struct pixel_image {
    int width = 0;
    int height = 0;
    std::vector<pixel> pixels;
    pixel at(int x, int y) const { return pixels[pixel_index(x, y, width, height)]; }
};

// Reads back every pixel of a render-target texture; the render target is screen_texture afterwards.
pixel_image read_texture(SDL_Texture* texture);

// Reads back what the window shows.
pixel_image read_window();

// True when every channel of a and b differ by at most tolerance.
bool near(const pixel& a, const pixel& b, int tolerance);

// Asserts the standing render state: target screen_texture, scale 1.
void expect_standing_render_state();

class render_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Whether pixel (gx, gy) of a glyph is ink, taken from the built-in font itself.
bool font_ink(int glyph, int gx, int gy);

// Checks text drawn at (x, y): ink pixels white and opaque; every other pixel of the text's
// cells equal to before (or, without before, anything but white). Returns a description of the
// first mismatch, or an empty string.
std::string text_mismatch(const pixel_image& image, int x, int y, std::string_view text,
                          const pixel_image* before = nullptr);

// Fills each 8x8 cell of background_texture with its own opaque colour (see cell_colour)
// and rebuilds the grid.
void fill_background_with_cell_colours();
pixel cell_colour(int column, int row);

inline constexpr pixel opaque_white{255, 255, 255, 255};
inline constexpr pixel opaque_grey{128, 128, 128, 255};
