#include "app/input_rules.h"

#include <gtest/gtest.h>

TEST(input_rules, value_steps_wrap_and_never_leave_zero)
{
    struct row {
        int value;
        int step;
        int result;
    };
    for (const row& r : {row{255, 1, 1}, row{1, -1, 255}, row{240, 16, 1}, row{250, 16, 10}, row{16, -16, 255},
                         row{5, -16, 245}, row{1, 1, 2}, row{100, -1, 99}, row{17, -16, 1}}) {
        EXPECT_EQ(value_after_step(static_cast<std::uint8_t>(r.value), r.step), r.result)
            << r.value << " step " << r.step;
    }
}

TEST(input_rules, delay_steps_stay_within_1_to_99)
{
    EXPECT_EQ(delay_after_step(99, 1), 99);
    EXPECT_EQ(delay_after_step(98, 1), 99);
    EXPECT_EQ(delay_after_step(1, -1), 1);
    EXPECT_EQ(delay_after_step(40, -1), 39);
}

TEST(input_rules, mouse_to_cell_mapping)
{
    struct row {
        int x, y;
        bool inside;
        int column, row_;
    };
    const row rows[] = {
        {20, 80, true, 0, 0},   {36, 96, true, 0, 0},    {37, 97, true, 1, 1},   {659, 479, true, 39, 24},
        {645, 465, true, 39, 24}, {644, 464, true, 38, 23}, {19, 200, false, 0, 0}, {660, 200, false, 0, 0},
        {100, 79, false, 0, 0}, {100, 480, false, 0, 0},
    };
    for (const row& r : rows) {
        const auto cell = cell_at_mouse(r.x, r.y);
        ASSERT_EQ(cell.has_value(), r.inside) << r.x << "," << r.y;
        if (cell) {
            EXPECT_EQ(cell->column, r.column) << r.x;
            EXPECT_EQ(cell->row, r.row_) << r.y;
        }
    }
}

TEST(input_rules, key_table)
{
    struct row {
        SDL_Keycode key;
        key_action action;
    };
    const row rows[] = {
        {SDLK_TAB, key_action::toggle_values},      {SDLK_RETURN, key_action::preview_fade_out},
        {SDLK_ESCAPE, key_action::confirm_exit},    {SDLK_SPACE, key_action::preview_fade_in},
        {SDLK_PLUS, key_action::delay_minus_1},     {SDLK_EQUALS, key_action::delay_minus_1},
        {SDLK_KP_PLUS, key_action::delay_minus_1},  {SDLK_MINUS, key_action::delay_plus_1},
        {SDLK_KP_MINUS, key_action::delay_plus_1},  {SDLK_b, key_action::open_background},
        {SDLK_g, key_action::toggle_grid},          {SDLK_o, key_action::open_fadedata},
        {SDLK_p, key_action::toggle_scale},         {SDLK_s, key_action::save_fadedata},
        {SDLK_DELETE, key_action::clear_grid},      {SDLK_F1, key_action::show_help},
        {SDLK_RIGHT, key_action::value_plus_16},    {SDLK_LEFT, key_action::value_minus_16},
        {SDLK_DOWN, key_action::value_minus_1},     {SDLK_UP, key_action::value_plus_1},
        {SDLK_a, key_action::none},                 {SDLK_KP_ENTER, key_action::none},
        {SDLK_BACKSPACE, key_action::none},         {SDLK_LSHIFT, key_action::none},
    };
    for (const row& r : rows)
        EXPECT_EQ(key_action_for(r.key), r.action) << r.key;
}
