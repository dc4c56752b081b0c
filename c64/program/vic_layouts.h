// Every place the show program's screens and bitmap can take, in its fixed order
// of preference.  The VIC-II sees one 16 KiB bank ($dd00), a screen matrix
// at any of its sixteen 1 KiB slots and a bitmap at its first or second
// 8 KiB; it sees the character ROM instead of RAM at $1000-$1fff and
// $9000-$9fff (banks 0 and 2).  The CPU must be able to fill them: nothing
// on the zero page and stack, nothing in the I/O area at $d000-$dfff (the
// program keeps I/O in), and a bitmap at $e000 (bank 3) is loaded below
// $d000 and moved there at the start, since a LOAD must not reach the I/O
// area.  The order: the four layouts the program has always chosen from, in
// the order it tries them, then bank 0, 1, 2 and 3 with every other bitmap
// half and pair of screen slots, lower slots first.
#pragma once

#include <string>
#include <vector>

inline constexpr int show_bitmap_size = 8000;
inline constexpr int show_screen_size = 1000;

// A bank of the VIC-II with its two screen matrices (the fade draws into the one not shown).
struct vic_bank {
    int bank_bits = 0;  // $dd00 bits 0-1
    int screen = 0;
    int bitmap = 0;
    int d018 = 0;
    int screen_b = 0;
    int d018_b = 0;
};

// The layouts the show program has always tried, in its order.
const std::vector<vic_bank>& first_vic_layouts();

// Every layout, the first ones first.
const std::vector<vic_bank>& all_vic_layouts();

// "bank 1 (screens at $4000 and $4400, bitmap at $6000)".
std::string vic_layout_text(const vic_bank& bank);
