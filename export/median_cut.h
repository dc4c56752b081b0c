// Median cut: a palette of at most N colours for a larger set of colours,
// each weighted by how many pixels show it.  The box of colours with the
// largest spread (its widest channel range squared, times its pixels) is cut
// in two at the weighted median of that channel until there are N boxes;
// each box becomes the pixel-weighted mean of its colours, and every colour
// maps to the nearest of those means (often its own box's, not always).  No
// dithering: a fade's frames stay stable where the picture does not change.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct colour_count {
    std::uint32_t rgb;    // 0x00RRGGBB
    std::uint64_t count;  // pixels of that colour, at least 1
};

struct colour_palette {
    std::vector<std::uint32_t> colours;  // 0x00RRGGBB, at most the number asked for
    std::vector<std::uint8_t> index_of;  // palette index of each input colour, in input order
};

// The palette of at most max_colours (1..256) for the given distinct colours. When they are
// no more than max_colours the palette is the colours themselves, in input order.
colour_palette median_cut(std::span<const colour_count> colours, int max_colours);
