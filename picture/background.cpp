#include "picture/background.h"

#include "base/editor_state.h"
#include "base/video.h"
#include "core/picture_name.h"
#include "picture/c64_background.h"
#include "picture/c64_loaders.h"

#include <SDL_image.h>

#include <vector>

namespace {

// Makes background_texture the render target and clears it to see-through light blue,
// which shows where a picture with transparency leaves it uncovered.
void begin_background_picture()
{
    SDL_SetRenderTarget(renderer, background_texture);
    SDL_SetRenderDrawColor(renderer, 128, 128, 255, 0);
    SDL_RenderClear(renderer);
}

bool load_koala(const std::string& file_name, c64_picture& picture, std::string& error_message)
{
    if (!read_koala_file(picture, file_name, error_message))
        return false;
    begin_background_picture();
    draw_koala(picture);
    return true;
}

bool load_art_studio(const std::string& file_name, c64_picture& picture, std::string& error_message)
{
    if (!read_art_studio_file(picture, file_name, error_message))
        return false;
    begin_background_picture();
    draw_art_studio(picture);
    return true;
}

struct grid_dots {
    std::vector<SDL_Point> white;  // x + y even
    std::vector<SDL_Point> black;  // x + y odd
};

// The dots along the top and left edge of every 16x16 block, split by colour
// so that each colour is one batched draw.
const grid_dots& grid_dot_points()
{
    static const grid_dots dots = [] {
        grid_dots made;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                if (y % 16 == 0 || x % 16 == 0)
                    ((x + y) % 2 == 0 ? made.white : made.black).push_back({x, y});
        return made;
    }();
    return dots;
}

}  // namespace

bool load_image_file(const std::string& file_name, std::string& error_message)
{
    SDL_Texture* image = IMG_LoadTexture(renderer, file_name.c_str());
    if (image == nullptr) {
        error_message = "ERROR: Cannot open image \"" + file_name + "\". (" + IMG_GetError() + ")";
        return false;
    }
    begin_background_picture();
    SDL_RenderCopy(renderer, image, nullptr, nullptr);
    SDL_DestroyTexture(image);
    return true;
}

bool load_background(const std::string& file_name, std::string& error_message)
{
    bool loaded = false;
    c64_background_record c64;
    c64.kind = picture_kind_for(file_name);
    switch (c64.kind) {
    case picture_kind::koala:
        loaded = load_koala(file_name, c64.picture, error_message);
        break;
    case picture_kind::art_studio:
        loaded = load_art_studio(file_name, c64.picture, error_message);
        break;
    case picture_kind::other:
        loaded = load_image_file(file_name, error_message);
        break;
    }
    SDL_SetRenderTarget(renderer, screen_texture);
    if (!loaded)
        return false;
    editor_state.background_filename = file_name;
    set_c64_background(c64);
    build_grid_texture();
    return true;
}

void build_grid_texture()
{
    SDL_SetRenderTarget(renderer, grid_texture);
    SDL_RenderCopy(renderer, background_texture, nullptr, nullptr);
    const grid_dots& dots = grid_dot_points();
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 128);
    SDL_RenderDrawPoints(renderer, dots.white.data(), static_cast<int>(dots.white.size()));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
    SDL_RenderDrawPoints(renderer, dots.black.data(), static_cast<int>(dots.black.size()));
    SDL_SetRenderTarget(renderer, screen_texture);
}

void fill_background_black()
{
    SDL_SetRenderTarget(renderer, background_texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, screen_texture);
    set_c64_background({});
}
