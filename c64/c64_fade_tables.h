// The tables the C64 fade code plays from, as plain byte arrays: the program
// of `dusklet-fade prg` places them at the addresses of its memory map, the
// player of `dusklet-fade player` wherever the coder's origin puts them.
//
// The 1000 cells are split into blocks of 250; a cell's position in its block
// is 1..250 (0 ends a list), cell = 250 * block + position - 1.  Every table
// is whole pages, each page indexed by a byte, so that the code reads them
// page-aligned and no indexed read crosses a page.
#pragma once

#include "c64/c64_fade.h"

#include <array>
#include <cstdint>

inline constexpr int c64_block_cells = 250;
inline constexpr int c64_block_count = 4;

struct c64_fade_tables {
    // Page k: every screen byte at fade step k, both nibbles mapped (colour memory maps through
    // the same page, since its high nibble does not matter).
    std::array<std::uint8_t, 256 * fade_length> maps{};
    // heads[256 * block + value]: the position of the first cell of that value, 0 for none.
    std::array<std::uint8_t, 256 * c64_block_count> heads{};
    // nexts[256 * block + position]: the position of the next cell with the same value, 0 at the end.
    std::array<std::uint8_t, 256 * c64_block_count> nexts{};
    // The picture's screen bytes and colour memory (low nibble) by block and position.
    std::array<std::uint8_t, 256 * c64_block_count> orig_screen{};
    std::array<std::uint8_t, 256 * c64_block_count> orig_colram{};
    // The Koala background rule.
    background_switch background;
};

// The tables that play the grid's fade of picture with the settings.
c64_fade_tables make_c64_fade_tables(const c64_picture& picture, const fade_grid& grid,
                                     const c64_fade_settings& settings);
