#include "app/input_rules.h"

#include <algorithm>
#include <array>

key_action key_action_for(SDL_Keycode keycode)
{
    switch (keycode) {
    case SDLK_TAB:
        return key_action::toggle_values;
    case SDLK_RETURN:
        return key_action::preview_fade_out;
    case SDLK_ESCAPE:
        return key_action::confirm_exit;
    case SDLK_SPACE:
        return key_action::preview_fade_in;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return key_action::delay_minus_1;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return key_action::delay_plus_1;
    case SDLK_b:
        return key_action::open_background;
    case SDLK_g:
        return key_action::toggle_grid;
    case SDLK_o:
        return key_action::open_fadedata;
    case SDLK_p:
        return key_action::toggle_scale;
    case SDLK_s:
        return key_action::save_fadedata;
    case SDLK_DELETE:
        return key_action::clear_grid;
    case SDLK_F1:
        return key_action::show_help;
    case SDLK_RIGHT:
        return key_action::value_plus_16;
    case SDLK_LEFT:
        return key_action::value_minus_16;
    case SDLK_DOWN:
        return key_action::value_minus_1;
    case SDLK_UP:
        return key_action::value_plus_1;
    default:
        return key_action::none;
    }
}

std::uint8_t value_after_step(std::uint8_t value, int step)
{
    const auto stepped = static_cast<std::uint8_t>((value + step) & 0xFF);
    if (stepped != 0)
        return stepped;
    return step > 0 ? 1 : 255;
}

std::int16_t delay_after_step(std::int16_t delay, int step)
{
    return static_cast<std::int16_t>(std::clamp(delay + step, 1, 99));
}

std::optional<cell_position> cell_at_mouse(int x, int y)
{
    if (x < 20 || x >= 660 || y < 80 || y >= 480)
        return std::nullopt;
    // Integer division truncates toward zero, so x = 20 and y = 80 still give 0.
    return cell_position{(x - 21) / 16, (y - 81) / 16};
}

namespace {

constexpr std::array<fade_shape, 9> digit_shapes{
    fade_shape::sweep_right, fade_shape::sweep_down, fade_shape::diagonal,   // 1 2 3
    fade_shape::circle,      fade_shape::diamond,    fade_shape::box,        // 4 5 6
    fade_shape::dissolve,    fade_shape::brightness, fade_shape::spiral,     // 7 8 9
};

// The digit 1..9 of a key, or 0. Shift turns the digit row into signs on many layouts (and
// some layouts need Shift for the digits themselves), so the key's place counts as well.
int digit_of(const SDL_Keysym& key)
{
    if (key.sym >= SDLK_1 && key.sym <= SDLK_9)
        return static_cast<int>(key.sym - SDLK_1) + 1;
    if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9)
        return static_cast<int>(key.sym - SDLK_KP_1) + 1;
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return static_cast<int>(key.scancode - SDL_SCANCODE_1) + 1;
    if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9)
        return static_cast<int>(key.scancode - SDL_SCANCODE_KP_1) + 1;
    return 0;
}

edit_key transform_key(transform_kind kind, int amount = 0) { return {edit_action::transform, {}, false, {kind, amount}}; }

}  // namespace

edit_key edit_key_for(const SDL_Keysym& key)
{
    if (key_action_for(key.sym) != key_action::none)
        return {};
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    if (ctrl && key.sym == SDLK_z)
        return {shift ? edit_action::redo : edit_action::undo};
    if (ctrl && key.sym == SDLK_y)
        return {edit_action::redo};
    if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0)
        return {};
    if (const int digit = digit_of(key))
        return {edit_action::fill_shape, digit_shapes[static_cast<std::size_t>(digit - 1)], shift};
    switch (key.sym) {
    case SDLK_r:
        return transform_key(transform_kind::reverse);
    case SDLK_x:
        return transform_key(transform_kind::mirror_x);
    case SDLK_y:
        return transform_key(transform_kind::mirror_y);
    case SDLK_t:
        return transform_key(transform_kind::stretch);
    case SDLK_PERIOD:
        return transform_key(transform_kind::shift, 1);
    case SDLK_COMMA:
        return transform_key(transform_kind::shift, -1);
    case SDLK_f:
        return {edit_action::flood_fill};
    case SDLK_F2:
        return {edit_action::more_help};
    case SDLK_c:
        return {edit_action::c64_colours};
    case SDLK_l:
        return {edit_action::c64_fade_table};
    case SDLK_v:
        return {edit_action::frame_view};
    case SDLK_k:
        return {edit_action::cost_page};
    case SDLK_F3:
        return {edit_action::frames_help};
    case SDLK_w:
        return {edit_action::write_program};
    case SDLK_m:
        return {edit_action::forget_tune};
    default:
        return {};
    }
}
