// The show program's fade player: two screen matrices, a commit that writes
// colour memory behind the beam, and the switch left to show.asm's interrupt.
#pragma once

#include "c64/player/fade_player.h"
#include "c64/player/player_code.h"

// From origin: JMP init, JMP step, JMP commit, its variables, init, step and commit. The tables
// follow (emit_tables with the groups' lists for a Koala picture).
void emit_show_player(code_context& c, const player_settings& settings, const c64_fade_tables& tables);
