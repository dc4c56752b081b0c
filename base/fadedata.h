// The editor's fade grid and its fadedata file, loaded and saved with their
// console progress lines.
#pragma once

#include "core/fade_grid.h"

#include <string>

extern fade_grid fadedata;

// Replaces every cell with the first 1000 bytes of the file, writing the progress line.
// On failure returns false, leaves the grid exactly as it was and sets error_message.
[[nodiscard]] bool load_fadedata(const std::string& file_name, std::string& error_message);

// Writes the grid as a 1000-byte file, writing the progress line. On failure returns false
// with error_message set; a file that was there before is left as it was.
[[nodiscard]] bool save_fadedata(const std::string& file_name, std::string& error_message);

// Sets every cell to 0.
void clear_fadedata();
