#include "app/recovery.h"

#include "app/dialog_toolkit.h"
#include "app/history.h"
#include "app/recovery_store.h"
#include "base/console.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/fatal.h"
#include "base/file_io.h"
#include "draw/main_screen.h"
#include "picture/background.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <unistd.h>

namespace {

constexpr Uint64 write_delay_ms = 1000;  // a change reaches the copy within this time
constexpr Uint64 retry_delay_ms = 5000;  // after a failed write

recovery_slot slot;  // no copy_path: no copies in this run
std::optional<recovery_record> written;  // what this editor's copy on disk holds
std::optional<Uint64> write_due;         // when the pending write is due (SDL ticks)
bool write_failure_told = false;

std::string system_reason() { return std::strerror(errno); }

std::string in_quotes(const std::string& name) { return "\"" + name + "\""; }

// Asks whether to restore the copy: 0 yes, 1 no, -1 no answer.
int ask_restore(const recovery_record& record)
{
    auto name_or_none = [](const std::string& name) { return name.empty() ? std::string("(none)") : in_quotes(name); };
    const std::string message = "Dusklet ended before its fade data was saved, and kept a copy of it.\n\n"
                                "fade data: " + name_or_none(record.fadedata_filename) + "\n"
                                "picture: " + name_or_none(record.background_filename) + "\n\n"
                                "Restore it? (No deletes the copy.)";
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "No"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "restore fade data", message.c_str(), 2,
                                 buttons, nullptr};
    int chosen = -1;
    if (ask_question(box, chosen) != 0)
        return -1;
    return chosen;
}

void restore(const recovery_record& record)
{
    const fade_grid before = fadedata;
    fadedata = record.grid;
    mark_fadedata_unsaved();
    history_record(before);
    editor_state.fadedata_filename = record.fadedata_filename;
    const std::string& picture = record.background_filename;
    if (!picture.empty()) {
        std::string error;
        if (!file_exists(picture))
            console_line("The picture " + in_quotes(picture) + " is no longer there; the background stays as it is.");
        else if (!load_background(picture, error))
            report_error(error);
    }
    console_line("Restored the fade data from the recovery copy " + in_quotes(slot.copy_path) + ".");
    written = record;
    redraw_screen();
}

void offer_copy()
{
    recovery_record record;
    std::string reason;
    if (!read_recovery_copy(slot.copy_path, record, reason)) {
        std::string rename_reason;
        const std::string aside = set_aside(slot.copy_path, "broken", rename_reason);
        if (!aside.empty()) {
            report_error("ERROR: Cannot use recovery copy " + in_quotes(slot.copy_path) + ", set aside as " +
                         in_quotes(aside) + ". (" + reason + ")");
        } else {
            report_error("ERROR: Cannot use recovery copy " + in_quotes(slot.copy_path) + " nor set it aside. (" +
                         reason + "; " + rename_reason + ")");
            slot.copy_path.clear();  // this run keeps no copies rather than write over it
        }
        return;
    }
    switch (ask_restore(record)) {
    case 0:
        restore(record);
        break;
    case 1:
        if (unlink(slot.copy_path.c_str()) == 0)
            console_line("Deleted the recovery copy " + in_quotes(slot.copy_path) + ".");
        else
            console_line("ERROR: Cannot delete the recovery copy " + in_quotes(slot.copy_path) + ". (" +
                         system_reason() + ")");
        break;
    default: {
        // Nobody answered: keep the copy under another name, out of this run's way.
        std::string rename_reason;
        const std::string aside = set_aside(slot.copy_path, "unanswered", rename_reason);
        if (!aside.empty())
            console_line("Kept the recovery copy as " + in_quotes(aside) + ".");
        else
            slot.copy_path.clear();
        break;
    }
    }
}

void remove_copy()
{
    if (written && unlink(slot.copy_path.c_str()) != 0 && errno != ENOENT)
        console_line("ERROR: Cannot remove the recovery copy " + in_quotes(slot.copy_path) + ". (" + system_reason() +
                     ")");
    written.reset();
}

// One turn of the main loop: brings the copy up to date when it is due.
void keep_copy()
{
    if (slot.copy_path.empty())
        return;
    if (!fadedata_has_unsaved_changes()) {
        write_due.reset();
        remove_copy();
        return;
    }
    const recovery_record now{fadedata, editor_state.background_filename, editor_state.fadedata_filename};
    if (written && *written == now) {
        write_due.reset();
        return;
    }
    const Uint64 ticks = SDL_GetTicks64();
    if (!write_due)
        write_due = ticks + write_delay_ms;
    if (ticks < *write_due)
        return;
    std::string reason;
    if (write_recovery_copy(slot.copy_path, now, reason)) {
        written = now;
        write_due.reset();
        write_failure_told = false;
    } else {
        write_due = ticks + retry_delay_ms;
        if (!write_failure_told)
            console_line("ERROR: Cannot write the recovery copy " + in_quotes(slot.copy_path) + ". (" + reason + ")");
        write_failure_told = true;
    }
}

}  // namespace

void start_recovery()
{
    std::string reason;
    const std::string folder = make_state_folder(reason);
    if (folder.empty()) {
        console_line("ERROR: Cannot keep recovery copies. (" + reason + ")");
        return;
    }
    slot = take_recovery_slot(folder);
    if (slot.lock_fd < 0) {
        console_line("ERROR: Cannot keep recovery copies in " + in_quotes(folder) + ". (every slot is taken)");
        return;
    }
    if (something_at(slot.copy_path))
        offer_copy();
}

void wait_for_event_keeping_recovery()
{
    while (true) {
        keep_copy();
        if (!write_due) {
            SDL_WaitEvent(nullptr);
            return;
        }
        const Uint64 ticks = SDL_GetTicks64();
        const int wait = *write_due > ticks ? static_cast<int>(*write_due - ticks) : 0;
        if (SDL_WaitEventTimeout(nullptr, wait))
            return;
    }
}

void end_recovery()
{
    if (!slot.copy_path.empty())
        remove_copy();
    release_recovery_slot(slot);
    write_due.reset();
}
