#define SDL_MAIN_HANDLED
#include "app/startup.h"
#include "base/system.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    start_program_console(program_kind::window_program);
    std::vector<std::string> arguments = program_arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return run_dusklet(static_cast<int>(arguments.size()), pointers.data());
}
