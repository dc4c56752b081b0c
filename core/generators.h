// Generators: whole grids made from a shape.  A shape gives every cell a
// position t from 0 (first) to 1 (last); the cell gets round(t * N), where N
// (1..255) is the last start frame.
#pragma once

#include "core/fade_grid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class fade_shape { sweep_right, sweep_down, diagonal, circle, diamond, box, spiral, dissolve, brightness };

struct shape_settings {
    fade_shape shape = fade_shape::sweep_right;
    int last_frame = 255;          // N, 1..255
    int centre_column = 20;        // circle, diamond and box
    int centre_row = 12;
    std::uint32_t seed = 1;        // dissolve
    bool reverse = false;          // t becomes 1 - t
    // brightness: the picture as 320x200 ARGB8888 pixels; empty for the other shapes.
    std::span<const std::uint32_t> picture_pixels;
};

// The shape of a name as the command line and its guide spell it ("sweep-right", ...).
std::optional<fade_shape> shape_named(std::string_view name);
std::string_view shape_name(fade_shape shape);

// The grid of the shape. A brightness shape without a 320x200 picture gives all zeros.
fade_grid generate_shape(const shape_settings& settings);
