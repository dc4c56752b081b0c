// Each transform maps a whole grid to a new one; reverse and stretch look at
// the grid's smallest and largest values first.  A transform is named in text
// as "name" or "name:amount" with a whole decimal amount.
#include "core/transforms.h"

#include "core/whole_number.h"

#include <algorithm>

namespace {

// (v - low) * top / span rounded to the nearest whole number, halves up.
int scaled(int v, int low, int span, int top) { return ((v - low) * top * 2 + span) / (span * 2); }

}  // namespace

std::optional<grid_transform> parse_transform(std::string_view text)
{
    if (text == "reverse")
        return grid_transform{transform_kind::reverse, 0};
    if (text == "mirror-x")
        return grid_transform{transform_kind::mirror_x, 0};
    if (text == "mirror-y")
        return grid_transform{transform_kind::mirror_y, 0};
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = text.substr(0, colon);
    const std::string_view amount = text.substr(colon + 1);
    if (name == "shift") {
        if (const auto k = parse_whole_number(amount, -255, 255))
            return grid_transform{transform_kind::shift, *k};
    } else if (name == "stretch") {
        if (const auto n = parse_whole_number(amount, 0, 255))
            return grid_transform{transform_kind::stretch, *n};
    }
    return std::nullopt;
}

fade_grid apply_transform(const fade_grid& grid, grid_transform transform)
{
    const auto [low_it, high_it] = std::minmax_element(grid.begin(), grid.end());
    const int low = *low_it, high = *high_it;
    fade_grid result{};
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            const int v = grid[static_cast<std::size_t>(fade_cell_index(column, row))];
            int out = v;
            switch (transform.kind) {
            case transform_kind::reverse:
                out = low + high - v;
                break;
            case transform_kind::mirror_x:
                out = grid[static_cast<std::size_t>(fade_cell_index(fade_columns - 1 - column, row))];
                break;
            case transform_kind::mirror_y:
                out = grid[static_cast<std::size_t>(fade_cell_index(column, fade_rows - 1 - row))];
                break;
            case transform_kind::shift:
                out = std::clamp(v + transform.amount, 0, 255);
                break;
            case transform_kind::stretch:
                // A grid of one value has no spread to scale: every cell becomes the smallest, 0.
                out = high == low ? 0 : scaled(v, low, high - low, std::clamp(transform.amount, 0, 255));
                break;
            }
            result[static_cast<std::size_t>(fade_cell_index(column, row))] = static_cast<std::uint8_t>(out);
        }
    return result;
}
