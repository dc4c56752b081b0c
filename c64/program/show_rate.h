// A CIA-timed tune beside the show program: the rate it asks for and the
// small piece of code (the rate code) that plays it at that rate.  A PSID
// player calls such a tune from CIA 1's timer A, at the latch its init wrote
// or else at the KERNAL's default (60 calls a second); the show program
// instead plays it from raster interrupts, so that each call comes at a line
// known in advance and the commit's timing (c64/player/commit_timing.h) can
// count it: `count` interrupts a frame, evenly spaced from the show
// program's interrupt at line 251 on, each adding `step` (calls per
// interrupt, 8.16 fixed point) to a sum and making a call for each whole one.
// The show program's own interrupt calls the rate code once per video frame
// (as it calls any tune timed by the frame), which sets the next line and
// takes the vector over for the further interrupts; so the show program's
// bytes stay as they are for every other tune.  Count and step come per
// machine (PAL, NTSC, old NTSC) from the tune's rate in real time, so a tune
// keeps its tempo on any of them, as the show program does for a tune timed
// by the frame.
#pragma once

#include "c64/machine/memory_map.h"
#include "c64/player/commit_timing.h"
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The rate code's own cycles in an interrupt besides the tune's calls: about 235 at most with
// the interrupt's 7 and the RTI, and 9 a call (counted from its code, c64/program/show_rate.cpp),
// with a margin.
inline constexpr long rate_slot_cycles = 260;
inline constexpr int rate_code_size = 0x180;

struct tune_rate {
    bool by_cia = false;     // the song is timed by CIA 1; else nothing below applies
    bool timer_set = false;  // its init wrote the latch; else the default
    int latch = 0;           // timer A's latch: a call every latch + 1 cycles of the tune's clock
    double hz = 0;           // calls a second
    std::array<tune_slots, 3> slots{};          // PAL, NTSC, old NTSC
    std::array<std::uint32_t, 3> steps{};       // calls per interrupt, 8.16
    std::array<double, 3> calls_per_frame{};    // on average
};

// The rate of song of the measured tune. "" with rate filled, or why the program cannot play it
// at its rate (its timer stopped, running once, counting something else, changed while it plays,
// or more calls a frame than max_tune_slots interrupts can make).
std::string tune_rate_of(const psid_tune& tune, int song, const tune_footprint& footprint, tune_rate& rate);

// The most play calls that can fall in `frames` PAL video frames: frames for a tune timed by the
// frame, more for a CIA-timed tune faster than that.
long tune_rate_most_calls(const tune_rate& rate, int frames);

// The rate as the memory map says it: "CIA 1 timer A $1331 (its init): 200.5 calls a second,
// 4.00 a PAL frame (at most 4 in one), 4 interrupts a frame".
std::string tune_rate_text(const tune_rate& rate);

// The rate code at origin (rate_code_size bytes) for the tune's play routine at play, beside
// the show program's code moved show_shift bytes off $0801.
std::vector<std::uint8_t> rate_code_bytes(const tune_rate& rate, int origin, int play, int show_shift = 0);

// The rate code's entries at origin, for a label file: tune_rate (called once per frame),
// tune_rate_irq (its interrupt) and tune_rate_rti (where that interrupt returns).
std::vector<memory_label> rate_code_labels(int origin);
