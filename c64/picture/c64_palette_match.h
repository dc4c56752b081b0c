// Matching an image's colours to a C64 palette: the nearest of a palette's
// sixteen colours to a colour (the lower number among equals), the published
// palette that fits a picture best, and the published palettes that came
// closest to a picture that none fits (for the reason that says so).  The
// fit of a palette is the summed RGB distance of the pixels to their nearest
// colours, summed over the picture's distinct colours (c64_image_colours.h)
// in the order they were met, so that a total is the same to the last bit
// however far other palettes got.  Most palettes lose soon, so every sum
// may stop as soon as its palette has lost; the fits are left as far as they
// went, and the closest palettes go on from there.  In a published palette
// the nearest colour is sought only among the one or two that can be nearest
// anywhere in the colour's block of 16x16x16 colours, worked out the first
// time a colour of the block is matched.  Whether a colour lies within
// colour_tolerance (c64_palettes.h) is the caller's to judge.
#pragma once

#include "c64/picture/c64_image_colours.h"
#include "c64/picture/c64_palettes.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A palette's channels one array each, so that the sixteen distances of a colour are worked
// out side by side.
struct palette_channels {
    std::array<int, 16> red{}, green{}, blue{};
};

// The channels of palette's colours.
constexpr palette_channels channels_of(const published_palette& palette)
{
    palette_channels channels;
    for (std::size_t n = 0; n < 16; ++n) {
        channels.red[n] = palette.colours[n].red;
        channels.green[n] = palette.colours[n].green;
        channels.blue[n] = palette.colours[n].blue;
    }
    return channels;
}

// The channels of every published palette, in the order of published_palettes.
inline constexpr std::array<palette_channels, published_palettes.size()> published_channels = [] {
    std::array<palette_channels, published_palettes.size()> all{};
    for (std::size_t p = 0; p < all.size(); ++p)
        all[p] = channels_of(published_palettes[p]);
    return all;
}();

struct nearest_colour {
    std::uint8_t number = 0;
    double distance = 0;
};

// The nearest colour of palette to colour, and its distance; the lower number among equals.
nearest_colour nearest_in(const palette_channels& palette, const pixel_rgb& colour);

// How well a palette fits the picture: the summed distance of the area's pixels to their
// nearest colours, summed colour by colour in the order the colours were met, and the largest
// distance of any (squared). A fit may stop part way, once its palette has lost.
struct palette_fit {
    std::size_t summed = 0;  // the first colours summed
    double total = 0;
    int largest = 0;
};

using palette_fits = std::array<palette_fit, published_palettes.size()>;

// The published palette with the least summed distance over area's colours; the earlier
// among equals. The fits are left as far as they went.
std::size_t best_palette(const area_colours& area, palette_fits& fits);

// A published palette and the largest squared distance of a picture's colour from it.
struct palette_distance {
    int squared = 0;
    std::size_t palette = 0;
};

// The (up to) three published palettes whose largest distances are the least, least first.
struct closest_palettes {
    std::array<palette_distance, 3> three{};
    std::size_t found = 0;
};

// The three published palettes whose largest distances over area's colours are the least
// (the earlier among equals), going on from the fits best_palette left; farthest is the
// colour farthest from the palette that fits best.
closest_palettes find_closest_palettes(const area_colours& area, const palette_fits& fits, std::size_t farthest);
