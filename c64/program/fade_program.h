// The C64 program of `dusklet-fade prg --in-place`: the embedded fade program
// (c64/program/fade.asm: the BASIC line, entry points, set-up and pacing),
// the in-place fade player's init and step behind it (c64/player), and the
// picture and the tables it plays from, placed at the addresses of
// c64/program/layout.asm, as a .prg file (load address first).
// What the program shows after `init` and each `step` is c64_faded_picture
// of the same frame.
#pragma once

#include "c64/fade/c64_fade.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int default_program_delay_ms = 40;
inline constexpr int max_program_delay_ms = 5000;

// Video frames of 20 ms (PAL, 50 per second) per fade frame for a delay: round(delay / 20),
// at least 1, at most 255.
constexpr int video_frames_per_fade_frame(int delay_ms)
{
    const int frames = (delay_ms + 10) / 20;
    return frames < 1 ? 1 : frames > 255 ? 255 : frames;
}

// One past the last byte of the program's code (fade.asm's and the in-place player's behind it).
int fade_program_code_end(picture_kind kind);

// The bytes of the .prg file that shows picture (a Koala or Art Studio picture, by kind) and plays
// the grid's fade with the settings, one fade frame per video_frames_per_fade_frame(delay_ms).
// False with a plain reason for any other kind of picture.
[[nodiscard]] bool build_fade_program(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                                      const c64_fade_settings& settings, int delay_ms, std::vector<std::uint8_t>& prg,
                                      std::string& reason);
