// The program is made in three steps: the memory plan, which knows every
// place and size before anything is built; the players, each built once at
// the place the plan gives it, with the commit's timing worked out from its
// grid beside the tune; and the file and labels.  A player that comes out
// other than its planned extent is refused rather than written over its
// neighbours.
#include "c64/program/show_program.h"

#include "c64/player/commit_timing.h"
#include "c64/player/fade_player.h"
#include "c64/program/fade_program.h"
#include "c64/program/program_code.h"
#include "c64/program/show_image.h"
#include "core/number_text.h"

#include "c64_layout.h"
#include "c64_show.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// The show program and its players agree on the first line a commit may start on.
static_assert(c64_show::commit_line == buffered_arm_line);

// The settings of the fade-in (first) or the fade-out player at its planned place, in the plan's bank.
player_settings show_player_settings(const show_memory_plan& plan, const show_settings& settings, bool second)
{
    player_settings ps;
    ps.origin = plan.player_origins[second ? 1 : 0];
    ps.zero_page = settings.zero_page;
    ps.screen = plan.bank.screen;
    ps.label = second ? "out" : "in";
    // The program's own players need no header; their steps are counted only for the frame budget.
    ps.described = false;
    ps.steps_counted = settings.footprint != nullptr;
    ps.kind = player_kind::show;
    ps.matrix.screen_b = plan.bank.screen_b;
    ps.matrix.d018_a = plan.bank.d018;
    ps.matrix.d018_b = plan.bank.d018_b;
    ps.show.switch_request = c64_show::switch_request + show_code_shift(plan);
    ps.show.switch_background = c64_show::switch_background + show_code_shift(plan);
    ps.show.arm_from = c64_show::arm_from + show_code_shift(plan);
    // An Art Studio step has no colour to commit: it may ask for the switch on any line up to
    // the interrupt's.
    ps.show.latest_commit_line = buffered_switch_line - 1;
    return ps;
}

// Builds the plan's players at their places; program gets their worst step and heavy steps.
bool build_show_players(picture_kind kind, const c64_picture& picture, const fade_grid& first_grid,
                        const fade_grid& second_grid, const show_settings& settings, const show_memory_plan& plan,
                        std::span<fade_player> players, show_program& program, std::string& reason)
{
    const bool hires = kind == picture_kind::art_studio;
    const show_player_extent extent = show_player_size(hires);
    for (int i = 0; i < plan.player_count; ++i) {
        const bool second = i == 1;
        player_settings ps = show_player_settings(plan, settings, second);
        const fade_grid& grid = second ? second_grid : first_grid;
        if (!hires) {
            commit_load load;
            if (settings.tune != nullptr) {
                load.play_cycles = settings.footprint != nullptr ? settings.footprint->worst_play_cycles : max_play_cycles;
                load.ntsc_tune = psid_clock(*settings.tune) == 2;
                if (program.rate.by_cia) {
                    load.ntsc_tune = false;
                    load.slots = program.rate.slots;
                    load.slot_cycles = rate_slot_cycles;
                }
            }
            const commit_start start = latest_commit_line(grid, load);
            ps.show.latest_commit_line = start.latest_line;
            program.steps_too_heavy += start.steps_too_heavy;
        }
        fade_player& player = players[static_cast<std::size_t>(i)];
        if (!build_fade_player(kind, picture, grid, second ? settings.fade_out : settings.fade_in, ps, player, reason))
            return false;
        const int built = player.end - ps.origin;
        if (built != extent.size || player.tables_address - ps.origin != extent.tables ||
            player.program.symbols.at(ps.label + "_orig_screen") - ps.origin != extent.colours) {
            reason = "the " + std::string(second ? "fade-out" : "fade-in") + " player came out at " +
                     std::to_string(built) + " bytes, not the " + std::to_string(extent.size) + " planned";
            return false;
        }
        program.worst_step_cycles = std::max(program.worst_step_cycles, player.cycles.slowest);
        if (i == 0 && !player.cycles.steps.empty())
            program.step_cycles.assign(player.cycles.steps.begin(), player.cycles.steps.begin() + preview_frame_count);
    }
    return true;
}

std::vector<memory_range> placed_map(const show_memory_plan& plan)
{
    std::vector<memory_range> map = plan.used;
    map.insert(map.end(), plan.file.begin(), plan.file.end());
    return map;
}

