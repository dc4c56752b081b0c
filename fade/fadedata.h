// The fade grid: one byte per 8x8 character cell of a C64 picture, the frame
// at which that cell starts its 16-frame fade; 0 for a cell never painted.
// Its only stored form is the fadedata file, the 1000 bytes in grid order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int fade_columns = 40;
inline constexpr int fade_rows = 25;
inline constexpr int fade_cell_count = fade_columns * fade_rows;

// Row-major: the cell of column c and row r is element 40 * r + c.
extern std::array<std::uint8_t, fade_cell_count> fadedata;

// Index of the cell at column c, row r.
constexpr int fade_cell_index(int column, int row) { return row * fade_columns + column; }

// Replaces every cell with the first 1000 bytes of the file, writing the progress line.
// On failure returns false, leaves the grid exactly as it was and sets error_message.
[[nodiscard]] bool load_fadedata(const std::string& file_name, std::string& error_message);

// Writes the grid as a 1000-byte file, writing the progress line. On failure returns false
// with error_message set; a file that was there before is left as it was.
[[nodiscard]] bool save_fadedata(const std::string& file_name, std::string& error_message);

// Sets every cell to 0.
void clear_fadedata();
