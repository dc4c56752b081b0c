// Where pixel (x, y) of a width x height picture stands in its row-by-row pixel vector.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Throws for a point outside the picture, so a missing or short picture fails the test cleanly.
inline std::size_t pixel_index(int x, int y, int width, int height)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                                std::to_string(width) + "x" + std::to_string(height));
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}
