// The cell logic of the editor's mouse tools, on grid positions: the straight
// line of cells between two cells (Bresenham: every step moves to one of the
// eight neighbours, so a line never skips a cell), the ramp of values along
// it, the rectangle between two cells, and the 4-connected region of equal
// value around a cell.
#pragma once

#include "core/fade_grid.h"

#include <cstdint>
#include <vector>

struct grid_cell {
    int column;
    int row;
    bool operator==(const grid_cell&) const = default;
};

struct cell_value {
    int cell;  // index into the grid
    std::uint8_t value;
};

// The cells of the straight line from `from` to `to`, both included, in order from `from`.
std::vector<grid_cell> line_cells(grid_cell from, grid_cell to);

// The value after v when counting up: 255 wraps to 1, never to 0.
constexpr std::uint8_t next_fade_value(std::uint8_t v) { return v == 255 ? 1 : static_cast<std::uint8_t>(v + 1); }

// The ramp from `from` to `to`: the first cell gets first_value, each further cell one more.
std::vector<cell_value> ramp_cells(grid_cell from, grid_cell to, std::uint8_t first_value);

// Every cell of the rectangle with corners `from` and `to`, given value, row by row.
std::vector<cell_value> rectangle_cells(grid_cell from, grid_cell to, std::uint8_t value);

// The cells 4-connected to start that hold the same value as start, start included, given value.
std::vector<cell_value> flood_cells(const fade_grid& grid, grid_cell start, std::uint8_t value);

// Writes the values into the grid.
void apply_cells(fade_grid& grid, const std::vector<cell_value>& cells);
