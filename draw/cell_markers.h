// Cell markers: a painted cell shows its piece of the picture darkened to
// about half, with its fade value in hex on top.  Each marker is built in the
// 16x16 cell_texture and copied into the 15x15 box that leaves the cell's top
// row and left column (where the grid dots run) untouched.
#pragma once

#include <cstdint>
#include <span>

// Draws the marker of the cell whose picture-area offset is (x, y) = (16c, 16r), showing value.
void draw_cell_marker(int x, int y, std::uint8_t value);

// Puts the cell's plain picture back into its marker box.
void erase_cell_marker(int x, int y);

// Draws the marker of every cell whose fade value is not 0.
void draw_all_cell_markers();

struct marked_cell {
    int x;  // the cell's offset in the picture area, 16c and 16r, as for draw_cell_marker
    int y;
    std::uint8_t value;
};

// Draws many markers at once, as draw_cell_marker would one after another.
void draw_cell_markers(std::span<const marked_cell> cells);
