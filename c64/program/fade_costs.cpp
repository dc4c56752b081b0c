// The steps come from the show program's own players, planned and counted
// as build_show_program does it (count_show_steps) without a tune but with an
// empty footprint, which has its players counted: the tune's play
// call is added here, as show_frame_budget adds it, so that one build serves
// every tune and delay.
#include "c64/program/fade_costs.h"

#include "c64/program/fade_program.h"
#include "c64/program/show_program.h"
#include "core/number_text.h"

#include <algorithm>

int frames_per_step_on(const machine_frame& machine, int delay_ms)
{
    const int pal_frames = video_frames_per_fade_frame(delay_ms);
    const long step_us = static_cast<long>(pal_frames) * cost_machines[0].frame_us;
    return std::max(1, static_cast<int>(step_us / machine.frame_us));
}

int late_video_frames(const machine_frame& machine, int frames_per_step, long step_cycles, long play_cycles)
{
    const long spare = machine.usable_cycles - play_cycles;  // a frame's room beside the tune
    if (spare <= 0)
        return 0;  // no measured tune takes a whole frame (tune_footprint.h's max_play_cycles)
    const long frames = (step_cycles + spare - 1) / spare;
    return static_cast<int>(std::max(0L, frames - frames_per_step));
}

bool count_fade_costs(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                      const c64_fade_settings& settings, int delay_ms, long play_cycles, fade_costs& costs,
                      std::string& reason)
{
    costs = fade_costs{};
    costs.delay_ms = delay_ms;
    costs.play_cycles = play_cycles;
    const tune_footprint counted{};
    show_settings show;
    show.delay_ms = delay_ms;
    show.footprint = &counted;
    show.fade_in = settings;
    show_program program;
    if (!count_show_steps(kind, picture, grid, grid, show, program, reason))
        return false;
    for (int m = 0; m < machine_count; ++m) {
        const auto i = static_cast<std::size_t>(m);
        costs.frames_per_step[i] = frames_per_step_on(cost_machines[i], delay_ms);
        costs.available[i] = costs.frames_per_step[i] * cost_machines[i].usable_cycles;
    }
    long slowest = -1;
    for (int frame = 1; frame <= preview_frame_count; ++frame) {
        frame_cost cost;
        cost.cells = static_cast<int>(
            std::ranges::count_if(grid, [frame](int value) { return in_fade_window(value, frame); }));
        cost.step_cycles = program.step_cycles.at(static_cast<std::size_t>(frame - 1));
        for (std::size_t m = 0; m < machine_count; ++m) {
            cost.needed[m] = costs.frames_per_step[m] * play_cycles + cost.step_cycles;
            cost.late[m] = late_video_frames(cost_machines[m], costs.frames_per_step[m], cost.step_cycles, play_cycles);
            costs.slow_frames[m] += cost.late[m] > 0 ? 1 : 0;
            costs.late_total[m] += cost.late[m];
        }
        if (cost.step_cycles > slowest) {
            slowest = cost.step_cycles;
            costs.worst_frame = frame;
        }
        costs.frames.push_back(cost);
    }
    return true;
}

std::vector<std::string> fade_cost_lines(const fade_costs& costs)
{
    std::vector<std::string> lines;
    for (std::size_t m = 0; m < machine_count; ++m) {
        const int frames = costs.frames_per_step[m];
        std::string line = std::string(cost_machines[m].name) + ": " + std::to_string(frames) + " frame" +
                           (frames == 1 ? "" : "s") + " a step, " + with_commas(costs.available[m]) + " cycles - ";
        if (costs.slow_frames[m] == 0)
            line += "every step fits";
        else
            line += "slower in " + std::to_string(costs.slow_frames[m]) + " frame" +
                    (costs.slow_frames[m] == 1 ? "" : "s") + ", by " + std::to_string(costs.late_total[m]) +
                    " video frame" + (costs.late_total[m] == 1 ? "" : "s") + " in all";
        lines.push_back(line);
    }
    if (costs.worst_frame > 0) {
        const frame_cost& worst = costs.frames.at(static_cast<std::size_t>(costs.worst_frame - 1));
        std::string line = "slowest step: frame " + std::to_string(costs.worst_frame) + ", " +
                           with_commas(worst.step_cycles) + " cycles, " + std::to_string(worst.cells) + " cells";
        if (costs.play_cycles > 0)
            line += ", + " + with_commas(costs.play_cycles) + " a play call";
        for (std::size_t m = 0; m < machine_count; ++m)
            if (worst.late[m] > 0)
                line += ", " + std::string(cost_machines[m].name) + " +" + std::to_string(worst.late[m]);
        lines.push_back(line);
    }
    return lines;
}
