// The second help page, shown by F2: the editing commands beyond the first
// page's list (undo, fills, transforms, mouse tools, dropping files, full
// screen, the C64 program and its tune), in the first page's style, until a
// key or a mouse button is pressed.  The first page stays exactly as it is.
// The list above the panel is full: the C64 program's keys go on in the
// panel below it, in the same column.
#pragma once

#include "draw/help_screen.h"

#include <array>
#include <string_view>

inline constexpr std::array<help_key_type, 16> more_help_keys{{
    {"F2", "more commands (this page)"},
    {"ctrl+z", "undo"},
    {"ctrl+y / ctrl+shift+z", "redo"},
    {"1 / 2 / 3", "fill: sweep right / sweep down / diagonal"},
    {"4 / 5 / 6", "fill: circle / diamond / box around the mouse"},
    {"7 / 8 / 9", "fill: dissolve / picture brightness / spiral"},
    {"shift + 1..9", "the same fill reversed"},
    {"r", "reverse the fade"},
    {"x / y", "mirror left-right / top-bottom"},
    {"t", "stretch the fade to the value"},
    {". / ,", "every cell one frame later / earlier"},
    {"shift + left drag", "ramp from the value upwards along a line"},
    {"ctrl + left drag", "fill a rectangle with the value"},
    {"f", "fill the area of equal value under the mouse"},
    {"F11", "full screen on/off"},
    {"c / l", "C64 colour preview on/off / its next fade table"},
}};

inline constexpr std::array<help_key_type, 2> more_help_program_keys{{
    {"w", "write the C64 program (.prg beside the fadedata file)"},
    {"m", "forget the .sid tune dropped on the window for it"},
}};

// Where the C64 program's keys start on the page: the key list's column, inside the panel.
inline constexpr int more_help_program_keys_y = 232;

inline constexpr std::array<std::string_view, 5> more_help_notes{
    "The fills end at the value, the last start frame. ESC cancels a ramp or rectangle drag.",
    "Delete, fills, transforms, tools, opened or dropped fadedata: each is one undo step.",
    "Drop a picture (background), a 1000-byte fadedata file or a fade table file on the window.",
    "Unsaved fadedata is kept in a recovery copy and offered again at the next start.",
    "Resize or maximize the window to see the screen larger, in whole steps of its size.",
};

// Where the notes start on the page; one line every 12 pixels, as the key rows.
inline constexpr int more_help_notes_x = 25;
inline constexpr int more_help_notes_y = 348;

// Draws the second help page without presenting it.
void draw_second_help_page();

// Shows the second help page with the mouse cursor hidden until a key or button is pressed,
// then composes the main screen again.
void show_second_help();
