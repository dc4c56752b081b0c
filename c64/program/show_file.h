// The file of `dusklet-fade prg` (without --in-place) and of the editor's w
// key from what both front ends hand in: a C64 picture, a grid and the
// choices (pace, fade table, tune, sequence), once read from the command
// line or taken from the editor's state.  One procedure builds the bytes, so
// the tool and the editor write the same program for the same inputs: the
// show program (c64/program/show_program.h) around the tune as
// check_show_tune measured it (c64/program/show_tune.h), and what the front
// ends say about it: the tune's report, the warnings and a short summary of
// the memory map.  Reading files and printing are the front ends' own.
#pragma once

#include "c64/fade/c64_fade.h"
#include "c64/program/fade_program.h"
#include "c64/program/show_program.h"
#include "c64/program/show_tune.h"
#include "c64/tune/psid.h"

#include <optional>
#include <string>

// What the show program is built from besides the picture and the grid. Every field's default
// is the tool's default.
struct show_request {
    int delay_ms = default_program_delay_ms;
    c64_fade_settings fade;                          // the first fade: its table and its mode
    const psid_tune* tune = nullptr;                 // none: a silent program
    const show_tune_check* tune_check = nullptr;     // check_show_tune's of the tune, song and zero page
                                                     // below, when made already; else it is made here
    int song = 0;                                    // 0: the tune's start song
    std::optional<int> zero_page;                    // the players' 5 bytes; none: $f0, or beside the tune
    bool sequence = false;                           // fade-in, hold, then the fade-out
    int hold_seconds = 0;                            // 0: the hold lasts until a key
    const fade_grid* out_grid = nullptr;             // the sequence's fade-out; none: the same grid
};

struct show_file {
    show_program program;       // prg, map and labels; on a refusal, the map of what was placed
    std::string tune_lines;     // with a tune: the lines a memory map adds below the map
    show_budget budget;         // with a tune: a fade step's frame budget beside it
    std::string tune_warning;   // with a tune: why the fade may slow down beside it, or ""
    std::string heavy_warning;  // why some steps may show half-drawn cells, or ""
};

// Builds the program for picture (by kind) and grid as the request says. False with a plain
// reason (without the tune's file name) when the tune is refused, the picture is no Koala or
// Art Studio picture, or nothing can be placed around the tune.
[[nodiscard]] bool build_show_file(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                                   const show_request& request, show_file& file, std::string& reason);

// The memory map in one line: "loads at $0801-$4a3f (18,495 bytes), 30,208 bytes free".
std::string show_map_summary(const show_program& program);
