// Transforms of a whole grid: reverse, mirror-x, mirror-y, shift:K, stretch:N.
#pragma once

#include "core/fade_grid.h"

#include <optional>
#include <string_view>

enum class transform_kind { reverse, mirror_x, mirror_y, shift, stretch };

struct grid_transform {
    transform_kind kind = transform_kind::reverse;
    int amount = 0;  // K of shift (-255..255), N of stretch (0..255)
};

// The transform a text names ("reverse", "shift:-3", "stretch:100"); nullopt when it names none.
std::optional<grid_transform> parse_transform(std::string_view text);

// The grid with the transform applied.
fade_grid apply_transform(const fade_grid& grid, grid_transform transform);
