// The show program's rules for a tune beside it, before the plan and after
// the build: which song plays, whether the program can play it (a song of
// the tune, timed by the video frame or by a CIA timer the program can play
// at its rate), the tune's measured footprint (its writes into the BASIC
// line, dead once the program runs, left out), where
// the fade players' zero page goes beside it, the frame budget of a fade step
// beside the tune's play routine, and what the program says about all that
// (refusals and warnings as plain text, without the tune's file name, and
// the lines a memory map adds below the map).
#pragma once

#include "c64/program/show_rate.h"
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"

#include <optional>
#include <string>

inline constexpr int show_zero_page = 0xf0;  // the fade players' bytes by default, $f0-$f4

// The usable cycles of a PAL frame with the bitmap shown: 19,656 less the 25 bad lines'
// 1,075 (43 each), in which the VIC-II stops the CPU.
inline constexpr long show_frame_cycles = 19'656 - 25 * 43;

// Where the fade players' 5 zero-page bytes go beside a tune: show_zero_page when the tune
// touches none of them, else the highest 5 bytes from $02 up that it does not touch; -1 when
// there are none.
int choose_player_zero_page(const tune_footprint& footprint);

// The frame budget of a fade step beside the tune: in frames_per_step frames the tune plays
// once each, and the step must fit in what is left. needed and available in cycles.
struct show_budget {
    int frames_per_step = 1;
    long needed = 0;     // the worst play calls of frames_per_step frames, the rate code, the worst step
    long calls = 0;      // the play calls counted in needed
    long rate_cycles = 0;  // the rate code's own, in needed
    long available = 0;  // frames_per_step usable frames
};
show_budget show_frame_budget(int delay_ms, long worst_play_cycles, long worst_step_cycles);
// The same beside a tune at rate: every call that can fall in the step's frames (the most, for a
// rate that is no whole number of calls a frame) and the rate code's own cycles.
show_budget show_frame_budget(int delay_ms, long worst_play_cycles, long worst_step_cycles, const tune_rate& rate);

// What the program makes of a tune before anything is placed.
struct show_tune_check {
    std::string error;           // why the program refuses the tune, or ""
    int song = 1;                // the song it plays
    tune_footprint footprint;    // measured, unless the tune cannot lie where it loads
    tune_rate rate;              // how often it is called (c64/program/show_rate.h)
    int zero_page = show_zero_page;  // the fade players' 5 bytes from here
};

// Checks the requested song (0: the tune's start song) and measures it; the players' zero page
// is the one given, which the tune must leave alone, or else the one chosen beside the tune.
show_tune_check check_show_tune(const psid_tune& tune, int requested_song, std::optional<int> zero_page);

// What the program says about the tune once it is built beside the players, whose slowest
// step is worst_step_cycles.
struct show_tune_report {
    show_budget budget;
    std::string warning;   // why the fade may slow down beside the tune, or "" when a step fits
    std::string map_text;  // the tune's footprint, the players' zero page and the frame budget:
                           // the lines a memory map of the program adds below the map
};
show_tune_report report_show_tune(const show_tune_check& check, long worst_step_cycles, int delay_ms);

// Why steps_too_heavy fade steps (none: "") may show half-drawn cells; with_tune: beside a tune.
std::string show_heavy_steps_warning(int steps_too_heavy, bool with_tune);
