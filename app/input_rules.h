// The rules of the editor's input as pure functions: which key does what,
// the value and delay steps, and which cell lies under the mouse.
#pragma once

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
