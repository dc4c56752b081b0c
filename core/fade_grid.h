// The fade grid as a value: one byte per 8x8 character cell of a C64
// picture, the frame at which that cell starts its 16-frame fade; 0 for a
// cell never painted.  Its only stored form is the fadedata file, the 1000
// bytes in grid order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

inline constexpr int fade_columns = 40;
inline constexpr int fade_rows = 25;
inline constexpr int fade_cell_count = fade_columns * fade_rows;

// The picture under the grid, 8x8 pixels a cell.
inline constexpr int picture_width = 8 * fade_columns;
inline constexpr int picture_height = 8 * fade_rows;
inline constexpr int picture_pixel_count = picture_width * picture_height;

// Row-major: the cell of column c and row r is element 40 * r + c.
using fade_grid = std::array<std::uint8_t, fade_cell_count>;

// Index of the cell at column c, row r.
constexpr int fade_cell_index(int column, int row) { return row * fade_columns + column; }

// Fills grid from the bytes of a fadedata file, which hold at least 1000 bytes (the first
// 1000 are the grid). On failure returns false with a plain reason; grid is then untouched.
[[nodiscard]] bool parse_fadedata(std::span<const std::uint8_t> bytes, fade_grid& grid, std::string& reason);
