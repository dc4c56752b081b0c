// UTF-8 strings and the system's own file names.  The programs keep every
// name as UTF-8 bytes; std::filesystem::path made from a plain std::string
// would read them in the system's narrow code page on Windows, so paths are
// made from and turned back into UTF-8 explicitly here.  The wide-string
// helpers serve the Windows API edge.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A path from a UTF-8 name.
inline std::filesystem::path path_from_utf8(std::string_view name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// A path's name as UTF-8.
inline std::string utf8_from_path(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

#ifdef _WIN32
// UTF-16 for the wide Windows calls, and back.
inline std::wstring wide_from_utf8(std::string_view name) { return path_from_utf8(name).wstring(); }
inline std::string utf8_from_wide(std::wstring_view name) { return utf8_from_path(std::filesystem::path(name)); }
#endif
