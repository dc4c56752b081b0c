#include "app/program_key.h"

#include "app/dialog_toolkit.h"
#include "app/file_dialogs.h"
#include "base/console.h"
#include "base/file_io.h"
#include "c64/program/show_file.h"
#include "core/number_text.h"
#include "core/program_name.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/fatal.h"
#include "editor/given_tune.h"
#include "picture/c64_background.h"

#include <string>

namespace {

void refuse(const std::string& reason)
{
    report_error("ERROR: Cannot write the C64 program. (" + reason + ")");
    // The box may have covered the window, and its exposure is dropped with the key's events.
    editor_state.screen_dirty = true;
}

// The tune's line below the map: what a step and the tune's play calls need in a step's frames.
std::string budget_text(const show_budget& budget, long worst_play_cycles)
{
    return "tune: " + std::to_string(budget.frames_per_step) + " x " +
           with_commas(worst_play_cycles) + " worst play + worst fade step = " +
           with_commas(budget.needed) + " of the " + with_commas(budget.available) + " cycles of " +
           std::to_string(budget.frames_per_step) + " frame" + (budget.frames_per_step == 1 ? "" : "s") + ": " +
           (budget.needed <= budget.available ? "fits" : "does not fit");
}

}  // namespace

void write_c64_program()
{
    if (c64_background.kind == picture_kind::other) {
        std::string reason = "it needs a C64 picture as the background: Koala, Advanced Art Studio, or an image "
                             "that obeys the C64's rules";
        if (!c64_background.reason.empty())
            reason += "; this one is not: " + c64_background.reason;
        refuse(reason);
        return;
    }
    show_request request;
    request.delay_ms = editor_state.preview_delay;
    request.fade.paths = c64_fade_table_paths();
    if (editor_tune) {
        request.tune = &editor_tune->tune;
        request.tune_check = &editor_tune->check;
    }
    show_file file;
    std::string reason;
    if (!build_show_file(c64_background.kind, c64_background.picture, fadedata, request, file, reason)) {
        refuse(editor_tune ? editor_tune->file_name + ": " + reason : reason);
        return;
    }
    std::string path;
    if (editor_state.fadedata_filename.empty()) {
        if (!choose_program_file(path))
            return;
    } else {
        path = program_file_for(editor_state.fadedata_filename);
    }
    console_piece("Writing C64 program \"" + path + "\"...");
    if (!replace_file_contents(path, file.program.prg, reason)) {
        console_line("");
        report_error("ERROR: Cannot write C64 program \"" + path + "\". (" + reason + ")");
        editor_state.screen_dirty = true;
        return;
    }
    console_line("done.");
    dialog_toolkit_file_written();
    console_line("  memory: " + show_map_summary(file.program));
    if (editor_tune)
        console_line("  " + budget_text(file.budget, editor_tune->check.footprint.worst_play_cycles));
    for (const std::string& warning : {file.tune_warning, file.heavy_warning})
        if (!warning.empty())
            console_line("WARNING: " + warning);
}
