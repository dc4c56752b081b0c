#include "tests/support/image_files.h"

#include "export/gif_writer.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>

const char* image_extension(image_format format)
{
    switch (format) {
    case image_format::png:
        return ".png";
    case image_format::bmp:
        return ".bmp";
    case image_format::gif:
        return ".gif";
    }
    return "";
}

std::string write_image_file(const std::string& name, image_format format, int width, int height,
                             const std::vector<std::uint32_t>& pixels)
{
    const std::string path = scratch_dir() + "/" + name;
    if (format == image_format::gif) {
        gif_animation animation;
        animation.width = width;
        animation.height = height;
        animation.frame_count = 1;
        animation.paint = [&](int, std::span<std::uint32_t> out) { std::copy(pixels.begin(), pixels.end(), out.begin()); };
        std::vector<std::uint8_t> gif;
        std::string error;
        EXPECT_TRUE(encode_gif(animation, gif, error)) << error;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()),
                                                    static_cast<std::streamsize>(gif.size()));
        return path;
    }
    std::vector<std::uint32_t> copy = pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (surface == nullptr)
        return "";
    const int status = format == image_format::png ? IMG_SavePNG(surface, path.c_str()) : SDL_SaveBMP(surface, path.c_str());
    EXPECT_EQ(status, 0) << SDL_GetError();
    SDL_FreeSurface(surface);
    return status == 0 ? path : "";
}
