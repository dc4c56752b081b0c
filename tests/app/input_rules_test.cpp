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

namespace {

SDL_Keysym keysym(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mod)
{
    SDL_Keysym key{};
    key.sym = sym;
    key.scancode = scancode;
    key.mod = mod;
    return key;
}

}  // namespace

TEST(input_rules, editing_keys)
{
    struct row {
        SDL_Keysym key;
        edit_action action;
    };
    const row rows[] = {
        {keysym(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL), edit_action::undo},
        {keysym(SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL | KMOD_NUM), edit_action::undo},
        {keysym(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT), edit_action::redo},
        {keysym(SDLK_y, SDL_SCANCODE_Y, KMOD_LCTRL), edit_action::redo},
        {keysym(SDLK_z, SDL_SCANCODE_Z, KMOD_NONE), edit_action::none},
        {keysym(SDLK_r, SDL_SCANCODE_R, KMOD_NONE), edit_action::transform},
        {keysym(SDLK_r, SDL_SCANCODE_R, KMOD_LCTRL), edit_action::none},
        {keysym(SDLK_r, SDL_SCANCODE_R, KMOD_LALT), edit_action::none},
        {keysym(SDLK_f, SDL_SCANCODE_F, KMOD_CAPS), edit_action::flood_fill},
        {keysym(SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE), edit_action::more_help},
        // The keys of the original table stay theirs, whatever the modifiers.
        {keysym(SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL), edit_action::none},
        {keysym(SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_LCTRL), edit_action::none},
        {keysym(SDLK_PLUS, SDL_SCANCODE_1, KMOD_NONE), edit_action::none},  // + on the 1 key (Czech)
        {keysym(SDLK_a, SDL_SCANCODE_A, KMOD_NONE), edit_action::none},
        {keysym(SDLK_c, SDL_SCANCODE_C, KMOD_NONE), edit_action::c64_colours},
        {keysym(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), edit_action::none},
        {keysym(SDLK_l, SDL_SCANCODE_L, KMOD_NONE), edit_action::c64_fade_table},
        {keysym(SDLK_l, SDL_SCANCODE_L, KMOD_LCTRL), edit_action::none},
        {keysym(SDLK_v, SDL_SCANCODE_V, KMOD_NONE), edit_action::frame_view},
        {keysym(SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL), edit_action::none},
        {keysym(SDLK_k, SDL_SCANCODE_K, KMOD_NONE), edit_action::cost_page},
        {keysym(SDLK_k, SDL_SCANCODE_K, KMOD_LALT), edit_action::none},
        {keysym(SDLK_F3, SDL_SCANCODE_F3, KMOD_NONE), edit_action::frames_help},
        {keysym(SDLK_w, SDL_SCANCODE_W, KMOD_NONE), edit_action::write_program},
        {keysym(SDLK_w, SDL_SCANCODE_W, KMOD_LSHIFT), edit_action::write_program},
        {keysym(SDLK_w, SDL_SCANCODE_W, KMOD_LCTRL), edit_action::none},
        {keysym(SDLK_m, SDL_SCANCODE_M, KMOD_NONE), edit_action::forget_tune},
        {keysym(SDLK_m, SDL_SCANCODE_M, KMOD_LALT), edit_action::none},
    };
    for (const row& r : rows)
        EXPECT_EQ(edit_key_for(r.key).action, r.action) << SDL_GetKeyName(r.key.sym) << " mod " << r.key.mod;

    struct transform_row {
        SDL_Keycode sym;
        transform_kind kind;
        int amount;
    };
    for (const transform_row& t : {transform_row{SDLK_r, transform_kind::reverse, 0},
                                   transform_row{SDLK_x, transform_kind::mirror_x, 0},
                                   transform_row{SDLK_y, transform_kind::mirror_y, 0},
                                   transform_row{SDLK_t, transform_kind::stretch, 0},
                                   transform_row{SDLK_PERIOD, transform_kind::shift, 1},
                                   transform_row{SDLK_COMMA, transform_kind::shift, -1}}) {
        const edit_key key = edit_key_for(keysym(t.sym, SDL_SCANCODE_UNKNOWN, KMOD_NONE));
        EXPECT_EQ(key.action, edit_action::transform) << SDL_GetKeyName(t.sym);
        EXPECT_EQ(key.transform.kind, t.kind) << SDL_GetKeyName(t.sym);
        EXPECT_EQ(key.transform.amount, t.amount) << SDL_GetKeyName(t.sym);
    }
}

TEST(input_rules, digits_fill_shapes_and_shift_reverses_them)
{
    const fade_shape shapes[] = {fade_shape::sweep_right, fade_shape::sweep_down, fade_shape::diagonal,
                                 fade_shape::circle,      fade_shape::diamond,    fade_shape::box,
                                 fade_shape::dissolve,    fade_shape::brightness, fade_shape::spiral};
    for (int digit = 1; digit <= 9; ++digit) {
        const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + digit - 1);
        const SDL_Keycode sym = SDLK_1 + digit - 1;
        // By keycode; by the key's place when the layout gives a sign there (AZERTY: & for 1);
        // on the keypad.
        for (const SDL_Keysym& key :
             {keysym(sym, scancode, KMOD_NONE), keysym(SDLK_AMPERSAND, scancode, KMOD_NONE),
              keysym(SDLK_KP_1 + digit - 1, static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + digit - 1), KMOD_NUM)}) {
            const edit_key plain = edit_key_for(key);
            EXPECT_EQ(plain.action, edit_action::fill_shape) << digit;
            EXPECT_EQ(plain.shape, shapes[digit - 1]) << digit;
            EXPECT_FALSE(plain.reversed) << digit;
        }
        SDL_Keysym shifted = keysym(sym, scancode, KMOD_LSHIFT);
        EXPECT_EQ(edit_key_for(shifted).shape, shapes[digit - 1]);
        EXPECT_TRUE(edit_key_for(shifted).reversed) << digit;
        shifted.mod = KMOD_RSHIFT;
        EXPECT_TRUE(edit_key_for(shifted).reversed) << digit;
        // Shift with the place of the digit, whatever sign the layout puts there.
        EXPECT_TRUE(edit_key_for(keysym(SDLK_EXCLAIM, scancode, KMOD_LSHIFT)).reversed) << digit;
        EXPECT_EQ(edit_key_for(keysym(sym, scancode, KMOD_LCTRL)).action, edit_action::none) << digit;
    }
    EXPECT_EQ(edit_key_for(keysym(SDLK_0, SDL_SCANCODE_0, KMOD_NONE)).action, edit_action::none);
}
