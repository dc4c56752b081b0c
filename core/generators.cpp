// Every shape is reduced to one exact position per cell, written as
// t = sqrt(a / b) with whole numbers a <= b: a linear position p / q is
// sqrt(p^2 / q^2), a Euclidean distance d / dmax is sqrt(d^2 / dmax^2).  The
// value round(t * N) (halves up) then follows from comparing whole numbers,
// so that no floating-point rounding can move a cell that lies exactly
// between two frames.  The orders (spiral, dissolve, brightness) give each
// cell its place 0..999 in the order, and t = place / 999.
#include "core/generators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

struct shape_entry {
    fade_shape shape;
    std::string_view name;
};

constexpr std::array<shape_entry, 9> shape_table{{
    {fade_shape::sweep_right, "sweep-right"},
    {fade_shape::sweep_down, "sweep-down"},
    {fade_shape::diagonal, "diagonal"},
    {fade_shape::circle, "circle"},
    {fade_shape::diamond, "diamond"},
    {fade_shape::box, "box"},
    {fade_shape::spiral, "spiral"},
    {fade_shape::dissolve, "dissolve"},
    {fade_shape::brightness, "brightness"},
}};

// A cell's position t = sqrt(a / b), 0 <= a <= b, b > 0.
struct position {
    std::int64_t a;
    std::int64_t b;
};

constexpr position linear(std::int64_t p, std::int64_t q) { return {p * p, q * q}; }

// t * last to the nearest whole number in floating point: right, or one off at a half.
int guess(position t, int last)
{
    const double exact = std::sqrt(static_cast<double>(t.a) / static_cast<double>(t.b)) * last;
    return std::clamp(static_cast<int>(std::lround(exact)), 0, last);
}

// round(t * last), halves rounded up: the largest v with v - 1/2 <= t * last,
// that is (2v - 1)^2 * b <= 4 * last^2 * a.
int rounded_up(position t, int last)
{
    const auto fits = [&](int v) { return (2LL * v - 1) * (2LL * v - 1) * t.b <= 4LL * last * last * t.a; };
    int v = guess(t, last);
    while (v > 0 && !fits(v))
        --v;
    while (v < last && fits(v + 1))
        ++v;
    return v;
}

// round(t * last), halves rounded down: the smallest v with v + 1/2 >= t * last,
// that is (2v + 1)^2 * b >= 4 * last^2 * a.
int rounded_down(position t, int last)
{
    const auto reaches = [&](int v) { return (2LL * v + 1) * (2LL * v + 1) * t.b >= 4LL * last * last * t.a; };
    int v = guess(t, last);
    while (v < last && !reaches(v))
        ++v;
    while (v > 0 && reaches(v - 1))
        --v;
    return v;
}

// The value of a cell at position t: round(t * N), or round((1 - t) * N) = N - (t * N rounded
// with halves down) when reversed, so that both directions round halves up.
std::uint8_t value_at(position t, const shape_settings& settings)
{
    const int last = std::clamp(settings.last_frame, 1, 255);
    const int value = settings.reverse ? last - rounded_down(t, last) : rounded_up(t, last);
    return static_cast<std::uint8_t>(value);
}

fade_grid grid_of_positions(const std::array<position, fade_cell_count>& positions, const shape_settings& settings)
{
    fade_grid grid{};
    for (int i = 0; i < fade_cell_count; ++i)
        grid[static_cast<std::size_t>(i)] = value_at(positions[static_cast<std::size_t>(i)], settings);
    return grid;
}

// The grid of cells taken in an order: order[place] is the index of the cell at that place.
fade_grid grid_of_order(const std::array<int, fade_cell_count>& order, const shape_settings& settings)
{
    std::array<position, fade_cell_count> positions{};
    for (int place = 0; place < fade_cell_count; ++place)
        positions[static_cast<std::size_t>(order[static_cast<std::size_t>(place)])] =
            linear(place, fade_cell_count - 1);
    return grid_of_positions(positions, settings);
}

// Square of the distance of a cell from the centre, as each centred shape measures it.
std::int64_t distance_squared(fade_shape shape, int dc, int dr)
{
    dc = std::abs(dc);
    dr = std::abs(dr);
    switch (shape) {
    case fade_shape::circle:
        return std::int64_t{dc} * dc + std::int64_t{dr} * dr;
    case fade_shape::diamond:
        return std::int64_t{dc + dr} * (dc + dr);
    default:
        return std::int64_t{std::max(dc, dr)} * std::max(dc, dr);
    }
}

