#include "editor/given_tune.h"

#include "base/console.h"
#include "base/tune_file.h"
#include "c64/program/memory_plan.h"
#include "core/number_text.h"
#include "editor/editor_state.h"

std::optional<given_tune> editor_tune;

std::string given_tune_refusal(const psid_tune& tune, const show_tune_check& check)
{
    if (!check.error.empty())
        return check.error;
    return show_tune_clash(tune);
}

std::string given_tune_text(const given_tune& given)
{
    const psid_tune& tune = given.tune;
    const tune_footprint& footprint = given.check.footprint;
    std::string text = "\"" + tune.name + "\"";
    if (!tune.author.empty())
        text += " by " + tune.author;
    text += ", song " + std::to_string(given.check.song) + " of " + std::to_string(tune.songs) + ", at " +
            hex_address(tune.load) + "-" + hex_address(tune.end - 1) + "; measured over " +
            with_commas(footprint.play_calls) + " play calls: init " + with_commas(footprint.init_cycles) +
            " cycles, worst play call " + with_commas(footprint.worst_play_cycles) + " cycles (call " +
            with_commas(footprint.worst_play_call) + "); zero page written: " +
            zero_page_text(footprint.zero_page_written) + "; RAM written outside its file: ";
    std::string extra;
    for (const memory_range& r : footprint.extra_ram)
        extra += (extra.empty() ? "" : ", ") + hex_address(r.start) + "-" + hex_address(r.end - 1);
    return text + (extra.empty() ? "none" : extra) + ".";
}

bool take_tune_file(const std::string& file_name, std::string& error_message)
{
    console_piece("Loading tune file \"" + file_name + "\"...");
    given_tune given{file_name, {}, {}};
    std::string reason;
    if (read_tune_file(file_name, given.tune, reason)) {
        given.check = check_show_tune(given.tune, 0, std::nullopt);
        reason = given_tune_refusal(given.tune, given.check);
        if (reason.empty()) {
            console_line("done. " + given_tune_text(given));
            editor_state.tune_worst_play_cycles = given.check.footprint.worst_play_cycles;
            editor_tune = std::move(given);
            return true;
        }
    }
    console_line("");
    error_message = "ERROR: Cannot use tune \"" + file_name + "\". (" + reason + ")";
    return false;
}

void forget_tune()
{
    if (!editor_tune)
        return;
    console_line("Forgetting tune \"" + editor_tune->file_name + "\": the C64 program is silent again.");
    editor_tune.reset();
    editor_state.tune_worst_play_cycles = 0;
}
