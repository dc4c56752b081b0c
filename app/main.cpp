#define SDL_MAIN_HANDLED
#include "app/startup.h"
#include "base/system.h"

#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

int main(int argc, char** argv)
{
    start_program_console(program_kind::window_program);
    std::vector<std::string> arguments = program_arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const int status = run_dusklet(static_cast<int>(arguments.size()), pointers.data());
#ifdef __EMSCRIPTEN__
    // In a page, main returning after the program has waited (Asyncify) ends nothing: end it here.
    emscripten_force_exit(status);
#endif
    return status;
}
