// Where a picture show (c64/program/picture_show.h) lies.  Fixed: the code at
// $0801, the two VIC-II slots that take turns (bank 1: bitmap $4000,
// screens $6000 and $6400, so that $6800-$bfff is free in one piece; bank 3:
// screens $c000 and $c400, bitmap $e000 under the KERNAL), the I/O area and
// the interrupt vectors.  Then the tune where it loads and the RAM it writes
// outside its file, the player places (one Koala show player each, at
// $6800 or else whole pages from the top of $0800-$cfff down; two, for the
// fade-in and the fade-out players, where the show fits so, else one that
// each player is decrunched to in turn) and the crunched blocks (or
// chunks of them), each at the first byte from $0800 up where it fits.  A
// piece that clashes with a fixed one or finds no room is refused by its
// name.  Only the blocks and the tune are in the file, which must end below
// $d000.
#pragma once

#include "c64/machine/memory_map.h"
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"

#include <string>
#include <vector>

inline constexpr int show_slot_count = 2;
inline constexpr int show_slot_screens[show_slot_count] = {0x6000, 0xc000};  // screen A; B is $0400 on
inline constexpr int show_slot_bitmaps[show_slot_count] = {0x4000, 0xe000};
inline constexpr int show_slot_d018[show_slot_count][2] = {{0x80, 0x90}, {0x08, 0x18}};  // screen A, screen B
inline constexpr int show_slot_bank_bits[show_slot_count] = {2, 0};  // $dd00 bits 0-1: bank 1, bank 3
inline constexpr int show_decrunch_zero_page = 0xe0;                 // the decruncher's 11 bytes
inline constexpr int show_decrunch_zero_page_size = 11;

struct picture_show_plan {
    std::vector<memory_range> used;  // everything placed so far, as it lies once the show runs
    int place = 0;                   // where each fade-in player is decrunched to
    int out_place = 0;               // ... each fade-out player: place itself, or a second place
    int file_end = 0;                // one past the last byte the file loads
};

// The fixed pieces, the tune (or none) with what its footprint writes, and the player place
// of player_size bytes, or two (fade-in and fade-out). False with a plain reason naming what
// clashes or finds no room.
[[nodiscard]] bool plan_picture_show(const psid_tune* tune, const tune_footprint* footprint, int player_size,
                                     bool two_places, picture_show_plan& plan, std::string& reason);

// Places a crunched block of size bytes named what at the first free byte from $0800 up
// below $d000; its address, or -1 with the reason.
int place_show_block(picture_show_plan& plan, int size, const std::string& what, std::string& reason);

// The largest free range from $0800 up below $d000 (end == start when there is none).
memory_range largest_show_gap(const picture_show_plan& plan);
