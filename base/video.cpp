#include "base/video.h"

#include "base/banner.h"
#include "base/fatal.h"
#include "artwork.h"

#include <SDL_image.h>

#include <string>

SDL_Window* main_window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* background_texture = nullptr;
SDL_Texture* grid_texture = nullptr;
SDL_Texture* cell_texture = nullptr;
SDL_Texture* screen_texture = nullptr;
SDL_Texture* font_texture = nullptr;
SDL_Texture* logo_texture = nullptr;
SDL_Texture* help_texture = nullptr;
SDL_Texture* monitor_texture = nullptr;
SDL_Texture* reflection_texture = nullptr;

namespace {

std::string sdl_error() { return SDL_GetError(); }

SDL_Renderer* create_renderer()
{
    SDL_Renderer* made = SDL_CreateRenderer(main_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (made == nullptr)  // no GPU driver: the software renderer has render targets too
        made = SDL_CreateRenderer(main_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    return made;
}

SDL_Texture* create_target(const char* name, int width, int height)
{
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr)
        fatal_error(std::string("ERROR: Could not create texture ") + name + ". (" + sdl_error() + ")");
    return texture;
}

// Wraps one built-in picture in a temporary surface and makes a texture of it (the window icon for ICON).
SDL_Texture* create_artwork(artwork_id id, const char* texture_name)
{
    const artwork_spec& art = artwork_specs[id];
    const Uint32 format =
        art.format == artwork_format::argb1555 ? SDL_PIXELFORMAT_ARGB1555 : SDL_PIXELFORMAT_RGBA32;
    // SDL only reads these pixels: it copies them into the texture or the icon.
    void* pixels = const_cast<std::uint8_t*>(artwork_pixels[id]);
    SDL_Surface* tmp_surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, art.width, art.height, SDL_BITSPERPIXEL(format), artwork_pitch(art), format);
    const std::string message =
        "ERROR: Cannot create tmp_surface for " + std::string(art.name) + ". (" + sdl_error() + ")";
    if (tmp_surface == nullptr)
        fatal_error(message);
    SDL_Texture* texture = nullptr;
    if (id == ARTWORK_ICON) {
        SDL_SetWindowIcon(main_window, tmp_surface);
    } else {
        texture = SDL_CreateTextureFromSurface(renderer, tmp_surface);
        if (texture == nullptr) {
            const std::string error = sdl_error();
            SDL_FreeSurface(tmp_surface);
            fatal_error(std::string("ERROR: Could not create texture ") + texture_name + ". (" + error + ")");
        }
    }
    SDL_FreeSurface(tmp_surface);
    return texture;
}

void destroy_texture(SDL_Texture*& texture)
{
    if (texture != nullptr)
        SDL_DestroyTexture(texture);
    texture = nullptr;
}

}  // namespace

void init_video()
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        fatal_error_without_box("ERROR: Could not initialize SDL. (" + sdl_error() + ")");

    // Hidden until the renderer exists: a GL renderer replaces the window's X window with one
    // of its own, and a shown window would flash on the desktop, vanish and come back.
    main_window = SDL_CreateWindow(std::string(banner_text).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, window_width, window_height, SDL_WINDOW_HIDDEN);
    if (main_window == nullptr)
        fatal_error("ERROR: Could not create window. (" + sdl_error() + ")");

    renderer = create_renderer();
    if (renderer == nullptr)
        fatal_error("ERROR: Could not create renderer. (" + sdl_error() + ")");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    background_texture = create_target("background_texture", 320, 200);
    grid_texture = create_target("grid_texture", 640, 400);
    cell_texture = create_target("cell_texture", 16, 16);
    screen_texture = create_target("screen_texture", window_width, window_height);

    font_texture = create_artwork(ARTWORK_FONT, "font_texture");
    logo_texture = create_artwork(ARTWORK_LOGO, "logo_texture");
    create_artwork(ARTWORK_ICON, "");
    help_texture = create_artwork(ARTWORK_HELP, "help_texture");
    monitor_texture = create_artwork(ARTWORK_MONITOR, "monitor_texture");
    reflection_texture = create_artwork(ARTWORK_REFLEKTION, "reflection_texture");

    SDL_SetRenderTarget(renderer, screen_texture);
    SDL_ShowWindow(main_window);
}

void close_video()
{
    for (SDL_Texture** texture : {&background_texture, &grid_texture, &cell_texture, &screen_texture, &font_texture,
                                  &logo_texture, &help_texture, &monitor_texture, &reflection_texture})
        destroy_texture(*texture);
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    main_window = nullptr;  // SDL_Quit closes it
    SDL_Quit();
    IMG_Quit();
}
