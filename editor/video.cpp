#include "editor/video.h"

#include "artwork.h"
#include "editor/banner.h"
#include "editor/fatal.h"
#include "editor/window_backdrop.h"
#include "core/window_fit.h"

#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The index of SDL's render driver of that name, or -1 (any driver).
[[maybe_unused]] int render_driver_index(std::string_view name)
{
    for (int index = 0; index < SDL_GetNumRenderDrivers(); ++index) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(index, &info) == 0 && info.name == name)
            return index;
    }
    return -1;
}

SDL_Renderer* create_renderer()
{
    SDL_Renderer* made = nullptr;
#ifdef _WIN32
    // On Windows the OpenGL renderer comes first, unless SDL_RENDER_DRIVER chooses: it draws the
    // very pixels of the Linux build, where Direct3D samples the doubled picture differently at
    // texel edges. Without an OpenGL driver, Direct3D takes over below.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && render_driver_index("opengl") >= 0)
        made = SDL_CreateRenderer(main_window, render_driver_index("opengl"),
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
#endif
    if (made == nullptr)
        made = SDL_CreateRenderer(main_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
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

bool is_main_window(Uint32 window_id) { return main_window != nullptr && window_id == SDL_GetWindowID(main_window); }

// Turns a window position into the screen pixel under it, at the window's size as SDL knows it
// when the event is queued. Not from the renderer's output size: while a texture is the render
// target, which is nearly always, SDL reports that texture's size instead of the window's.
void map_to_screen(Uint32 window_id, Sint32& x, Sint32& y)
{
    if (!is_main_window(window_id))
        return;
    extent window;
    extent pixels;
    SDL_GetWindowSize(main_window, &window.width, &window.height);
    SDL_GetWindowSizeInPixels(main_window, &pixels.width, &pixels.height);
    const screen_point point = window_point_to_screen(window, pixels, {window_width, window_height}, x, y);
    x = point.x;
    y = point.y;
}

// Watches every event as SDL queues it, before anyone reads it. It only rewrites coordinates:
// a watch may run inside SDL's own calls, where drawing is not safe.
int SDLCALL follow_window(void*, SDL_Event* event)
{
    switch (event->type) {
    case SDL_MOUSEMOTION:
        map_to_screen(event->motion.windowID, event->motion.x, event->motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        map_to_screen(event->button.windowID, event->button.x, event->button.y);
        break;
    case SDL_MOUSEWHEEL:
        map_to_screen(event->wheel.windowID, event->wheel.mouseX, event->wheel.mouseY);
        break;
    default:
        break;
    }
    return 1;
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
    // A click that gives the window the input focus paints like any other. Without this, SDL's
    // X11 driver drops a press it handles within 10 ms of the focus change, which is what happens
    // to a click that queued while start-up was busy, behind the focus the new window received.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        fatal_error_without_box("ERROR: Could not initialize SDL. (" + sdl_error() + ")");

    // Files dropped on the window arrive as events (SDL's default, made explicit).
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);

    // Hidden until show_main_window: a GL renderer replaces the window's X window with one of its
    // own, and a shown window would flash on the desktop, vanish and come back; and until the
    // first screen is composed it would show black.
    main_window = SDL_CreateWindow(std::string(banner_text).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   window_width, window_height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (main_window == nullptr)
        fatal_error("ERROR: Could not create window. (" + sdl_error() + ")");

    renderer = create_renderer();
    if (renderer == nullptr)
        fatal_error("ERROR: Could not create renderer. (" + sdl_error() + ")");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Smaller, the screen would be cut. Set once the renderer is there: a GL renderer makes the
    // window anew, without the hints given to the first one.
    SDL_SetWindowMinimumSize(main_window, window_width, window_height);

    background_texture = create_target("background_texture", 320, 200);
    grid_texture = create_target("grid_texture", 640, 400);
    cell_texture = create_target("cell_texture", 16, 16);
    screen_texture = create_target("screen_texture", window_width, window_height);
    // Whatever the scale-quality hint says: a larger window shows sharp pixel blocks.
    SDL_SetTextureScaleMode(screen_texture, SDL_ScaleModeNearest);

    font_texture = create_artwork(ARTWORK_FONT, "font_texture");
    logo_texture = create_artwork(ARTWORK_LOGO, "logo_texture");
    create_artwork(ARTWORK_ICON, "");
    help_texture = create_artwork(ARTWORK_HELP, "help_texture");
    monitor_texture = create_artwork(ARTWORK_MONITOR, "monitor_texture");
    reflection_texture = create_artwork(ARTWORK_REFLEKTION, "reflection_texture");

    SDL_SetRenderTarget(renderer, screen_texture);
    SDL_AddEventWatch(follow_window, nullptr);
}

void show_main_window()
{
    // A present before the map would be lost (an unmapped window keeps no pixels) and one after
    // it comes a moment late. Where the system allows, the screen becomes the window's background,
    // which the server paints as it maps the window: that is its first frame. The window's own
    // exposure event then has it presented as usual.
    bool shown_by_backdrop = false;
    if (window_takes_backdrop(main_window)) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(window_width) * window_height);
        shown_by_backdrop =
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), window_width * 4) == 0 &&
            set_window_backdrop(main_window, pixels, window_width, window_height);
    }
    SDL_ShowWindow(main_window);  // returns once the window is mapped
    if (shown_by_backdrop)
        clear_window_backdrop(main_window);
    else
        present_screen_texture();
}

void close_video()
{
    SDL_DelEventWatch(follow_window, nullptr);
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

void present_screen_texture()
{
    SDL_SetRenderTarget(renderer, nullptr);
    int width = window_width;
    int height = window_height;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const window_fit fit = fit_screen(width, height, window_width, window_height);
    if (fit_fills_window(fit, width, height, window_width, window_height)) {
        SDL_RenderCopy(renderer, screen_texture, nullptr, nullptr);
    } else {
        // Black around the screen; the draw colour is left as it was for whoever set it.
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        const SDL_Rect place{fit.x, fit.y, window_width * fit.scale, window_height * fit.scale};
        SDL_RenderCopy(renderer, screen_texture, nullptr, &place);
    }
    // The editor's only present: the web build's Asyncify list names this procedure (web/CMakeLists.txt).
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, screen_texture);
}

void toggle_full_screen()
{
    const bool full = (SDL_GetWindowFlags(main_window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(main_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    present_screen_texture();
}

bool window_size_changed(const SDL_Event& event)
{
    return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
           is_main_window(event.window.windowID);
}
