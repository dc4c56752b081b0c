#include "picture/background.h"

#include "base/console.h"
#include "editor/editor_state.h"
#include "editor/video.h"
#include "c64/picture/c64_image.h"
#include "c64/picture/c64_paint_files.h"
#include "core/picture_name.h"
#include "picture/c64_background.h"
#include "picture/c64_loaders.h"

#include <SDL_image.h>

#include <algorithm>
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

// A paint program's file: multicolour ones are shown as Koala files are, hires ones as Art Studio's.
bool load_paint(const paint_layout& layout, const std::string& file_name, c64_background_record& c64,
                std::string& error_message)
{
    if (!read_paint_file(layout, c64.picture, file_name, error_message))
        return false;
    c64.kind = layout.multicolour ? picture_kind::koala : picture_kind::art_studio;
    begin_background_picture();
    layout.multicolour ? draw_koala(c64.picture) : draw_art_studio(c64.picture);
    return true;
}

// The C64 picture an image holds when it obeys the C64's rules; kind other when it does not.
// A picture read in the palette that fits best though none holds its colours gets a warning
// line on the console, naming file_name.
c64_background_record c64_record_of_image(SDL_Surface* surface, const std::string& file_name)
{
    c64_background_record record;
    image_conversion converted;
    const bool c64_size = std::any_of(image_forms.begin(), image_forms.end(), [&](const image_form& form) {
        return form.width == surface->w && form.height == surface->h;
    });
    if (!c64_size) {
        // The size alone refuses it, before any pixel is looked at.
        if (!image_to_c64({surface->w, surface->h, {}}, converted, record.reason))
            return record;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr)
        return record;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::copy(row, row + argb->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    const published_palette given{image_palette.file_name, image_palette.colours};
    if (image_to_c64({argb->w, argb->h, pixels}, converted, record.reason, image_palette.given ? &given : nullptr,
                     nullptr, unknown_palettes::read_when_clear)) {
        record.kind = converted.kind;
        record.picture = converted.picture;
        if (!converted.warning.empty())
            console_line("WARNING: \"" + file_name + "\": " + converted.warning +
                         "; if that is not its palette, drop the palette file it was drawn in (.vpl or .gpl)");
    }
    SDL_FreeSurface(argb);
    return record;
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

bool load_image_file(const std::string& file_name, c64_background_record& c64, std::string& error_message)
{
    // IMG_LoadTexture's two steps, so that the pixels can also be read as a C64 picture.
    SDL_Surface* surface = IMG_Load(file_name.c_str());
    if (surface == nullptr) {
        error_message = "ERROR: Cannot open image \"" + file_name + "\". (" + IMG_GetError() + ")";
        return false;
    }
    SDL_Texture* image = SDL_CreateTextureFromSurface(renderer, surface);
    if (image == nullptr) {
        error_message = "ERROR: Cannot open image \"" + file_name + "\". (" + SDL_GetError() + ")";
        SDL_FreeSurface(surface);
        return false;
    }
    c64 = c64_record_of_image(surface, file_name);
    SDL_FreeSurface(surface);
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
        // The paint programs' extensions in any case; Koala's and Art Studio's only as above.
        if (const paint_layout* layout = paint_layout_for(file_name))
            loaded = load_paint(*layout, file_name, c64, error_message);
        else
            loaded = load_image_file(file_name, c64, error_message);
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
