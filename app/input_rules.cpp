#include "app/input_rules.h"

#include <algorithm>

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
