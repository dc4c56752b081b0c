// The in-place fade step: init writes frame 0 and step draws each next frame
// straight into the screen memory (and colour memory) that is shown.  It is
// the step of the program of `prg --in-place` and of the player of
// `dusklet-fade player`, written once, here.
#pragma once

#include "c64/player/player_code.h"

// Where the in-place step starts within its page: every list walk is then aligned at the same
// places and every branch falls in the same place within its page, in the player and in the
// program of `prg --in-place`, so a step costs the same cycles in both.
constexpr int in_place_step_page_offset(bool hires) { return hires ? 0x7c : 0xa0; }

// init (label first_frame): frame 0 into the screen (and colour) memory, through page 0 of
// the maps; the frame counter to 0; the background of frame 0 into c.background.
void emit_in_place_init(code_context& c);

// The gap up to the step's place in its page, then step (label next_frame): the next frame
// (1..272), drawn in place.
void emit_in_place_step(code_context& c);
