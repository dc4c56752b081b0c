// The show program's file and labels from its memory plan
// (c64/program/memory_plan.h) and its built players: the memory image from
// $0801 to the file's end, holding show.asm's code (or the start and the code
// at its page), the bitmap, the players and the tune where the plan loads
// them; then show.asm's links (JMP and JSR operands to the players and the
// tune) and its parameters, poked into the code at the addresses of the
// generated c64_show.h, moved with the code.
#pragma once

#include "c64/player/fade_player.h"
#include "c64/program/memory_plan.h"
#include "c64/program/show_program.h"

#include <cstdint>
#include <span>
#include <vector>

// The .prg file (load address first) of the plan with its players (one, or two for a
// sequence), the picture's bitmap and the settings' tune, song, pace and hold; a CIA-timed tune
// (rate.by_cia) is played through its rate code at the plan's place; empty when the plan's
// moved code or its start cannot be made.
std::vector<std::uint8_t> show_program_file(const show_memory_plan& plan, bool hires, const c64_picture& picture,
                                            std::span<const fade_player> players, const show_settings& settings,
                                            const tune_rate& rate = {});

// The labels of show.asm's code, the players, the screens and bitmap, and the tune.
std::vector<memory_label> show_program_labels(const show_memory_plan& plan, std::span<const fade_player> players,
                                              const psid_tune* tune);
