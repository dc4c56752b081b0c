#include "core/state_folder.h"

std::string state_folder_for(std::string_view xdg_state_home, std::string_view home, std::string_view program)
{
    auto below = [&](std::string_view base, std::string_view middle) {
        std::string folder(base);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (folder == "/")
            folder.clear();
        return folder + std::string(middle) + "/" + std::string(program);
    };
    if (xdg_state_home.starts_with('/'))
        return below(xdg_state_home, "");
    if (home.starts_with('/'))
        return below(home, "/.local/state");
    return {};
}
