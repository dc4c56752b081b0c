// The checks run in the order the program has always given its reasons in:
// the song, its timing, the measurement, then the zero page; the first
// refusal is the one said.  A tune that cannot lie where it loads is not
// measured here: the memory plan refuses it, with the map of what was placed.
#include "c64/program/show_tune.h"

#include "c64/player/fade_player.h"
#include "c64/program/fade_program.h"
#include "c64/program/memory_plan.h"
#include "core/number_text.h"

#include "c64_show.h"

#include <algorithm>
#include <array>

namespace {

// The first byte of the players' zero page from start that the tune touches, or -1.
int first_touched(const tune_footprint& footprint, int start)
{
    for (int address = start; address < start + player_zero_page_size; ++address)
        if (footprint_touches_zero_page(footprint, address))
            return address;
    return -1;
}

// The players' zero page as "$f0-$f4".
std::string player_zero_page_text(int start)
{
    std::string text = "$";
    text += hex_address(start).substr(3);
    text += "-$";
    text += hex_address(start + player_zero_page_size - 1).substr(3);
    return text;
}

std::string show_budget_warning(const show_budget& budget, int delay_ms)
{
    if (budget.needed <= budget.available)
        return "";
    return "the worst play call and the worst fade step need " + with_commas(budget.needed) + " cycles, more than the " +
           with_commas(budget.available) + " of " + std::to_string(budget.frames_per_step) + " frame" +
           (budget.frames_per_step == 1 ? "" : "s") + " a step has at --delay " + std::to_string(delay_ms) +
           ": the fade will slow down there (the tune keeps its pace)";
}

std::string show_tune_map_text(const tune_footprint& footprint, const tune_rate& rate, int zero_page,
                               const show_budget& budget, int delay_ms)
{
    std::string extra;
    for (const memory_range& r : footprint.extra_ram)
        extra += (extra.empty() ? "" : ", ") + hex_address(r.start) + "-" + hex_address(r.end - 1);
    std::array<bool, 256> touched{};
    for (std::size_t i = 0; i < touched.size(); ++i)
        touched[i] = footprint.zero_page_written[i] || footprint.zero_page_read[i];
    std::string text = "tune, measured over " + with_commas(footprint.play_calls) + " play calls:\n";
    text += "  zero page written: " + zero_page_text(footprint.zero_page_written) + "\n";
    text += "  zero page read or written: " + zero_page_text(touched) + "\n";
    text += "  RAM written outside its file: " + (extra.empty() ? std::string("none") : extra) + "\n";
    text += "  init: " + with_commas(footprint.init_cycles) + " cycles; worst play call: " +
            with_commas(footprint.worst_play_cycles) + " cycles (call " + with_commas(footprint.worst_play_call) + ")\n";
    text += "  rate: " + tune_rate_text(rate) + "\n";
    text += "fade players' zero page: " + player_zero_page_text(zero_page) + "\n";
    const long worst_step = budget.needed - budget.calls * footprint.worst_play_cycles - budget.rate_cycles;
    const std::string rate_code =
        rate.by_cia ? " + " + with_commas(budget.rate_cycles) + " rate code" : std::string();
    text += "frame budget: a fade step has " + std::to_string(budget.frames_per_step) + " frame" +
            (budget.frames_per_step == 1 ? "" : "s") + " at --delay " + std::to_string(delay_ms) + " (" +
            with_commas(budget.available) + " cycles, " + with_commas(show_frame_cycles) +
            " a frame beside the bad lines); " + with_commas(budget.calls) + " x " +
            with_commas(footprint.worst_play_cycles) + " worst play" + rate_code + " + " + with_commas(worst_step) +
            " worst fade step = " + with_commas(budget.needed) + " cycles: " +
            (budget.needed <= budget.available ? "fits" : "does not fit") + "\n";
    return text;
}

// The BASIC line ($0801 up to the start at $080d) has done its work once SYS 2061 has run: a
// tune's init may write there.
void leave_out_basic_line(tune_footprint& footprint)
{
    std::vector<memory_range> kept;
    for (const memory_range& r : footprint.extra_ram) {
        if (r.end <= c64_show::load_address || r.start >= c64_show::start) {
            kept.push_back(r);
            continue;
        }
        if (r.start < c64_show::load_address)
            kept.push_back({r.start, c64_show::load_address, r.what});
        if (r.end > c64_show::start)
            kept.push_back({c64_show::start, r.end, r.what});
    }
    footprint.extra_ram = std::move(kept);
}

}  // namespace

