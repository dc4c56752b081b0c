// PNG pictures for tests, written with SDL2_image into the running test's
// scratch folder.
#pragma once

#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

// A PNG of the given size, named name in the scratch folder; colour_at(x, y) gives each
// pixel as anything with r, g, b and a members. Returns its path.
template <typename colour_function>
std::string write_png(const std::string& name, int width, int height, colour_function colour_at)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (surface == nullptr)
        return "";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto p = colour_at(x, y);
            auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
            row[4 * x] = p.r;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.b;
            row[4 * x + 3] = p.a;
        }
    const std::string path = scratch_dir() + "/" + name;
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return path;
}

struct png_colour {
    std::uint8_t r, g, b, a;
};

// A small PNG of one opaque colour: a picture that is no C64 one.
inline std::string write_plain_png()
{
    return write_png("picture.png", 32, 20, [](int, int) { return png_colour{0x99, 0x66, 0x33, 0xFF}; });
}
