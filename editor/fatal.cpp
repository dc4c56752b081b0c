#include "editor/fatal.h"

#include "base/console.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr const char* error_box_title = "an error has occured";
}

void report_error(const std::string& message)
{
    // Without a display the box fails at once; the console line still tells.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, error_box_title, message.c_str(), nullptr);
    console_line(message);
}

void fatal_error(const std::string& message)
{
    report_error(message);
    std::fflush(stdout);
    std::exit(1);
}

void fatal_error_without_box(const std::string& message)
{
    console_line(message);
    std::fflush(stdout);
    std::exit(1);
}
