// The SDL module of dusklet-fade (see sdl_module.h): pictures read through
// SDL2_image, and the PNG encoder of png_file.cpp, which is built into the
// module.  Only the entry point is visible outside the module.
#include "cli/png_file.h"
#include "cli/sdl_module.h"
#include "c64/picture/c64_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

#ifdef _WIN32
constexpr const char* null_device = "NUL";
constexpr int null_flags = O_WRONLY;
#else
constexpr const char* null_device = "/dev/null";
constexpr int null_flags = O_WRONLY | O_CLOEXEC;
#endif

// Standard error sent to /dev/null while it lives: the image libraries print their own
// warnings and errors there (libpng: "libpng error: ..."), and a failure of dusklet-fade
// is one ERROR line.
class quiet_standard_error {
public:
    quiet_standard_error() : saved_(dup(STDERR_FILENO))
    {
        const int null = open(null_device, null_flags);
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~quiet_standard_error()
    {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    quiet_standard_error(const quiet_standard_error&) = delete;
    quiet_standard_error& operator=(const quiet_standard_error&) = delete;

private:
    int saved_;
};

using surface_pointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Draws a picture the way the editor does: over a cleared see-through light blue ground,
// stretched to 320x200, on SDL's software renderer (no window, no display).
bool draw_as_shown(SDL_Surface* image, std::vector<std::uint32_t>& pixels, std::string& reason)
{
    pixels.assign(c64_pixel_count, 0);
    const surface_pointer target(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), c64_width, c64_height, 32,
                                                                    c64_width * 4, SDL_PIXELFORMAT_ARGB8888),
                                 SDL_FreeSurface);
    if (!target) {
        reason = SDL_GetError();
        return false;
    }
    const std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        SDL_CreateSoftwareRenderer(target.get()), SDL_DestroyRenderer);
    if (!renderer) {
        reason = SDL_GetError();
        return false;
    }
    const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(
        SDL_CreateTextureFromSurface(renderer.get(), image), SDL_DestroyTexture);
    if (!texture) {
        reason = SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(renderer.get(), 128, 128, 255, 0);
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
    return true;
}

// The picture's own pixels as ARGB8888, a colour key turned into transparency.
bool copy_own_size(SDL_Surface* image, sdl_image& own, std::string& reason)
{
    const surface_pointer argb(SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!argb) {
        reason = SDL_GetError();
        return false;
    }
    own.width = argb->w;
    own.height = argb->h;
    own.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::copy(row, row + argb->w, own.pixels.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    return true;
}

bool read_picture(const std::string& path, std::vector<std::uint32_t>* shown, sdl_image* own, std::string& reason)
{
    surface_pointer image(nullptr, SDL_FreeSurface);
    {
        const quiet_standard_error quiet;
        image.reset(IMG_Load(path.c_str()));
    }
    if (!image) {
        reason = IMG_GetError();
        return false;
    }
    return (shown == nullptr || draw_as_shown(image.get(), *shown, reason)) &&
           (own == nullptr || copy_own_size(image.get(), *own, reason));
}

constexpr sdl_functions functions{read_picture, encode_png};

}  // namespace

extern "C" __attribute__((visibility("default"))) const sdl_functions* dusklet_fade_sdl_functions()
{
    return &functions;
}
