// The program's side of the SDL module: finding and loading it once, and
// encode_png passed through to it, so that its callers need not know where
// the encoder lives.
#include "cli/sdl_module.h"

#include "cli/png_file.h"

#ifdef DUSKLET_FADE_SDL_LINKED

// The Windows build links SDL statically into the program: nothing to load, no DLL to ship, and
// encode_png is png_file.cpp's own.
const sdl_functions* load_sdl_module(std::string&) { return dusklet_fade_sdl_functions(); }

#else

#include "base/module_path.h"

#include <dlfcn.h>

namespace {

constexpr const char* module_name = "libdusklet_fade_sdl.so";

}  // namespace

const sdl_functions* load_sdl_module(std::string& reason)
{
    static const sdl_functions* functions = nullptr;
    static std::string problem;
    if (functions == nullptr && problem.empty()) {
        // SDL is never unloaded: the module stays for the rest of the run.
        void* module = dlopen(module_path(module_name).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = dlerror();
            problem = std::string("the picture library module cannot be loaded: ") + (error ? error : "unknown error");
        } else if (const auto entry = reinterpret_cast<decltype(&dusklet_fade_sdl_functions)>(
                       dlsym(module, "dusklet_fade_sdl_functions"))) {
            functions = entry();
        } else {
            problem = "the picture library module is incomplete";
        }
    }
    if (functions == nullptr)
        reason = problem;
    return functions;
}

bool encode_png(std::span<const std::uint32_t> pixels, int width, int height, std::vector<std::uint8_t>& png,
                std::string& error)
{
    const sdl_functions* sdl = load_sdl_module(error);
    if (sdl == nullptr) {
        error = "PNG encoding failed: " + error;
        return false;
    }
    return sdl->encode_png(pixels, width, height, png, error);
}

#endif
