// The editor's program-wide state: flags, the value being painted, the
// preview settings, the cell under the mouse and the two file names.
//
// The C64 colours follow one of a short list of fade tables: the built-in
// ones (c64/colour/fade_tables.h) and, once a table file has been dropped on the
// window, that file's table after them.
//
// A dropped .sid file is the tune of the C64 program the w key writes
// (editor/given_tune.h keeps it); its worst play call, as measured, is here
// as a plain number for the pages that show a frame's cost.
#pragma once

#include "c64/colour/fade_tables.h"

#include <cstdint>
#include <optional>
#include <string>

// A fade table the user gave as a file: the file's name without its folder, and its paths.
struct given_fade_table {
    std::string name;
    colour_paths paths;
};

struct editor_state_record {
    bool quit_requested = false;   // ends the main loop
    bool screen_dirty = false;     // screen_texture changed and must reach the window
    bool painting = false;         // left button held since a press over the picture
    bool erasing = false;          // the same for the right button
    bool mouse_in_image = false;   // the last motion ended inside the picture area
    std::int16_t cursor_cell_x = 0;  // 0..39, cell column last seen under the mouse
    std::int16_t cursor_cell_y = 0;  // 0..24, its row
    bool grid_visible = true;      // the picture area shows the grid dots
    bool values_visible = true;    // composing the screen draws every cell marker
    std::uint8_t current_value = 1;    // 1..255, what painting writes
    std::int16_t preview_delay = 40;   // 1..99 ms per preview frame; speed shown is 100 - delay
    std::int16_t preview_scale = 1;    // 1 or 2
    bool c64_colours = false;          // the preview plays in C64 colours (a C64 background only)
    std::uint8_t c64_fade_table = 0;   // the fade table the C64 colours follow, in the list above
    std::optional<given_fade_table> c64_given_table;  // the table of the last dropped table file
    long tune_worst_play_cycles = 0;   // the dropped tune's worst play call in cycles, as measured; 0: no tune
    std::string background_filename;
    std::string fadedata_filename;
};

extern editor_state_record editor_state;

// Gives the fields that start-up sets their starting values.
void set_editor_defaults();

// How many fade tables the C64 colours can follow: the built-in ones, and the given one if any.
std::size_t c64_fade_table_count();

// The paths of the fade table the C64 colours follow.
const colour_paths& c64_fade_table_paths();

// The name the status line shows for the fade table in use; empty for the first, the ladder,
// which the note alone stands for.
std::string_view c64_fade_table_name();
