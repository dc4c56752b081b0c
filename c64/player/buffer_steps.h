// The step of the double-buffered players: one loop over the steps per screen
// buffer (a: screen, b: screen_b), each walk's maps page written into its
// operands before each step.  A little slower than one walk per step, and far
// smaller: the two buffers' walks would otherwise take 16 times the room.
#pragma once

#include "c64/player/player_code.h"

#include <functional>

// From the byte `back` (0: draw into screen, 1: into screen_b) to the loop of that buffer,
// which draws steps zp_first_slot..zp_slot_end - 1 (16: page 15 again) and goes on at `drawn`.
// kind_of gives the walk of each buffer ("a", "b"), one walk per block (per cell group when
// the walk is grouped). A queued walk's step sets queue_page from queue_page_of_step first.
void emit_buffer_step_loops(code_context& c, const std::function<walk_kind(const std::string&)>& kind_of);

// The maps page of each step, 1..16 (16 draws page 15 again), for the loops above; with a
// queue, the same for the commit's queue, where step 16 changes no colour (0).
void emit_step_pages(code_context& c, bool queue);
