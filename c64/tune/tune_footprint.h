// A tune's real footprint, measured before anything is placed beside it: its
// init and then its play routine run on the project's 6502 (c64/machine/cpu6502.h) in
// the memory the show program gives it (RAM everywhere, $01 = $35: the I/O
// area at $d000-$dfff, no ROM), and every byte it writes is recorded.  What
// the tune writes in the zero page and in RAM outside its own file is its
// memory as much as its file is, and the plan places nothing there.
//
// The I/O area answers reads as a running C64 roughly would, so that a
// player that looks at it goes its usual way: the raster ($d011 bit 7,
// $d012) follows the cycles of a PAL frame, SID voice 3's oscillator gives
// changing values, the CIA timers count down, interrupt flags read as
// clear, $de00-$dfff read $ff, and any other register reads what was last
// written there.  Writes to the chips are allowed and go nowhere else.
//
// A tune cannot be measured, and is refused, when it runs an opcode the 6502
// refuses, runs code in the I/O area or where neither its file nor its own
// writes put anything, takes more than max_play_cycles in a play call, or
// does not return from init within max_init_cycles.  LAX #0 runs (A = X = 0
// on every chip); LAX #imm with any other operand is unstable.  What init
// writes into CIA 1's timer A (latch and control) is kept: the rate of a
// CIA-timed tune.
#pragma once

#include "c64/machine/memory_map.h"
#include "c64/tune/psid.h"

#include <array>
#include <string>
#include <vector>

inline constexpr long max_play_cycles = 15'000;
inline constexpr long max_init_cycles = 10'000'000;

// How long a measurement runs: at least least_calls play calls (3,000: a minute of PAL
// frames), and more, up to most_calls (five minutes), while all the calls so far took less
// than enough_cycles.
struct measure_limits {
    long init_cycles = max_init_cycles;
    long play_cycles = max_play_cycles;
    int least_calls = 3'000;
    int most_calls = 15'000;
    long enough_cycles = 10'000'000;
};

struct tune_footprint {
    std::array<bool, 256> zero_page_written{};
    std::array<bool, 256> zero_page_read{};  // bytes read (whether written or not)
    std::vector<memory_range> extra_ram;     // RAM outside the file written, $0200 and up
    long init_cycles = 0;                    // cycles include the JSR and the RTS
    long worst_play_cycles = 0;
    int worst_play_call = 0;  // counted from 1
    int play_calls = 0;
    // CIA 1's timer A after init: the latch init wrote (timer_set) or else the PSID default
    // (psid_default_timer_latch), and its control register when init wrote one (-1: not written,
    // the timer runs on, continuously, as a PSID player starts it).
    bool timer_set = false;
    int timer_latch = 0;
    int timer_control = -1;
    bool timer_changed_in_play = false;  // a play call wrote another latch
};

// Whether the tune touches (reads or writes) zero-page byte address.
bool footprint_touches_zero_page(const tune_footprint& footprint, int address);

// Runs init with song - 1 in A and then play as often as limits say. False with a plain
// reason that names the address when the tune cannot be measured.
[[nodiscard]] bool measure_tune(const psid_tune& tune, int song, tune_footprint& footprint, std::string& reason,
                                const measure_limits& limits = {});

// The zero page as a list of ranges: "$02, $f0-$ff", or "none".
std::string zero_page_text(const std::array<bool, 256>& bytes);
