// The tune of the editor's C64 program: a .sid file dropped on the window.
// It is read and measured at once, as the tool's prg --sid does it
// (c64/program/show_tune.h: its start song, its footprint, the fade
// players' zero page beside it), and the console says what was measured or
// why the program cannot play it; a refused tune changes nothing.  Another
// tune replaces it, the m key forgets it.  What it takes of a video frame at
// most (its worst play call, or all the calls of a CIA-timed tune that can
// fall in one frame) is also in editor_state.tune_worst_play_cycles, for the
// pages that show a frame's cost.
#pragma once

#include "c64/program/show_tune.h"
#include "c64/tune/psid.h"

#include <optional>
#include <string>

struct given_tune {
    std::string file_name;
    psid_tune tune;
    show_tune_check check;  // check_show_tune's of the start song, without a zero page asked for
};

extern std::optional<given_tune> editor_tune;

// Why the program cannot play the tune, or "" when it can: the reason check_show_tune gives, or
// the part of memory the tune covers that the program needs.
std::string given_tune_refusal(const psid_tune& tune, const show_tune_check& check);

// The most cycles the tune takes in one PAL video frame: its worst play call, or for a CIA-timed
// tune every call that can fall in one frame and the rate code's own.
long tune_cycles_in_a_frame(const show_tune_check& check);

// The console line of a measured tune: its songs, where it loads and what it touches.
std::string given_tune_text(const given_tune& tune);

// Reads and measures the tune file and makes it the program's tune, writing its console lines.
// False with error_message set when it is refused; the tune in use then stays.
[[nodiscard]] bool take_tune_file(const std::string& file_name, std::string& error_message);

// Forgets the tune (the program is silent again) with a console line; nothing without one.
void forget_tune();