int choose_player_zero_page(const tune_footprint& footprint)
{
    if (first_touched(footprint, show_zero_page) < 0)
        return show_zero_page;
    for (int start = player_max_zero_page; start >= player_min_zero_page; --start)
        if (first_touched(footprint, start) < 0)
            return start;
    return -1;
}

show_budget show_frame_budget(int delay_ms, long worst_play_cycles, long worst_step_cycles)
{
    return show_frame_budget(delay_ms, worst_play_cycles, worst_step_cycles, tune_rate{});
}

show_budget show_frame_budget(int delay_ms, long worst_play_cycles, long worst_step_cycles, const tune_rate& rate)
{
    show_budget budget;
    budget.frames_per_step = video_frames_per_fade_frame(delay_ms);
    budget.calls = tune_rate_most_calls(rate, budget.frames_per_step);
    budget.rate_cycles = rate.by_cia ? budget.frames_per_step * rate.slots[0].count * rate_slot_cycles : 0;
    budget.needed = budget.calls * worst_play_cycles + budget.rate_cycles + worst_step_cycles;
    budget.available = budget.frames_per_step * show_frame_cycles;
    return budget;
}

show_tune_check check_show_tune(const psid_tune& tune, int requested_song, std::optional<int> zero_page)
{
    show_tune_check check;
    check.song = psid_chosen_song(tune, requested_song);
    check.zero_page = zero_page.value_or(show_zero_page);
    if (check.error = psid_song_count_problem(tune, check.song); !check.error.empty())
        return check;
    std::string reason;
    if (show_tune_clash(tune).empty() && !measure_tune(tune, check.song, check.footprint, reason)) {
        check.error = "the tune cannot be measured: " + reason;
        return check;
    }
    if (check.footprint.play_calls == 0)  // not measured: the plan refuses it, with its reason
        check.footprint.timer_latch = psid_default_timer_latch(tune);
    leave_out_basic_line(check.footprint);
    if (const std::string problem = tune_rate_of(tune, check.song, check.footprint, check.rate); !problem.empty()) {
        check.error = "song " + std::to_string(check.song) + " is timed by a CIA timer, but " + problem;
        return check;
    }
    if (zero_page) {
        if (const int touched = first_touched(check.footprint, *zero_page); touched >= 0)
            check.error = "the tune uses the zero page at $" + hex_address(touched).substr(3) + ", inside --zp " +
                          player_zero_page_text(*zero_page);
        return check;
    }
    check.zero_page = choose_player_zero_page(check.footprint);
    if (check.zero_page < 0)
        check.error = "the tune uses so much of the zero page that no " + std::to_string(player_zero_page_size) +
                      " bytes in a row are left for the fade players";
    return check;
}

std::string show_heavy_steps_warning(int steps_too_heavy, bool with_tune)
{
    if (steps_too_heavy <= 0)
        return "";
    const bool one = steps_too_heavy == 1;
    return std::to_string(steps_too_heavy) + " fade step" + (one ? "" : "s") + " change" + (one ? "s" : "") +
           " more colours than can be written behind the beam" + (with_tune ? " beside the tune's play routine" : "") +
           " on every machine: " + (one ? "it" : "they") + " may show half-drawn cells for a frame";
}


show_tune_report report_show_tune(const show_tune_check& check, long worst_step_cycles, int delay_ms)
{
    show_tune_report report;
    report.budget = show_frame_budget(delay_ms, check.footprint.worst_play_cycles, worst_step_cycles, check.rate);
    report.warning = show_budget_warning(report.budget, delay_ms);
    report.map_text = show_tune_map_text(check.footprint, check.rate, check.zero_page, report.budget, delay_ms);
    return report;
}
