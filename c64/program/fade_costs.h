// What each frame of a fade costs the show program (c64/program/show_program.h)
// on the machine, frame by frame, for the editor's cost page: the cells in
// their fade window, the cycles of the fade step that draws the frame (the
// show program's own player, counted on its bytes as `prg --map` counts
// them), and for PAL and NTSC the cycles the step has beside the tune's
// worst play call at the delay, with the video frames by which the machine
// slows the fade there.
//
// PAL's figures are the frame budget of `prg --map` (show_frame_budget) for
// every step instead of only the worst one.  NTSC is reckoned the same way on
// its frame: 263 lines of 65 cycles less the 25 bad lines' 43, and a fade
// frame lasts as long as on PAL, so it gets the fewest whole NTSC frames that
// fit in that time (2 at 40 ms; the program gives it 2 or 3).  A step that
// needs more than its frames keeps the last fade frame on screen for as many
// video frames more as it takes, the tune playing once in each.
#pragma once

#include "c64/fade/c64_fade.h"
#include "c64/program/show_tune.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct machine_frame {
    std::string_view name;
    long usable_cycles;  // a video frame's cycles less the bitmap's bad lines
    int frame_us;        // a video frame in microseconds
};

inline constexpr int machine_count = 2;
inline constexpr std::array<machine_frame, machine_count> cost_machines{{
    {"PAL", show_frame_cycles, 19950},        // 312 x 63 cycles at 985,248 Hz
    {"NTSC", 263 * 65 - 25 * 43, 16715},      // 263 x 65 cycles at 1,022,727 Hz
}};

// The video frames a fade frame gets on a machine at delay_ms: round(delay / 20) PAL frames
// (c64/program/fade_program.h), and on another machine the fewest of its frames in that time.
int frames_per_step_on(const machine_frame& machine, int delay_ms);

// The video frames more than frames_per_step that a step of step_cycles needs beside a play
// call of play_cycles in every frame: 0 when it fits.
int late_video_frames(const machine_frame& machine, int frames_per_step, long step_cycles, long play_cycles);

struct frame_cost {
    int cells = 0;          // cells in their fade window in this frame
    long step_cycles = 0;   // the show program's step that draws it
    std::array<long, machine_count> needed{};  // frames_per_step play calls and the step
    std::array<int, machine_count> late{};     // video frames the machine slows the fade by here
};

struct fade_costs {
    int delay_ms = 40;
    long play_cycles = 0;  // the tune's worst play call; 0 without a tune
    std::array<int, machine_count> frames_per_step{};
    std::array<long, machine_count> available{};  // frames_per_step usable frames
    std::vector<frame_cost> frames;                // frames 1..272 at 0..271
    int worst_frame = 0;                           // the frame of the slowest step (the first of them), 1..272
    std::array<int, machine_count> slow_frames{};  // frames in which the machine slows the fade
    std::array<int, machine_count> late_total{};   // the video frames it slows it by, in all
};

// The costs of the grid's fade with the settings (its mode, its table) for a Koala or Art Studio
// picture, at delay_ms beside a tune whose worst play call takes play_cycles (0: none). False
// with the library's plain reason when the show program cannot be built.
[[nodiscard]] bool count_fade_costs(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                                    const c64_fade_settings& settings, int delay_ms, long play_cycles,
                                    fade_costs& costs, std::string& reason);

// The page's lines about the costs: each machine's budget and how much it slows the fade, and the
// slowest step with its frame; the tune's play call when there is one.
std::vector<std::string> fade_cost_lines(const fade_costs& costs);