fade_grid centred_grid(const shape_settings& settings)
{
    const int centre_column = std::clamp(settings.centre_column, 0, fade_columns - 1);
    const int centre_row = std::clamp(settings.centre_row, 0, fade_rows - 1);
    std::array<std::int64_t, fade_cell_count> distances{};
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column)
            distances[static_cast<std::size_t>(fade_cell_index(column, row))] =
                distance_squared(settings.shape, column - centre_column, row - centre_row);
    // Never 0: the grid has cells other than the centre.
    const std::int64_t largest = *std::max_element(distances.begin(), distances.end());
    std::array<position, fade_cell_count> positions{};
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = {distances[i], largest};
    return grid_of_positions(positions, settings);
}

// Clockwise from the top-left corner inwards: along the top row, down the right column,
// back along the bottom row, up the left column, and again one ring further in.
std::array<int, fade_cell_count> spiral_order()
{
    std::array<int, fade_cell_count> order{};
    int top = 0, bottom = fade_rows - 1, left = 0, right = fade_columns - 1;
    std::size_t place = 0;
    while (top <= bottom && left <= right) {
        for (int c = left; c <= right; ++c)
            order[place++] = fade_cell_index(c, top);
        for (int r = top + 1; r <= bottom; ++r)
            order[place++] = fade_cell_index(right, r);
        if (top < bottom)
            for (int c = right - 1; c >= left; --c)
                order[place++] = fade_cell_index(c, bottom);
        if (left < right)
            for (int r = bottom - 1; r > top; --r)
                order[place++] = fade_cell_index(left, r);
        ++top;
        --bottom;
        ++left;
        --right;
    }
    return order;
}

// SplitMix64: a small generator with a fixed definition, so that a seed gives the same
// sequence with every compiler and library.
struct splitmix64 {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // An unbiased number in 0..bound-1 (bound > 0): draws above the last whole multiple of
    // bound are drawn again.
    std::uint64_t below(std::uint64_t bound)
    {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t draw = next();
        while (draw >= limit)
            draw = next();
        return draw % bound;
    }
};

// The cells shuffled by Fisher-Yates from the seed.
std::array<int, fade_cell_count> dissolve_order(std::uint32_t seed)
{
    std::array<int, fade_cell_count> order{};
    std::iota(order.begin(), order.end(), 0);
    splitmix64 random{seed};
    for (std::size_t i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<std::size_t>(random.below(i + 1))]);
    return order;
}

// Cells from the brightest to the darkest by the Rec. 601 luma of their 64 pixels
// (299 R + 587 G + 114 B, summed in whole numbers; alpha is not looked at); equal cells
// in index order.
std::array<int, fade_cell_count> brightness_order(std::span<const std::uint32_t> pixels)
{
    std::array<std::int64_t, fade_cell_count> luma{};
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y * picture_width + x)];
            const std::int64_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            luma[static_cast<std::size_t>(fade_cell_index(x / 8, y / 8))] += 299 * red + 587 * green + 114 * blue;
        }
    std::array<int, fade_cell_count> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&luma](int a, int b) {
        return luma[static_cast<std::size_t>(a)] > luma[static_cast<std::size_t>(b)];
    });
    return order;
}

}  // namespace

std::optional<fade_shape> shape_named(std::string_view name)
{
    for (const shape_entry& entry : shape_table)
        if (entry.name == name)
            return entry.shape;
    return std::nullopt;
}

std::string_view shape_name(fade_shape shape)
{
    for (const shape_entry& entry : shape_table)
        if (entry.shape == shape)
            return entry.name;
    return "";
}

fade_grid generate_shape(const shape_settings& settings)
{
    std::array<position, fade_cell_count> positions{};
    switch (settings.shape) {
    case fade_shape::sweep_right:
    case fade_shape::sweep_down:
    case fade_shape::diagonal:
        for (int row = 0; row < fade_rows; ++row)
            for (int column = 0; column < fade_columns; ++column) {
                const auto i = static_cast<std::size_t>(fade_cell_index(column, row));
                if (settings.shape == fade_shape::sweep_right)
                    positions[i] = linear(column, fade_columns - 1);
                else if (settings.shape == fade_shape::sweep_down)
                    positions[i] = linear(row, fade_rows - 1);
                else
                    positions[i] = linear(column + row, fade_columns + fade_rows - 2);
            }
        return grid_of_positions(positions, settings);
    case fade_shape::circle:
    case fade_shape::diamond:
    case fade_shape::box:
        return centred_grid(settings);
    case fade_shape::spiral:
        return grid_of_order(spiral_order(), settings);
    case fade_shape::dissolve:
        return grid_of_order(dissolve_order(settings.seed), settings);
    case fade_shape::brightness:
        if (settings.picture_pixels.size() != static_cast<std::size_t>(picture_pixel_count))
            return fade_grid{};
        return grid_of_order(brightness_order(settings.picture_pixels), settings);
    }
    return fade_grid{};
}
