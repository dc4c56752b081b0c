// The POSIX side of base/system.h: arguments are already UTF-8 bytes and the
// state folder follows the XDG base-directory rules.  Emscripten's programs
// (the web build) start with a file mode mask that takes every permission
// away; they get the usual 022 of a shell.
#include "base/system.h"

#include "core/state_folder.h"

#include <cstdlib>

#include <sys/stat.h>

const char path_separator = '/';

void start_program_console(program_kind)
{
#ifdef __EMSCRIPTEN__
    umask(022);
#endif
}

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::tm local_time_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string user_state_folder(std::string& reason)
{
    const char* state_home = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string folder = state_folder_for(state_home ? state_home : "", home ? home : "", "dusklet");
    if (folder.empty())
        reason = "neither XDG_STATE_HOME nor HOME names a folder";
    return folder;
}
