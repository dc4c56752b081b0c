// Where everything of the show program (c64/program/show_program.h) lies, planned
// before anything is built: the show program at $0801 (where BASIC's SYS must
// find it), the tune where it loads, then what the tune writes outside its
// file, the VIC-II's bank (0, 1 or 2: screen at its start, bitmap at its
// second 8 KiB; bank 0's screen at $0400 as the plain program has it), each
// fade player at the first whole page with room, and for a tune under the
// KERNAL or below $0801 a copy below $d000 that the program moves into place.
// Each piece goes in the first place that is free, in that order.  When that
// layout fails, the others are tried in their order
// (c64/program/vic_layouts.h) with the program's code moved off $0801
// (c64/program/show_code.h): the start at $0801, the tune, the screens and
// bitmap, the players, the code, the tune's copy (moved where it belongs by
// the code) and for a bitmap at $e000 its copy (moved by the start); the
// first that fits is taken.
// Nothing above $cfff is placed but the tune and that bitmap: the .prg file
// must not reach the I/O area.  A player's size is known without building
// it: its code and its tables, whole pages, are the same for every grid at
// every whole page.
#pragma once

#include "c64/machine/memory_map.h"
#include "c64/program/show_code.h"
#include "c64/program/vic_layouts.h"
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int show_vectors = 0xfffa;  // the interrupt vectors, up to $ffff
inline constexpr int show_load_address = 0x0801;  // BASIC start: where SYS 2061 finds the program

// Where the parts of a show player lie from its origin: the code up to tables, its tables
// (colour steps, cell lists) up to colours, the picture's colour data up to size.
struct show_player_extent {
    int tables = 0;
    int colours = 0;
    int size = 0;
};

// A tune that the program moves into place at its start, in whole pages (all of them, or
// beside a moved program its pages below $0900); pages 0: none.
struct tune_move {
    int pages = 0;
    int from = 0;  // the page the file holds it at
    int to = 0;    // the page it runs at
};

struct show_memory_plan {
    std::vector<memory_range> used;  // everything as the program runs
    std::vector<memory_range> file;  // what the .prg file holds beside that, where it loads
    vic_bank bank;
    int player_count = 1;
    std::array<int, 2> player_origins{};  // the fade-in player's, then the fade-out's
    tune_move move;
    int rate_code = 0;       // where the rate code of a CIA-timed tune lies (c64/program/show_rate.h); 0: none
    int tune_loaded_at = 0;  // where the file holds the tune's first byte (and what follows, up to the moved pages)
    int file_end = 0;        // one past the last byte the file loads
    int code_origin = show_load_address;  // where the code runs; elsewhere: the file starts with the start
    start_move bitmap_move;               // the bitmap the start moves to $e000 (bank 3); pages 0: none
    int bitmap_loaded_at = 0;             // where the file holds the bitmap
};

// How far the show program's code lies from $0801 (whole pages).
constexpr int show_code_shift(const show_memory_plan& plan) { return plan.code_origin - show_load_address; }

// One past the show program's code at $0801.
int show_code_end();

// The size of the show program's code.
int show_code_size();

// The extent of the show program's player of an Art Studio (hires) or Koala picture at any
// whole page, with any grid and fade.
show_player_extent show_player_size(bool hires);

// Why the tune cannot lie where it loads beside any program (over the I/O area or the
// interrupt vectors), or "" when it can.
std::string show_tune_clash(const psid_tune& tune);

// Plans the program for a hires or multicolour picture, one player or two (a sequence), around
// the tune (or none) and what its footprint (or none) writes. False with a plain reason when
// something cannot be placed in any layout; plan.used then holds what was placed and what
// clashes. A CIA-timed tune's rate code (rate_code_size bytes, 0: none) goes at the first page
// with room after the players.
[[nodiscard]] bool plan_show_memory(bool hires, int player_count, const psid_tune* tune,
                                    const tune_footprint* footprint, show_memory_plan& plan, std::string& reason,
                                    int rate_code_size = 0);
