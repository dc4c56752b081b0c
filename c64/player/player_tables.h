// The tables the C64 fade code plays from, as plain byte arrays: the program
// of `dusklet-fade prg` places them at the addresses of its memory map, the
// player of `dusklet-fade player` wherever the coder's origin puts them.
//
// The 1000 cells are split into blocks of 250; a cell's position in its block
// is 1..250 (0 ends a list), cell = 250 * block + position - 1.  Every table
// is whole pages, each page indexed by a byte, so that the code reads them
// page-aligned and no indexed read crosses a page.
#pragma once

#include "c64/fade/c64_fade.h"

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

// The show program's player writes colour memory behind the beam, group by group of cells in
// screen order, each group after the beam has fetched its last row and before it fetches its
// first row again.  A group's colours must fit into that window, so the groups are small at
// both ends of the screen, where the window is shortest, and whole blocks in the middle.  A
// group lies within one block; its lists end at its last position.
struct c64_cell_group {
    int block;
    int first;  // position 1..250 within the block
    int count;
};

inline constexpr std::array<c64_cell_group, 8> c64_cell_groups{{
    {0, 1, 40},   // row 0
    {0, 41, 80},  // rows 1-2
    {0, 121, 130},
    {1, 1, 250},
    {2, 1, 250},
    {3, 1, 130},
    {3, 131, 80},  // rows 22-23
    {3, 211, 40},  // row 24
}};

// The screen's index (0..999) of a group's first cell.
constexpr int group_first_cell(const c64_cell_group& group) { return c64_block_cells * group.block + group.first - 1; }

constexpr bool cell_groups_cover_the_screen()
{
    int cell = 0;
    for (const c64_cell_group& group : c64_cell_groups) {
        if (group_first_cell(group) != cell || group.first + group.count - 1 > c64_block_cells)
            return false;
        cell += group.count;
    }
    return cell == fade_cell_count;
}
static_assert(cell_groups_cover_the_screen(), "the groups take the cells in screen order, once each");

struct c64_group_lists {
    // heads[256 * group + value]: the position of the group's first cell of that value, 0 for none.
    std::array<std::uint8_t, 256 * c64_cell_groups.size()> heads{};
    // nexts[256 * block + position]: the next cell of the same value in the same group, 0 at the end.
    std::array<std::uint8_t, 256 * c64_block_count> nexts{};
};

// The cells of each value, linked group by group.
c64_group_lists make_c64_group_lists(const fade_grid& grid);

// The tables that play the grid's fade of picture with the settings.
c64_fade_tables make_c64_fade_tables(const c64_picture& picture, const fade_grid& grid,
                                     const c64_fade_settings& settings);
