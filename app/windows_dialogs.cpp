// The file dialogs on Windows: the system's own common Open and Save dialogs
// (GetOpenFileNameW / GetSaveFileNameW), behind the same procedures as the GTK
// module on Linux (app/dialog_toolkit.h), with the same titles and filters.
// They are part of the system, so there is nothing to load or start, and they
// run modal over the editor's window, starting in the folder of the file in
// use (Save offers its name, as Windows programs do).  Names travel as UTF-16 to and from the
// dialog and as UTF-8 everywhere else.
#include "app/dialog_filter.h"
#include "app/dialog_toolkit.h"
#include "base/utf8_path.h"
#include "editor/video.h"

#include <SDL_syswm.h>

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The filter choices in the dialog's form: pairs of description and patterns, each ended by a
// zero, and one more zero at the end.
std::wstring windows_filter(std::string_view filter)
{
    std::wstring text;
    for (const filter_choice& choice : parse_dialog_filter(filter)) {
        text += wide_from_utf8(choice.description);
        text += L'\0';
        std::string patterns;
        for (const std::string& pattern : choice.patterns) {
            if (!patterns.empty())
                patterns += ';';
            patterns += pattern;
        }
        text += wide_from_utf8(patterns);
        text += L'\0';
    }
    text += L'\0';
    return text;
}

HWND editor_window()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (main_window == nullptr || !SDL_GetWindowWMInfo(main_window, &info) || info.subsystem != SDL_SYSWM_WINDOWS)
        return nullptr;
    return info.info.win.window;
}

}  // namespace

void init_dialog_toolkit() {}

void dialog_toolkit_process_pending() {}

void dialog_toolkit_file_written() {}

file_dialog_outcome run_file_dialog(file_dialog_kind kind, std::string_view filter, std::string& chosen,
                                    std::string& reason)
{
    const bool save = kind == file_dialog_kind::save_file;
    const std::wstring filter_text = windows_filter(filter);
    std::vector<wchar_t> name(32768, L'\0');  // the longest path Windows knows
    // The dialog starts in the folder of the file in use, and Save offers its name.
    std::wstring start_folder;
    if (!chosen.empty()) {
        std::error_code ec;
        const std::filesystem::path current = std::filesystem::absolute(path_from_utf8(chosen), ec);
        if (!ec) {
            start_folder = current.parent_path().wstring();
            const std::wstring leaf = current.filename().wstring();
            if (save && leaf.size() < name.size())
                std::copy(leaf.begin(), leaf.end(), name.begin());
        }
    }
    OPENFILENAMEW dialog{};
    dialog.lpstrInitialDir = start_folder.empty() ? nullptr : start_folder.c_str();
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = editor_window();
    dialog.lpstrFilter = filter_text.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = save ? L"Save file as" : L"Open a file";
    // The editor's working folder stays as it is: names given on the command line are relative to it.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL confirmed = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (confirmed == 0) {
        const DWORD problem = CommDlgExtendedError();
        if (problem == 0)
            return file_dialog_outcome::cancelled;
        reason = "the system's file dialog failed (code " + std::to_string(problem) + ")";
        return file_dialog_outcome::unavailable;
    }
    chosen = utf8_from_wide(name.data());
    return file_dialog_outcome::confirmed;
}
