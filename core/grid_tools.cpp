#include "core/grid_tools.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool on_grid(grid_cell c) { return c.column >= 0 && c.column < fade_columns && c.row >= 0 && c.row < fade_rows; }

}  // namespace

std::vector<grid_cell> line_cells(grid_cell from, grid_cell to)
{
    // Bresenham's line in its all-octant form: the error term decides, step by step, whether to
    // move along x, along y or both.
    std::vector<grid_cell> cells;
    const int dx = std::abs(to.column - from.column);
    const int dy = -std::abs(to.row - from.row);
    const int step_x = from.column < to.column ? 1 : -1;
    const int step_y = from.row < to.row ? 1 : -1;
    int error = dx + dy;
    grid_cell at = from;
    while (true) {
        cells.push_back(at);
        if (at == to)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.column += step_x;
        }
        if (twice <= dx) {
            error += dx;
            at.row += step_y;
        }
    }
    return cells;
}

std::vector<cell_value> ramp_cells(grid_cell from, grid_cell to, std::uint8_t first_value)
{
    std::vector<cell_value> ramp;
    std::uint8_t value = first_value == 0 ? 1 : first_value;
    for (const grid_cell c : line_cells(from, to)) {
        if (on_grid(c))
            ramp.push_back({fade_cell_index(c.column, c.row), value});
        value = next_fade_value(value);
    }
    return ramp;
}

std::vector<cell_value> rectangle_cells(grid_cell from, grid_cell to, std::uint8_t value)
{
    std::vector<cell_value> cells;
    const int left = std::clamp(std::min(from.column, to.column), 0, fade_columns - 1);
    const int right = std::clamp(std::max(from.column, to.column), 0, fade_columns - 1);
    const int top = std::clamp(std::min(from.row, to.row), 0, fade_rows - 1);
    const int bottom = std::clamp(std::max(from.row, to.row), 0, fade_rows - 1);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            cells.push_back({fade_cell_index(column, row), value});
    return cells;
}

std::vector<cell_value> flood_cells(const fade_grid& grid, grid_cell start, std::uint8_t value)
{
    std::vector<cell_value> cells;
    if (!on_grid(start))
        return cells;
    const std::uint8_t old_value = grid[fade_cell_index(start.column, start.row)];
    std::vector<bool> seen(fade_cell_count, false);
    std::vector<grid_cell> pending{start};
    seen[fade_cell_index(start.column, start.row)] = true;
    while (!pending.empty()) {
        const grid_cell c = pending.back();
        pending.pop_back();
        cells.push_back({fade_cell_index(c.column, c.row), value});
        for (const grid_cell n : {grid_cell{c.column - 1, c.row}, grid_cell{c.column + 1, c.row},
                                  grid_cell{c.column, c.row - 1}, grid_cell{c.column, c.row + 1}}) {
            if (!on_grid(n))
                continue;
            const int index = fade_cell_index(n.column, n.row);
            if (!seen[index] && grid[index] == old_value) {
                seen[index] = true;
                pending.push_back(n);
            }
        }
    }
    std::sort(cells.begin(), cells.end(), [](const cell_value& a, const cell_value& b) { return a.cell < b.cell; });
    return cells;
}

void apply_cells(fade_grid& grid, const std::vector<cell_value>& cells)
{
    for (const cell_value& c : cells)
        grid[c.cell] = c.value;
}
