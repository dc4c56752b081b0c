#include "fade/fadedata.h"

#include "app/console.h"
#include "app/file_io.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

std::array<std::uint8_t, fade_cell_count> fadedata{};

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
    if (read_file_start(file_name, fade_cell_count, bytes, reason) && bytes.size() < fade_cell_count)
        reason = "it holds " + std::to_string(bytes.size()) + " bytes, a fadedata file needs " +
                 std::to_string(fade_cell_count);
    if (!reason.empty()) {
        console_line("");
        error_message = "ERROR: Cannot read fadedata \"" + file_name + "\". (" + reason + ")";
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), fadedata.begin());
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
    console_line("done.");
    return true;
}

void clear_fadedata() { fadedata.fill(0); }
