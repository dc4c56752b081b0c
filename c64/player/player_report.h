// What a fade player costs on the 6502, and the comments its source carries:
// the header with everything the coder needs to call it, and each routine's
// cycles in its comment block.
#pragma once

#include "c64/player/fade_player.h"
#include "c64/player/player_code.h"

#include <string>
#include <vector>

// Counts every step of the player once (frames 1..272 and one call more), with init, the
// slowest step and (the double-buffered kind) show, into player.cycles: what the fixed cost and
// the header are not needed for. False with the 6502's reason when the code does not run.
[[nodiscard]] bool count_player_steps(fade_player& player, player_kind kind, const fade_grid& grid, std::string& reason);

// Counts every step of the player (frames 1..272 and one call more), its fixed cost, what a
// cell adds, init and (the double-buffered kind) show, into player.cycles. False with the
// 6502's reason when the code does not run.
[[nodiscard]] bool count_player_cycles(fade_player& player, player_kind kind, const fade_grid& grid, const namer& n,
                                       std::string& reason);

// The header of the in-place player's source, and of the double-buffered one's.
std::vector<std::string> in_place_header_lines(const fade_player& player, const player_settings& settings,
                                               const c64_fade_settings& fade, const background_switch& rule,
                                               const namer& n);
std::vector<std::string> double_buffered_header_lines(const fade_player& player, const player_settings& settings,
                                                      const c64_fade_settings& fade, const background_switch& rule,
                                                      const namer& n);

// Writes the counted cycles into the routines' comment blocks ("@cycles NAME" lines), or drops
// those lines when the player was not counted.
void write_routine_cycles(fade_player& player);
void drop_routine_cycles(asm_program& program);
