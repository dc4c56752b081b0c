// Where the main screen shows a cell, and whether a screenshot shows its
// marker: shared by the window tests that paint.
#pragma once

#include "tests/support/window_harness.h"

#include <string_view>

// Screen position of the middle of cell (c, r).
inline int cell_x(int c) { return 28 + 16 * c; }
inline int cell_y(int r) { return 88 + 16 * r; }

// A pixel inside the marker box of cell (c, r) away from where the value text goes.
inline rgb marker_sample(const screenshot& shot, int c, int r) { return shot.at(21 + 16 * c + 13, 81 + 16 * r + 13); }

// True when shot shows cell (c, r) with its marker (the picture at half brightness) and value,
// plain being the same screen without it.
inline bool cell_marked(const screenshot& plain, const screenshot& shot, int c, int r, std::string_view value)
{
    const rgb before = marker_sample(plain, c, r);
    const rgb now = marker_sample(shot, c, r);
    auto half = [](unsigned char v) { return static_cast<unsigned char>(v * 127 / 255); };
    return near(now, {half(before.r), half(before.g), half(before.b)}, 2) &&
           text_mismatch(shot, 22 + 16 * c, 84 + 16 * r, value).empty();
}

// True when cell (c, r) looks exactly as in plain.
inline bool cell_unmarked(const screenshot& plain, const screenshot& shot, int c, int r)
{
    for (int y = 80 + 16 * r; y < 96 + 16 * r; ++y)
        for (int x = 20 + 16 * c; x < 36 + 16 * c; ++x)
            if (!(shot.at(x, y) == plain.at(x, y)))
                return false;
    return true;
}
