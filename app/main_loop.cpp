#include "app/main_loop.h"

#include "base/events.h"

#include "base/editor_state.h"
#include "app/file_dialogs.h"
#include "app/input_rules.h"
#include "draw/cell_markers.h"
#include "draw/help_screen.h"
#include "draw/main_screen.h"
#include "draw/screen_layout.h"
#include "base/fadedata.h"
#include "fade/preview.h"
#include "core/preview_rules.h"

SDL_Event event_buffer;

namespace {

void value_step(int step)
{
    editor_state.current_value = value_after_step(editor_state.current_value, step);
    draw_value_field();
    editor_state.screen_dirty = true;
}

void delay_step(int step)
{
    editor_state.preview_delay = delay_after_step(editor_state.preview_delay, step);
    draw_speed_field(editor_state.preview_delay);
    editor_state.screen_dirty = true;
}

void value_plus_1() { value_step(1); }
void value_plus_16() { value_step(16); }
void value_minus_1() { value_step(-1); }
void value_minus_16() { value_step(-16); }
void delay_plus_1() { delay_step(1); }
void delay_minus_1() { delay_step(-1); }

void toggle_grid()
{
    editor_state.grid_visible = !editor_state.grid_visible;
    redraw_screen();
}

void toggle_values()
{
    editor_state.values_visible = !editor_state.values_visible;
    redraw_screen();
}

void toggle_scale()
{
    if (editor_state.preview_scale == 1)
        editor_state.preview_scale = 2;
    else if (editor_state.preview_scale == 2)
        editor_state.preview_scale = 1;
    redraw_screen();
}

void handle_key()
{
    switch (key_action_for(event_buffer.key.keysym.sym)) {
    case key_action::toggle_values:
        toggle_values();
        break;
    case key_action::preview_fade_out:
        preview_fade(fade_out);
        break;
    case key_action::confirm_exit:
        confirm_exit();
        break;
    case key_action::preview_fade_in:
        preview_fade(fade_in);
        break;
    case key_action::delay_minus_1:
        delay_minus_1();
        break;
    case key_action::delay_plus_1:
        delay_plus_1();
        break;
    case key_action::open_background:
        open_background_dialog();
        redraw_screen();
        break;
    case key_action::toggle_grid:
        toggle_grid();
        break;
    case key_action::open_fadedata:
        open_fadedata_dialog();
        redraw_screen();
        break;
    case key_action::toggle_scale:
        toggle_scale();
        break;
    case key_action::save_fadedata:
        save_fadedata_dialog();
        break;
    case key_action::clear_grid:
        clear_fadedata();
        redraw_screen();
        break;
    case key_action::show_help:
        show_help();
        break;
    case key_action::value_plus_16:
        value_plus_16();
        break;
    case key_action::value_minus_16:
        value_minus_16();
        break;
    case key_action::value_minus_1:
        value_minus_1();
        break;
    case key_action::value_plus_1:
        value_plus_1();
        break;
    case key_action::none:
        break;
    }
    drain_events();
}

void handle_mouse_motion()
{
    editor_state.mouse_in_image = false;
    if (const auto cell = cell_at_mouse(event_buffer.motion.x, event_buffer.motion.y)) {
        editor_state.cursor_cell_x = static_cast<std::int16_t>(cell->column);
        editor_state.cursor_cell_y = static_cast<std::int16_t>(cell->row);
        editor_state.mouse_in_image = true;
    }
}

void handle_button_down()
{
    if (!editor_state.mouse_in_image)
        return;
    if (event_buffer.button.button == SDL_BUTTON_LEFT)
        editor_state.painting = true;
    else if (event_buffer.button.button == SDL_BUTTON_RIGHT)
        editor_state.erasing = true;
}

void handle_button_up()
{
    if (event_buffer.button.button == SDL_BUTTON_LEFT)
        editor_state.painting = false;
    else if (event_buffer.button.button == SDL_BUTTON_RIGHT)
        editor_state.erasing = false;
}

void handle_event()
{
    if (!SDL_PollEvent(&event_buffer))
        return;
    switch (event_buffer.type) {
    case SDL_QUIT:
        confirm_exit();
        break;
    case SDL_WINDOWEVENT:
        if (event_buffer.window.event == SDL_WINDOWEVENT_EXPOSED)
            redraw_screen();
        break;
    case SDL_KEYDOWN:
        handle_key();
        break;
    case SDL_MOUSEMOTION:
        handle_mouse_motion();
        break;
    case SDL_MOUSEBUTTONDOWN:
        handle_button_down();
        break;
    case SDL_MOUSEBUTTONUP:
        handle_button_up();
        break;
    case SDL_MOUSEWHEEL:
        if (event_buffer.wheel.y > 0)
            value_plus_1();
        else
            value_minus_1();
        break;
    default:
        break;
    }
}

// The paint and erase steps of one turn, for the cell last seen under the mouse.
void paint_and_erase()
{
    const int x = cell_size_on_screen * editor_state.cursor_cell_x;
    const int y = cell_size_on_screen * editor_state.cursor_cell_y;
    const int cell = fade_cell_index(editor_state.cursor_cell_x, editor_state.cursor_cell_y);
    if (editor_state.painting) {
        draw_cell_marker(x, y, editor_state.current_value);
        fadedata[cell] = editor_state.current_value;
        editor_state.screen_dirty = true;
    }
    if (editor_state.erasing) {
        erase_cell_marker(x, y);
        fadedata[cell] = 0;
        editor_state.screen_dirty = true;
    }
}

}  // namespace

void run_main_loop()
{
    while (!editor_state.quit_requested) {
        paint_and_erase();
        if (editor_state.screen_dirty) {
            present_screen();
            editor_state.screen_dirty = false;
        }
        SDL_WaitEvent(nullptr);
        handle_event();
    }
}

void confirm_exit()
{
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Aye."},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Hell, no!"},
    };
    const SDL_MessageBoxData confirm_dialog{
        SDL_MESSAGEBOX_INFORMATION, nullptr, "confirm exit", "Do you really have to leave so soon?", 2, buttons,
        nullptr};
    int chosen = -1;
    SDL_ShowMessageBox(&confirm_dialog, &chosen);
    if (chosen == 0)
        editor_state.quit_requested = true;
    else  // the box may have covered the window, and its exposure is dropped with the key's events
        editor_state.screen_dirty = true;
}
