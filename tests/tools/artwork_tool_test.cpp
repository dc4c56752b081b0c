// The build refuses built-in pictures of the wrong size or format.
#include "artwork.h"
#include "tests/support/scratch.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct tool_result {
    int status;
    std::string output;
};

tool_result check_artwork(const std::string& name, const std::string& png)
{
    const std::string command = std::string(EMBED_ARTWORK) + " --check " + name + " '" + png + "' 2>&1";
    tool_result result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Writes a PNG of the given size filled with one RGBA colour, with one pixel of another colour.
std::string write_png(const std::string& name, int width, int height, SDL_Color fill, SDL_Color odd_pixel)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, fill.r, fill.g, fill.b, fill.a));
    const SDL_Rect one{1, 1, 1, 1};
    SDL_FillRect(surface, &one, SDL_MapRGBA(surface->format, odd_pixel.r, odd_pixel.g, odd_pixel.b, odd_pixel.a));
    const std::string path = scratch_dir() + "/" + name;
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

constexpr SDL_Color clear{0, 0, 0, 0};
constexpr SDL_Color white{255, 255, 255, 255};

}  // namespace

TEST(artwork_tool, accepts_pictures_that_fit)
{
    EXPECT_EQ(check_artwork("FONT", write_png("font.png", 546, 8, clear, white)).status, 0);
    EXPECT_EQ(check_artwork("REFLEKTION", write_png("r.png", 140, 86, {255, 255, 255, 127}, clear)).status, 0);
    EXPECT_EQ(check_artwork("LOGO", write_png("logo.png", 634, 78, {10, 20, 30, 255}, clear)).status, 0);
}

TEST(artwork_tool, refuses_wrong_sizes_and_formats)
{
    struct row {
        const char* name;
        std::string png;
        const char* reason;
    };
    const row rows[] = {
        {"FONT", write_png("font_wide.png", 547, 8, clear, white), "it is 547x8 pixels, FONT must be 546x8"},
        {"MONITOR", write_png("monitor.png", 429, 401, {1, 2, 3, 255}, clear),
         "it is 429x401 pixels, MONITOR must be 429x400"},
        {"FONT", write_png("font_grey.png", 546, 8, clear, {200, 200, 200, 255}),
         "pixel (1, 1) is neither opaque white nor fully transparent"},
        {"HELP", write_png("help_alpha.png", 176, 164, {9, 9, 9, 255}, {9, 9, 9, 100}), "pixel (1, 1) is partly"},
        {"REFLEKTION", write_png("r_opaque.png", 140, 86, clear, {255, 255, 255, 128}),
         "pixel (1, 1) has alpha above 127"},
    };
    for (const row& r : rows) {
        const tool_result result = check_artwork(r.name, r.png);
        EXPECT_EQ(result.status, 1) << r.png;
        EXPECT_NE(result.output.find(std::string(r.name) + " ("), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(r.reason), std::string::npos) << result.output;
    }
}

TEST(artwork_tool, stored_pictures_have_the_table_sizes)
{
    for (const artwork_spec& art : artwork_specs)
        EXPECT_EQ(artwork_pitch(art), art.width * (art.format == artwork_format::rgba32 ? 4 : 2)) << art.name;
    // FONT holds opaque white and fully transparent pixels only.
    const auto* font = artwork_pixels[ARTWORK_FONT];
    for (int i = 0; i < 546 * 8; ++i) {
        const int word = font[2 * i] | font[2 * i + 1] << 8;
        ASSERT_TRUE(word == 0 || word == 0xFFFF) << i;
    }
    const auto* reflection = artwork_pixels[ARTWORK_REFLEKTION];
    for (int i = 0; i < 140 * 86; ++i)
        ASSERT_LE(reflection[4 * i + 3], 127) << i;
}
