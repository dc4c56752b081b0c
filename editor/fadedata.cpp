#include "editor/fadedata.h"

#include "base/console.h"
#include "base/file_io.h"

#include <SDL.h>

#include <vector>

fade_grid fadedata{};

namespace {

fade_grid stored_fadedata{};  // the grid as last loaded or saved
bool stored_known = true;     // false while the grid came from somewhere else than a file

void remember_stored()
{
    stored_fadedata = fadedata;
    stored_known = true;
}

}  // namespace

bool load_fadedata(const std::string& file_name, std::string& error_message)
{
    // The missing-file message carries SDL's last error as it stands now.
    const std::string open_error = "ERROR: Cannot open fadedata \"" + file_name + "\". (" + SDL_GetError() + ")";
    if (!file_exists(file_name)) {
        error_message = open_error;
        return false;
    }
    console_piece("Loading fadedata file \"" + file_name + "\"...");
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!read_file_start(file_name, fade_cell_count, bytes, reason) || !parse_fadedata(bytes, fadedata, reason)) {
        console_line("");
        error_message = "ERROR: Cannot read fadedata \"" + file_name + "\". (" + reason + ")";
        return false;
    }
    remember_stored();
    console_line("done.");
    return true;
}

bool save_fadedata(const std::string& file_name, std::string& error_message)
{
    console_piece("Saving fadedata file \"" + file_name + "\"...");
    std::string reason;
    if (!replace_file_contents(file_name, fadedata, reason)) {
        console_line("");
        error_message = "ERROR: Cannot save fadedata \"" + file_name + "\". (" + reason + ")";
        return false;
    }
    remember_stored();
    console_line("done.");
    return true;
}

void clear_fadedata() { fadedata.fill(0); }

bool fadedata_has_unsaved_changes() { return !stored_known || fadedata != stored_fadedata; }

void mark_fadedata_unsaved() { stored_known = false; }
