// The clean player for the coder's own demo: two screen matrices and a copy
// of colour memory.  step draws the next frame into the matrix not shown and
// the copy, whenever the coder calls it; show, called from the coder's raster
// interrupt in the lower border, switches $d018 to that matrix, sets the
// background and copies the groups of rows whose colours changed into colour
// memory, row by row ahead of the beam, so that every video frame shows one
// fade frame whatever the load.
#pragma once

#include "c64/player/fade_player.h"
#include "c64/player/player_code.h"

// From origin: JMP init, JMP step, JMP show, the background rule and the variables, init,
// step and show. The tables follow (emit_double_buffered_tables).
void emit_double_buffered_player(code_context& c, const player_settings& settings, const c64_fade_tables& tables);

// The tables (with the groups' lists for a Koala picture), the steps' maps pages and, for a
// Koala picture, the copy of colour memory (1,000 bytes, written by init).
void emit_double_buffered_tables(code_context& c, const c64_fade_tables& tables, const c64_group_lists& lists);

// The chunks show copies colour memory in: the cells of each group, 40 at most (a row, or
// parts of two), in screen order, each an even count (two cells a loop round).
struct colour_chunk {
    int group;
    int first_cell;
    int count;
};
std::vector<colour_chunk> colour_chunks();
