// The C64 program of `dusklet-fade prg` with a SID tune or a sequence: the
// show program (c64/program/show.asm) plays the tune from a raster interrupt and runs
// one or two fade players (c64/player/fade_player.h) through the fade-in, a
// hold and the fade-out.  Where everything lies is planned per program,
// around the tune, before anything is built (c64/program/memory_plan.h):
// the show program at $0801, the VIC-II's screen and bitmap in the first
// bank the tune leaves free, the players wherever they fit below $d000, and
// a tune under the KERNAL loaded below $d000 and moved up by the program at
// its start (a LOAD must not write into the I/O area); when that leaves no
// room, another layout of the VIC-II with the program's code moved off
// $0801.  Then each player is
// built once at its place and the file written (c64/program/show_image.h).
// What the program makes of a tune beside it is in c64/program/show_tune.h.
#pragma once

#include "c64/fade/c64_fade.h"
#include "c64/machine/memory_map.h"
#include "c64/program/memory_plan.h"
#include "c64/program/show_rate.h"
#include "c64/program/show_tune.h"
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int show_interrupt_line = 251;     // the first line of the lower border
inline constexpr int max_hold_seconds = 1300;       // 65,000 fiftieths of a second
inline constexpr int pal_frame_us = 19950;          // a PAL video frame: 312 x 63 cycles at 985,248 Hz

struct show_settings {
    int delay_ms = 40;
    const psid_tune* tune = nullptr;  // none: the program is silent
    const tune_footprint* footprint = nullptr;  // the tune's measured footprint (with a tune)
    int zero_page = show_zero_page;   // the fade players' 5 bytes from here
    int song = 1;                     // 1..tune->songs
    bool sequence = false;            // fade-in, hold, fade-out, then black
    int hold_seconds = 0;             // 0: the hold lasts until a key
    c64_fade_settings fade_in;        // the first fade (its mode may be fade_out)
    c64_fade_settings fade_out;       // the fade-out of a sequence
};

struct show_program {
    std::vector<std::uint8_t> prg;      // load address first
    std::vector<memory_range> map;      // everything placed, as it lies once the program runs
    std::vector<memory_label> labels;   // the program's routines, parameters and tables
    long worst_step_cycles = 0;         // with a footprint: the slowest fade step of any player
    std::vector<long> step_cycles;      // with a footprint: the first player's steps, frames 1..272
    int steps_too_heavy = 0;            // Koala steps whose colours may not all land behind the beam
    tune_rate rate;                     // how often the tune is called
};

// Plans and builds the program for picture (Koala or Art Studio, by kind), first_grid's fade
// and, for a sequence, second_grid's fade-out. False with a plain reason when the kind is
// another, or when nothing can be placed around the tune; map then holds what was placed.
[[nodiscard]] bool build_show_program(picture_kind kind, const c64_picture& picture, const fade_grid& first_grid,
                                      const fade_grid& second_grid, const show_settings& settings,
                                      show_program& program, std::string& reason);

// What build_show_program counts of the program, by the same code, and nothing more: its rate,
// map, steps (with a footprint: step_cycles, worst_step_cycles) and heavy steps, without the
// file, the picture's bytes, the tune or the labels. False with the same reasons, but for the
// one the file alone finds: code that cannot be moved off $0801 (a plan around a tune).
[[nodiscard]] bool count_show_steps(picture_kind kind, const c64_picture& picture, const fade_grid& first_grid,
                                    const fade_grid& second_grid, const show_settings& settings,
                                    show_program& program, std::string& reason);

// The map and labels of the program without a tune or a sequence (c64/program/fade_program.h),
// whose layout is fixed.
show_program plain_program_plan(picture_kind kind);
