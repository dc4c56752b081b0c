#include "tests/support/user_folders.h"

#include "tests/support/scratch.h"

#include <cstdlib>
#include <filesystem>

std::string private_home()
{
    const std::string home = scratch_dir() + "/home";
    std::filesystem::create_directories(home);
    return home;
}

void use_private_user_folders(const std::string& home)
{
    struct folder {
        const char* variable;
        const char* below_home;
    };
    constexpr folder folders[] = {{"HOME", ""},
                                  {"XDG_CONFIG_HOME", "/.config"},
                                  {"XDG_DATA_HOME", "/.local/share"},
                                  {"XDG_CACHE_HOME", "/.cache"},
                                  {"XDG_STATE_HOME", "/.local/state"}};
    for (const folder& f : folders) {
        const std::string path = home + f.below_home;
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        setenv(f.variable, path.c_str(), 1);
    }
}
