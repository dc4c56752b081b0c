// When the show program's commit may start in a video frame.  The commit
// writes colour memory group by group of rows (c64_cell_groups), each group
// after the beam has fetched its rows and before it fetches its first row in
// the next frame; the later it starts, the less time the last groups have.
// A heavy step must start just below row 0; a light one may start much later,
// which lets a step whose drawing ends in the middle of the picture be shown
// in that frame instead of the next.  This file works out, from the grid, the
// latest safe start: it follows the beam line by line on each machine (bad
// lines, the tune's interrupt at line 251 with its worst play call) and
// counts the commit's work as its code does, with a margin.  A CIA-timed
// tune adds its interrupts at their lines in the frame, each delaying the
// commit (or, before row 0, its start) by its calls.
#pragma once

#include "c64/fade/c64_fade.h"

#include <array>

// A CIA-timed tune's play calls in a frame of one machine: count interrupts, evenly spaced
// from the show program's interrupt on (tune_slot_line), each with up to calls_per_slot calls.
inline constexpr int max_tune_slots = 16;
struct tune_slots {
    int count = 0;  // 0: the tune plays from the show program's interrupt alone
    std::array<int, max_tune_slots> lines{};
    int calls_per_slot = 1;
};

// The raster line of interrupt k (0..count-1) of count in a frame of `lines` lines: k / count of a
// frame after the show program's interrupt (k = 0: that one).
int tune_slot_line(int lines, int count, int k);

// What takes time beside the commit: the tune's worst play call, in cycles (0: no tune), and
// whether it is an NTSC tune (two calls in one interrupt now and then on PAL); for a CIA-timed
// tune its interrupts on PAL, NTSC and old NTSC, each slot_cycles besides its calls.
struct commit_load {
    long play_cycles = 0;
    bool ntsc_tune = false;
    std::array<tune_slots, 3> slots{};
    long slot_cycles = 0;
};

struct commit_start {
    int latest_line = 0;      // the commit may start up to this raster line (buffered_arm_line or later)
    int steps_too_heavy = 0;  // steps whose colours cannot all land in their windows on some machine,
                              // even from the first line: they may show half-drawn cells for a frame
};

// The latest raster line from which the commit of every step of grid's fade still writes each
// group in its window, on PAL, NTSC and old NTSC, beside the load (the steps too heavy for that
// aside), and how many steps are too heavy.
commit_start latest_commit_line(const fade_grid& grid, const commit_load& load);
