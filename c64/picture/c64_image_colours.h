// The colours of an image's picture area, gathered once so that palettes can
// be tried on its few distinct colours rather than on every pixel: each
// distinct colour (a pixel that is not opaque counts as its colour over
// black), how many pixels have it, and for every pixel which of them it is.
// A picture has few colours but changes them from pixel to pixel, so the
// pixels are looked up through a small cache of the pixels last seen, and
// the distinct colours are kept in an open-addressing table that is never
// cleared between images.  The record's buffers are kept by the caller from
// image to image: a small picture's conversion would otherwise spend most of
// its time allocating them.
#pragma once

#include "c64/picture/c64_cells.h"
#include "c64/picture/c64_image.h"

#include <array>
#include <cstdint>
#include <vector>

// A colour's channels, 0..255 each.
struct pixel_rgb {
    int red, green, blue;
};

// A pixel 0xAARRGGBB as its colour over black.
inline pixel_rgb rgb_of(std::uint32_t pixel)
{
    const int alpha = static_cast<int>(pixel >> 24);
    pixel_rgb colour{static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                     static_cast<int>(pixel & 0xFF)};
    if (alpha != 255) {
        colour.red = (colour.red * alpha + 127) / 255;
        colour.green = (colour.green * alpha + 127) / 255;
        colour.blue = (colour.blue * alpha + 127) / 255;
    }
    return colour;
}

// A colour as 0x00RRGGBB, and back.
inline std::uint32_t packed(const pixel_rgb& c)
{
    return static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 |
           static_cast<std::uint32_t>(c.blue);
}

inline pixel_rgb unpacked(std::uint32_t c)
{
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}

// Every distinct colour of the picture area, how often it occurs, and for every pixel of the
// area (row by row) which of them it is.
struct area_colours {
    std::vector<std::uint32_t> distinct;  // as 0x00RRGGBB, over black, in the order first met
    std::vector<long> count;
    std::vector<std::uint32_t> index;     // per pixel of the area
    std::vector<std::uint8_t> number;     // per distinct colour: its C64 colour (filled by the caller)

    // The distinct colours by value: open addressing in a table of a power of two slots, at
    // most half full. A slot is in use when it carries the number of the current fill, so
    // that the table need not be cleared between fills.
    struct slot {
        std::uint32_t colour = 0;
        std::uint32_t index = 0;
        std::uint32_t fill = 0;
    };
    std::vector<slot> slots;
    int slot_bits = 0;
    std::uint32_t fill = 0;

    // A picture has few colours but changes them from pixel to pixel (dithering): a small
    // cache of the pixels last seen, by a hash of their value, spares most table look-ups.
    // An entry counts in the fill that it carries, so that it too is never cleared.
    struct recent_pixel {
        std::uint32_t pixel = 0;
        std::uint32_t index = 0;
        std::uint32_t fill = 0;
    };
    std::array<recent_pixel, 256> recent{};
};

// Fills area with the colours of the cells of the image's picture area, at the form's place
// and scale (cells x 8 x scale pixels each way).
void colours_of_area(const rgb_image& image, const image_form& form, const cell_area& cells, area_colours& area);
