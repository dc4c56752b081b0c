#include "app/main_loop.h"

#include "app/dialog_toolkit.h"
#include "app/drop.h"
#include "app/edit_actions.h"
#include "app/file_dialogs.h"
#include "app/history.h"
#include "app/input_rules.h"
#include "app/mouse_tools.h"
#include "app/program_key.h"
#include "app/recovery.h"
#include "editor/editor_state.h"
#include "editor/events.h"
#include "editor/fadedata.h"
#include "editor/given_tune.h"
#include "editor/video.h"
#include "core/preview_rules.h"
#include "draw/cell_markers.h"
#include "draw/help_screen.h"
#include "draw/main_screen.h"
#include "draw/screen_layout.h"
#include "draw/frames_help_page.h"
#include "draw/second_help_page.h"
#include "fade/c64_preview.h"
#include "fade/cost_page.h"
#include "fade/frame_view.h"
#include "fade/preview.h"

#include <string>

SDL_Event event_buffer;

namespace {

// Set by what may change the cost page's figures (the end of a stroke, a key, a drop); not at
// start-up, which keeps the editor's first memory as it was.
bool costs_ahead_wanted = false;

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

grid_cell cursor_cell() { return {editor_state.cursor_cell_x, editor_state.cursor_cell_y}; }

// The value and speed keys leave a tool drag running (the preview follows the value); every
// other key that does something ends it first.
bool key_ends_tool_drag(key_action action, const edit_key& edit)
{
    switch (action) {
    case key_action::value_plus_1:
    case key_action::value_plus_16:
    case key_action::value_minus_1:
    case key_action::value_minus_16:
    case key_action::delay_plus_1:
    case key_action::delay_minus_1:
        return false;
    case key_action::none:
        return edit.action != edit_action::none;
    default:
        return true;
    }
}

void handle_edit_key(const edit_key& edit)
{
    switch (edit.action) {
    case edit_action::undo:
    case edit_action::redo:
        // The stroke in progress becomes a step of its own and ends here, so that the held
        // button does not paint straight over what was just undone.
        editor_state.painting = false;
        editor_state.erasing = false;
        if (edit.action == edit_action::undo)
            history_undo();
        else
            history_redo();
        break;
    case edit_action::fill_shape:
        fill_with_shape(edit.shape, edit.reversed);
        break;
    case edit_action::transform:
        transform_grid(edit.transform);
        break;
    case edit_action::flood_fill:
        flood_fill_under_mouse();
        break;
    case edit_action::more_help:
        show_second_help();
        break;
    case edit_action::c64_colours:
        toggle_c64_preview();
        break;
    case edit_action::c64_fade_table:
        next_c64_fade_table();
        break;
    case edit_action::frame_view:
        open_frame_view();
        break;
    case edit_action::cost_page:
        open_cost_page();
        break;
    case edit_action::frames_help:
        show_frames_help();
        break;
    case edit_action::write_program:
        write_c64_program();
        break;
    case edit_action::forget_tune:
        forget_tune();
        break;
    case edit_action::none:
        break;
    }
}

void handle_key()
{
    const key_action action = key_action_for(event_buffer.key.keysym.sym);
    const edit_key edit = edit_key_for(event_buffer.key.keysym);
    if (tool_drag_active() && key_ends_tool_drag(action, edit)) {
        cancel_tool_drag();
        if (action == key_action::confirm_exit) {  // Escape during a drag cancels only the drag
            drain_events();
            return;
        }
    }
    switch (action) {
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
    case key_action::open_fadedata: {
        const fade_grid before = fadedata;
        open_fadedata_dialog();
        history_record(before);
        redraw_screen();
        break;
    }
    case key_action::toggle_scale:
        toggle_scale();
        break;
    case key_action::save_fadedata:
        save_fadedata_dialog();
        break;
    case key_action::clear_grid: {
        const fade_grid before = fadedata;
        clear_fadedata();
        history_record(before);
        redraw_screen();
        break;
    }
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
        handle_edit_key(edit);
        break;
    }
    drain_events();
}

void handle_mouse_motion()
{
    const grid_cell last_cell = cursor_cell();
    const bool was_in_image = editor_state.mouse_in_image;
    editor_state.mouse_in_image = false;
    if (const auto cell = cell_at_mouse(event_buffer.motion.x, event_buffer.motion.y)) {
        editor_state.cursor_cell_x = static_cast<std::int16_t>(cell->column);
        editor_state.cursor_cell_y = static_cast<std::int16_t>(cell->row);
        editor_state.mouse_in_image = true;
    }
    // A fast drag moves several cells between two motion events; the stroke takes the cells
    // between them too (only while the mouse stayed over the picture).
    if (was_in_image && editor_state.mouse_in_image && (editor_state.painting || editor_state.erasing))
        paint_stroke_between(last_cell, cursor_cell());
}

void handle_button_down()
{
    if (!editor_state.mouse_in_image || tool_drag_active())
        return;
    if (event_buffer.button.button == SDL_BUTTON_LEFT) {
        // Shift or Ctrl with the left button: a ramp or a rectangle instead of paint.
        if (!editor_state.erasing && start_tool_drag(SDL_GetModState(), cursor_cell()))
            return;
        editor_state.painting = true;
    } else if (event_buffer.button.button == SDL_BUTTON_RIGHT) {
        editor_state.erasing = true;
    }
    if (editor_state.painting || editor_state.erasing)
        history_open_step();
}

void handle_button_up()
{
    if (event_buffer.button.button == SDL_BUTTON_LEFT) {
        finish_tool_drag(cursor_cell());
        editor_state.painting = false;
    } else if (event_buffer.button.button == SDL_BUTTON_RIGHT) {
        editor_state.erasing = false;
    }
    if (!editor_state.painting && !editor_state.erasing)
        history_close_step();  // the stroke is one step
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
        else if (window_size_changed(event_buffer))  // shrinking uncovers nothing, so no exposure comes
            editor_state.screen_dirty = true;
        break;
    case SDL_KEYDOWN:
        // F11 keeps the events queued behind it: the window's change of size follows among them.
        if (event_buffer.key.keysym.sym == SDLK_F11) {
            if (!event_buffer.key.repeat)
                toggle_full_screen();
        } else {
            handle_key();
            costs_ahead_wanted = true;
        }
        break;
    case SDL_MOUSEMOTION:
        handle_mouse_motion();
        break;
    case SDL_MOUSEBUTTONDOWN:
        handle_button_down();
        break;
    case SDL_MOUSEBUTTONUP:
        handle_button_up();
        costs_ahead_wanted = true;
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        handle_drop_event(event_buffer);
        costs_ahead_wanted = true;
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
    // The preview of a tool drag follows the mouse and the value, and comes back after
    // anything that may have composed the screen anew.
    if (tool_drag_active())
        update_tool_drag(cursor_cell(), event_buffer.type != SDL_MOUSEMOTION);
}

// The paint and erase steps of one turn, for the cell last seen under the mouse.
void paint_and_erase() { paint_and_erase_cell(cursor_cell()); }

// After an edit, between strokes and with no event waiting, the cost page is worked out for what
// has changed (a few milliseconds; a comparison when nothing has), so that it opens at once.
void count_ahead_when_idle()
{
    if (!costs_ahead_wanted || editor_state.painting || editor_state.erasing || tool_drag_active() ||
        SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return;
    costs_ahead_wanted = false;
    count_fade_costs_ahead();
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
        count_ahead_when_idle();
        wait_for_event_keeping_recovery();
        handle_event();
    }
}

void confirm_exit()
{
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Aye."},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Hell, no!"},
    };
    std::string message = "Do you really have to leave so soon?";
    if (fadedata_has_unsaved_changes())
        message += "\nThe fade data has unsaved changes.";
    const SDL_MessageBoxData confirm_dialog{
        SDL_MESSAGEBOX_INFORMATION, nullptr, "confirm exit", message.c_str(), 2, buttons, nullptr};
    int chosen = -1;
    ask_question(confirm_dialog, chosen);
    if (chosen == 0)
        editor_state.quit_requested = true;
    else  // the box may have covered the window, and its exposure is dropped with the key's events
        editor_state.screen_dirty = true;
}