// Everything the program's fade steps are counted on: the tune's rate, the memory plan and the
// players built at their places (the first part of build_show_program and all of
// count_show_steps, so that their figures are one). map holds what was placed when the plan
// fails, and is left empty otherwise.
bool plan_and_build_players(picture_kind kind, const c64_picture& picture, const fade_grid& first_grid,
                            const fade_grid& second_grid, const show_settings& settings, show_memory_plan& plan,
                            std::array<fade_player, 2>& players, show_program& program, std::string& reason)
{
    program = show_program{};
    if (kind != picture_kind::koala && kind != picture_kind::art_studio) {
        reason = "the C64 program needs a Koala or Advanced Art Studio picture";
        return false;
    }
    const bool hires = kind == picture_kind::art_studio;
    if (settings.tune != nullptr) {
        tune_footprint unmeasured;
        unmeasured.timer_latch = psid_default_timer_latch(*settings.tune);
        const tune_footprint& footprint = settings.footprint != nullptr ? *settings.footprint : unmeasured;
        if (reason = tune_rate_of(*settings.tune, settings.song, footprint, program.rate); !reason.empty())
            return false;
    }
    if (!plan_show_memory(hires, settings.sequence ? 2 : 1, settings.tune, settings.footprint, plan, reason,
                          program.rate.by_cia ? rate_code_size : 0)) {
        program.map = placed_map(plan);
        return false;
    }
    return build_show_players(kind, picture, first_grid, second_grid, settings, plan, players, program, reason);
}

}  // namespace

bool build_show_program(picture_kind kind, const c64_picture& picture, const fade_grid& first_grid,
                        const fade_grid& second_grid, const show_settings& settings, show_program& program,
                        std::string& reason)
{
    show_memory_plan plan;
    std::array<fade_player, 2> players;
    if (!plan_and_build_players(kind, picture, first_grid, second_grid, settings, plan, players, program, reason))
        return false;
    const bool hires = kind == picture_kind::art_studio;
    const std::span<const fade_player> built(players.data(), static_cast<std::size_t>(plan.player_count));
    program.prg = show_program_file(plan, hires, picture, built, settings, program.rate);
    if (program.prg.empty()) {
        reason = "the program's code cannot be moved to " + hex_address(plan.code_origin);
        return false;
    }
    program.map = placed_map(plan);
    program.labels = show_program_labels(plan, built, settings.tune);
    return true;
}

bool count_show_steps(picture_kind kind, const c64_picture& picture, const fade_grid& first_grid,
                      const fade_grid& second_grid, const show_settings& settings, show_program& program,
                      std::string& reason)
{
    show_memory_plan plan;
    std::array<fade_player, 2> players;
    if (!plan_and_build_players(kind, picture, first_grid, second_grid, settings, plan, players, program, reason))
        return false;
    program.map = placed_map(plan);
    return true;
}

show_program plain_program_plan(picture_kind kind)
{
    namespace layout = c64_layout;
    const bool hires = kind == picture_kind::art_studio;
    const int code_end = fade_program_code_end(kind);
    const int end = hires ? layout::end_hires : layout::end_multicolour;
    show_program plan;
    plan.map = {
        {layout::screen, layout::screen + show_screen_size, "screen memory"},
        {layout::load_address, code_end, "program: BASIC line, start, init, step"},
        {layout::bitmap, layout::bitmap + show_bitmap_size, "bitmap"},
        {layout::maps, layout::orig_screen, "tables (colour steps, cell lists)"},
        {layout::orig_screen, end, "the picture's colour data"},
        {0xa000, 0xc000, "BASIC ROM (RAM beneath: free)"},
        {c64_io_start, c64_io_end, "I/O (colour memory at $d800-$dbe7)"},
        {c64_io_end, 0x10000, "KERNAL ROM (RAM beneath: free)"},
    };
    plan.labels = {
        {layout::entry_start, "start"},   {layout::entry_init, "init"},       {layout::entry_step, "step"},
        {layout::params, "params"},       {layout::screen, "screen"},         {layout::bitmap, "bitmap"},
        {layout::maps, "maps"},           {layout::heads, "heads"},           {layout::nexts, "nexts"},
        {layout::orig_screen, "orig_screen"},
    };
    if (!hires)
        plan.labels.push_back({layout::orig_colram, "orig_colram"});
    return plan;
}
