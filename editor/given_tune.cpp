#include "editor/given_tune.h"

#include "base/console.h"
#include "base/tune_file.h"
#include "c64/program/memory_plan.h"
#include "c64/program/show_rate.h"
#include "c64/tune/psid.h"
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
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "..." + std::string&&.
    std::string text = "\"";
    text += psid_text(tune.name);
    text += '"';
    if (!tune.author.empty())
        text += " by " + psid_text(tune.author);
    text += ", song " + std::to_string(given.check.song) + " of " + std::to_string(tune.songs) + ", at " +
            hex_address(tune.load) + "-" + hex_address(tune.end - 1) + "; measured over " +
            with_commas(footprint.play_calls) + " play calls: init " + with_commas(footprint.init_cycles) +
            " cycles, worst play call " + with_commas(footprint.worst_play_cycles) + " cycles (call " +
            with_commas(footprint.worst_play_call) + "); zero page written: " +
            zero_page_text(footprint.zero_page_written) + "; RAM written outside its file: ";
    std::string extra;
    for (const memory_range& r : footprint.extra_ram)
        extra += (extra.empty() ? "" : ", ") + hex_address(r.start) + "-" + hex_address(r.end - 1);
    text += extra.empty() ? "none" : extra;
    if (given.check.rate.by_cia)
        text += "; rate: " + tune_rate_text(given.check.rate);
    return text + ".";
}

long tune_cycles_in_a_frame(const show_tune_check& check)
{
    const long worst = check.footprint.worst_play_cycles;
    if (!check.rate.by_cia)
        return worst;
    // One fade frame a PAL video frame (20 ms): every call that can fall in it, and the rate code.
    return show_frame_budget(20, worst, 0, check.rate).needed;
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
            editor_state.tune_worst_play_cycles = tune_cycles_in_a_frame(given.check);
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
