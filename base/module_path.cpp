#include "base/module_path.h"

#include <filesystem>

std::string module_path(std::string_view name)
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::string(name);
    for (const auto& candidate :
         {exe.parent_path() / name, exe.parent_path().parent_path() / "lib" / "dusklet" / name})
        if (std::filesystem::exists(candidate, ec))
            return candidate.string();
    return std::string(name);
}
