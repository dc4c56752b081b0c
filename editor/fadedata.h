// The editor's fade grid and its fadedata file, loaded and saved with their
// console progress lines.  A copy of the grid as the file last held it tells
// whether there are unsaved changes; comparing grids rather than counting
// edits lets an undo back to the saved state count as no change.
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

// True while the grid differs from the grid last loaded from or saved to a file (an empty grid
// before either), and while it holds a grid that no file has (see mark_fadedata_unsaved).
bool fadedata_has_unsaved_changes();

// Counts the grid as unsaved, whatever it holds, until the next successful load or save.
void mark_fadedata_unsaved();
