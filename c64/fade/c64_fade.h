// The C64 side in short.  A picture comes from a Koala or Art Studio file
// (c64/picture/c64_formats.h) or from an image that obeys the machine's rules
// (c64/picture/c64_image.h) as a c64_picture.  With a fade grid and a fade table
// (c64/colour/fade_tables.h) it gives every cell's colours at every step (this
// file).  c64/player/player_tables.h turns picture, grid and paths into the
// page-aligned tables the 6502 code plays from; c64/program/fade_program.h puts
// them beside the fixed program of fade.asm as a .prg, and
// c64/program/show_program.h plans the memory around a SID tune (c64/tune/psid.h) for
// show.asm and the fade players that c64/player/fade_player.h writes as 6502
// records (c64/machine/asm6502.h).  c64/machine/cpu6502.h runs that code to state its cycles.
//
// The fade as a C64 shows it.  The machine cannot blend: a cell fades by
// changing its colours, step by step, each colour c along a path of its own
// from black to c (c64/colour/fade_tables.h): at fade-in step k it shows
// path[c][k], at fade-out step k path[c][15 - k].  By default the paths are
// those of one ladder of the 16 colours from black to white: a colour of
// rank r (its place in the ladder) shows at fade-in step k as
// ladder[min(r, k)] and at fade-out step k as ladder[min(r, 15 - k)].  A
// cell's step in a frame is clamp(frame - v, 0, 15)
// for its fade value v, which gives the fade windows of the blending preview
// (v <= frame <= v + 15) and the state before and after them: step 0 is black
// in a fade-in and the cell's own colours in a fade-out, step 15 the reverse.
//
// A cell's own colours are the two of its screen byte and, in a Koala
// picture, its colour-memory colour.  The Koala background ($d021) is shared
// by the whole screen and follows one rule: it shows the picture's
// background only while every cell shows its own colours (fade-in: from the
// frame in which the last cell finishes, max(v) + 15; fade-out: up to the
// frame before the first cell starts to change, min(v)) and black otherwise.
//
// The editor's C64 preview, `dusklet-fade render --c64` and the C64 program
// of `dusklet-fade prg` all take their frames from here.
#pragma once

#include "c64/picture/c64_picture.h"
#include "core/fade_grid.h"
#include "c64/colour/fade_tables.h"
#include "core/picture_name.h"
#include "core/preview_rules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr std::size_t ladder_file_size = 16;

struct c64_fade_settings {
    preview_mode mode = fade_in;
    colour_ladder ladder = default_ladder;
    std::optional<colour_paths> paths = std::nullopt;  // when given, these paths instead of the ladder's
};

// colour[k][c]: colour number c (0..15) at fade step k (0..15).
struct fade_colour_table {
    std::array<std::array<std::uint8_t, 16>, fade_length> colour{};
};

// When the Koala background changes: before `frame` it is `before`, from `frame` on `after`.
struct background_switch {
    int frame = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
};

// Fills ladder from the bytes of a ladder file: exactly 16 bytes, a permutation of 0..15 with
// 0 first. On failure returns false with a plain reason; ladder is then untouched.
[[nodiscard]] bool parse_ladder(std::span<const std::uint8_t> bytes, colour_ladder& ladder, std::string& reason);

// The fade step of a cell with fade value v in frame: clamp(frame - v, 0, 15).
constexpr int c64_fade_step(int value, int frame)
{
    const int step = frame - value;
    return step < 0 ? 0 : step > fade_length - 1 ? fade_length - 1 : step;
}

// The paths the settings fade along: their own, or else their ladder's.
colour_paths fade_paths_of(const c64_fade_settings& settings);

// The colour of every colour number at every step, for the settings' paths and mode
// (a mode other than fade_out counts as fade_in).
fade_colour_table make_fade_colour_table(const c64_fade_settings& settings);

// The Koala background rule for a grid, a mode and the picture's background colour (low nibble).
background_switch c64_background_switch(const fade_grid& grid, preview_mode mode, int picture_background);

// The background colour number shown in frame.
constexpr int c64_background_colour(const background_switch& rule, int frame)
{
    return frame >= rule.frame ? rule.after : rule.before;
}

// The picture as the machine shows it in frame (0 is the state before the first frame, 1..272
// are the frames played; later frames equal 272): every cell's screen byte and colour memory
// mapped to its step, the background by the rule, the bitmap unchanged.
c64_picture c64_faded_picture(const c64_picture& picture, const fade_grid& grid, const c64_fade_settings& settings,
                              int frame);

// The 320x200 colour numbers of a Koala or Art Studio picture, row by row. False for any other kind.
[[nodiscard]] bool c64_colour_numbers(picture_kind kind, const c64_picture& picture,
                                      std::span<std::uint8_t, c64_pixel_count> colours);

// The colour numbers of frame of the fade as the machine shows it. False for a kind other than
// Koala or Art Studio.
[[nodiscard]] bool c64_frame_colours(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                                     const c64_fade_settings& settings, int frame,
                                     std::span<std::uint8_t, c64_pixel_count> colours);

// The same frame as opaque ARGB8888 pixels in the palette's colours.
[[nodiscard]] bool c64_frame_pixels(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                                    const c64_fade_settings& settings, int frame,
                                    std::span<std::uint32_t, c64_pixel_count> pixels);
