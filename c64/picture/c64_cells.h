// The cell rules of the VIC-II's two bitmap modes, and the encoders that put
// a picture of colour numbers (0..15, one a pixel) into the bitmap, screen
// and colour memory bytes of a c64_picture.  Multicolour: every pixel pair
// is one pixel, at most four colours in a cell, and a cell of four holds the
// one background colour that all such cells share.  Hires: at most two
// colours in a cell.  Each encoder checks the rules on every cell before it
// writes anything, so that a picture that breaks them leaves the one given
// untouched, and names the cells that break them (c64_image_reasons.h).  The
// area forms read only the cells at the top left, for small pictures.
#pragma once

#include "c64/picture/c64_picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr int cell_columns = 40;
inline constexpr int cell_rows = 25;

// The picture's cells that are read: all 40x25, or fewer at the top left.
struct cell_area {
    int columns = cell_columns;
    int rows = cell_rows;
};

// A multicolour picture of 320x200 colour numbers (0..15, row by row): every pixel pair one
// multicolour pixel, at most four colours in a cell, and every cell of four holding the one
// background colour they share. On failure returns false with the first pixel that differs
// from its right neighbour, or the cells that break the rules.
[[nodiscard]] bool encode_multicolour(std::span<const std::uint8_t, c64_pixel_count> colours,
                                      c64_picture& picture, std::string& reason);

// A hires picture of 320x200 colour numbers: at most two colours in a cell. On failure
// returns false with the cells that have more.
[[nodiscard]] bool encode_hires(std::span<const std::uint8_t, c64_pixel_count> colours, c64_picture& picture,
                                std::string& reason);

// The index of the first pixel of area (row by row) that differs from its right neighbour,
// the left one of a pair; none when every pixel pair is one colour.
std::optional<std::size_t> first_unpaired_pixel(std::span<const std::uint8_t, c64_pixel_count> colours,
                                                const cell_area& area);

// encode_multicolour on the cells of area only; the other cells of picture are left empty.
// background_cells is set to the count of cells of four colours, which show the background.
[[nodiscard]] bool encode_multicolour_area(std::span<const std::uint8_t, c64_pixel_count> colours,
                                           const cell_area& area, c64_picture& picture, std::string& reason,
                                           int& background_cells);

// encode_hires on the cells of area only; the other cells of picture are left empty.
[[nodiscard]] bool encode_hires_area(std::span<const std::uint8_t, c64_pixel_count> colours, const cell_area& area,
                                     c64_picture& picture, std::string& reason);
