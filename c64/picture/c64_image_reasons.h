// The texts that say why an image or a picture of colour numbers is no C64
// picture: the size that fits no form, the colour farthest from the palette,
// the doubled pixel that is no 2x2 block, the cells that break a mode's rules.
// Each names what the user can find in the image (a pixel in the image's own
// coordinates, a colour as #RRGGBB, a cell as (column,row) with its colour
// numbers), so that the fault can be mended in the pixel editor it came from.
// Only text is made here; what is refused, and why, is decided by the
// encoders (c64_cells.h) and the image's steps (c64_image.h).
#pragma once

#include "c64/picture/c64_image.h"
#include "c64/picture/c64_palette_clear.h"
#include "c64/picture/c64_palette_match.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A cell that breaks a mode's rules, and the colours it holds.
struct broken_cell {
    int column, row;
    std::uint16_t colours;  // bit n: colour number n occurs
};

// The image's size, which fits none of image_forms.
std::string image_size_reason(const rgb_image& image);

// The image's size, which is not columns x rows cells.
std::string cells_size_reason(const rgb_image& image, int columns, int rows);

// The first pixel of a picture of colour numbers (its index, row by row) that differs from
// its right neighbour, in a picture that must be multicolour.
std::string unpaired_pixel_reason(std::size_t index);

// The cells that break the multicolour rules, with the picture's shared background, written
// into reason (as are the reasons below, in place, so that a kept string is reused).
void multicolour_rules_reason(std::string& reason, const std::vector<broken_cell>& broken, std::uint8_t background);

// The cells that have more than two colours, written into reason.
void hires_rules_reason(std::string& reason, const std::vector<broken_cell>& broken);

// "(x, y)": the index-th pixel of the picture area, width pixels wide, in the image's own
// coordinates.
std::string area_pixel_text(const image_form& form, std::size_t width, std::size_t index);

// The colour (0x00RRGGBB) at pixel, distance from its nearest C64 colour number in palette,
// which was given or else found; closest, when not null, adds the palettes that came closest.
// Written into reason.
void colour_reason(std::string& reason, std::uint32_t colour, const std::string& pixel, double distance,
                   std::uint8_t number, const published_palette& palette, bool given, const closest_palettes* closest);

// The colours in doubt of a picture that no published palette fits, the largest distance of
// any from palette, the one that fits best, written into reason.
void doubtful_reason(std::string& reason, const std::vector<doubtful_colour>& doubtful, double largest,
                     const published_palette& palette);

// The warning for a picture that no published palette fits but whose colours map one to one
// onto the C64's: read in palette, its colours up to largest from it.
std::string unknown_palette_warning(double largest, const published_palette& palette);

// A pixel of a doubled picture and its colour number that differ from those of the top-left
// pixel of its 2x2 block, written into reason.
void block_reason(std::string& reason, const std::string& pixel, std::uint8_t number, const std::string& block_pixel,
                  std::uint8_t block_number);

// Puts before rules that they are those of a multicolour picture (its pixels in pairs).
void multicolour_reason(std::string& rules);

// Puts before rules that they are those of a hires picture, as its pixel that differs from its
// right neighbour shows.
void hires_reason(std::string& rules, const std::string& pixel);
