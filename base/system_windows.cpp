// The Windows side of base/system.h.  The programs work in UTF-8 throughout
// and convert at this edge: the command line comes from GetCommandLineW, the
// state folder from %LOCALAPPDATA% (else the known folder of that name).
// dusklet.exe is a window program (no console of its own, so a double click
// shows no console window); started from a console it attaches to that one
// so that its banner and lines appear there.  Output that is redirected to a
// file or a pipe stays where it goes.  Both programs write in binary mode:
// the same bytes as on Linux, "\n" line ends included.
#include "base/system.h"

#include "base/utf8_path.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>

#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

const char path_separator = '\\';

namespace {

// Whether a standard handle leads somewhere (a file, a pipe, a console) already.
bool handle_in_use(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void start_program_console(program_kind kind)
{
    if (kind == program_kind::window_program) {
        const bool out_used = handle_in_use(STD_OUTPUT_HANDLE);
        const bool error_used = handle_in_use(STD_ERROR_HANDLE);
        if ((!out_used || !error_used) && AttachConsole(ATTACH_PARENT_PROCESS)) {
            if (!out_used)
                std::freopen("CONOUT$", "w", stdout);
            if (!error_used)
                std::freopen("CONOUT$", "w", stderr);
        }
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> program_arguments(int, char**)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return arguments;
    for (int n = 0; n < count; ++n)
        arguments.push_back(utf8_from_wide(wide[n]));
    LocalFree(wide);
    return arguments;
}

std::tm local_time_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

std::string user_state_folder(std::string& reason)
{
    std::string base;
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local != nullptr && local[0] != 0) {
        base = utf8_from_wide(local);
    } else {
        PWSTR known = nullptr;
        if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK)
            base = utf8_from_wide(known);
        CoTaskMemFree(known);
    }
    if (base.empty()) {
        reason = "neither LOCALAPPDATA nor the system names the local application data folder";
        return {};
    }
    while (base.size() > 3 && (base.back() == '\\' || base.back() == '/'))
        base.pop_back();
    base += "\\Dusklet";
    return base;
}
