// The rules of the editor's input as pure functions: which key does what,
// the value and delay steps, and which cell lies under the mouse.  The keys
// of the original table act on their keycode alone; the editing keys added
// to them (undo, fills, transforms, flood fill, the second help page) are
// looked up only for keys that table leaves alone, and they do look at the
// modifiers: Ctrl for undo and redo, Shift for a reversed fill.
#pragma once

#include "core/generators.h"
#include "core/transforms.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <cstdint>
#include <optional>

enum class key_action {
    none,
    toggle_values,
    preview_fade_out,
    confirm_exit,
    preview_fade_in,
    delay_minus_1,  // faster preview
    delay_plus_1,   // slower preview
    open_background,
    toggle_grid,
    open_fadedata,
    toggle_scale,
    save_fadedata,
    clear_grid,
    show_help,
    value_plus_16,
    value_minus_16,
    value_minus_1,
    value_plus_1,
};

// What a key press does, by its keycode alone. + is also taken from the = key (Shift and = on
// keyboards without a + key of its own) and the keypad's + and -.
key_action key_action_for(SDL_Keycode keycode);

// current_value after a step of +-1 or +-16, modulo 256; an exact 0 becomes 1 going up, 255 going down.
std::uint8_t value_after_step(std::uint8_t value, int step);

// preview_delay after a step, kept within 1..99.
std::int16_t delay_after_step(std::int16_t delay, int step);

struct cell_position {
    int column;
    int row;
};

// The cell under a mouse at window pixel (x, y), or nothing outside the picture area.
// The grid of cells starts at (21, 81), so column 0 and row 0 are one pixel wider.
std::optional<cell_position> cell_at_mouse(int x, int y);

enum class edit_action {
    none,
    undo,
    redo,
    fill_shape,   // a generator over the whole grid
    transform,    // a transform of the whole grid
    flood_fill,   // the region of equal value under the mouse
    more_help,    // the second help page
    c64_colours,  // the preview between blending and C64 colours
    c64_fade_table,  // the next built-in fade table of the C64 colours
    frame_view,      // any frame of the fade, held still
    cost_page,       // the fade's cycles on the C64, frame by frame
    frames_help,     // the help page of the frame view and the cost page
    write_program,   // the C64 program of the picture, the grid, the table and the tune
    forget_tune,     // the C64 program silent again
};

struct edit_key {
    edit_action action = edit_action::none;
    fade_shape shape = fade_shape::sweep_right;  // fill_shape
    bool reversed = false;                       // fill_shape, with Shift
    grid_transform transform{};                  // transform; a stretch's amount is left to the caller
};

// What a key press does among the editing keys: Ctrl+Z undo, Ctrl+Y and Ctrl+Shift+Z redo; the
// digits 1..9 (by keycode or by their place on the keyboard, the keypad's too) fill the grid with
// a shape, with Shift reversed; r reverse, x mirror-x, y mirror-y, t stretch, . and , shift by
// +1 and -1; f flood fill; F2 the second help page; c the C64 colour preview on or off, l its
// next fade table; v the frame view, k the cost page, F3 their help page; w writes the C64
// program, m forgets the dropped tune. Nothing
// for a key of the original table, and nothing for the keys other than undo and redo while Ctrl,
// Alt or the system key is held.
edit_key edit_key_for(const SDL_Keysym& key);
