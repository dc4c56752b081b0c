#include "app/file_dialogs.h"

#include "app/dialog_filter.h"
#include "app/dialog_toolkit.h"
#include "app/main_loop.h"
#include "editor/editor_state.h"
#include "editor/events.h"
#include "editor/fadedata.h"
#include "editor/fatal.h"
#include "editor/video.h"
#include "draw/main_screen.h"
#include "picture/background.h"

#include <string>

namespace {

// Runs one dialog that starts from the file in chosen; true with the chosen path when the user
// confirmed a file.
bool choose_file(file_dialog_kind kind, std::string_view filter, std::string& chosen)
{
    std::string reason;
    const file_dialog_outcome outcome = run_file_dialog(kind, filter, chosen, reason);
    if (outcome == file_dialog_outcome::unavailable)
        report_error("ERROR: Cannot open a file dialog. (" + reason + ")");
    return outcome == file_dialog_outcome::confirmed;
}

// After a dialog: let it close, forget what the window received meanwhile, bring the window back.
// The dialog may have covered the window, and the exposure that would repaint it was among the
// events dropped, so the unchanged screen is shown again.
void finish_dialog()
{
    dialog_toolkit_process_pending();
    drain_events();
    SDL_RaiseWindow(main_window);
    present_screen();
}

// Runs action with the chosen name stored in field; a failure puts the old name back and reports.
template <typename action_type>
void act_on_chosen_name(std::string& field, const std::string& chosen, action_type action)
{
    const std::string previous = field;
    field = chosen;
    std::string error;
    if (!action(chosen, error)) {
        field = previous;
        report_error(error);
    }
}

}  // namespace

void open_background_dialog()
{
    std::string chosen = editor_state.background_filename;
    if (choose_file(file_dialog_kind::open_file, picture_dialog_filter, chosen)) {
        std::string error;
        if (!load_background(chosen, error))
            report_error(error);
    }
    finish_dialog();
}

void open_fadedata_dialog()
{
    std::string chosen = editor_state.fadedata_filename;
    if (choose_file(file_dialog_kind::open_file, fadedata_filter, chosen))
        act_on_chosen_name(editor_state.fadedata_filename, chosen, load_fadedata);
    finish_dialog();
}

void save_fadedata_dialog()
{
    std::string chosen = editor_state.fadedata_filename;
    if (choose_file(file_dialog_kind::save_file, fadedata_filter, chosen))
        act_on_chosen_name(editor_state.fadedata_filename, chosen, save_fadedata);
    finish_dialog();
}

bool choose_program_file(std::string& chosen)
{
    const bool confirmed = choose_file(file_dialog_kind::save_file, program_filter, chosen);
    finish_dialog();
    return confirmed;
}
