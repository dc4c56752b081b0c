/*
 * Reduces weighted colours to at most max_colours palette entries by median cut, giving the
 * palette and each input colour's entry. Boxes are ranges of one shared index array, order, which
 * median_position re-sorts inside one box at a time, so boxes never overlap and together cover
 * every colour. The loop splits the box with the greatest range squared times weight at its
 * weighted median along its widest channel, until the limit is reached or no box can be cut. Each
 * box's weighted mean becomes an entry, and each colour then goes to its nearest entry.
 */
#include "export/median_cut.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// Channel 0 is bits 16 to 23 (red), 1 green, 2 blue.
int channel(std::uint32_t rgb, int which) { return static_cast<int>(rgb >> (16 - 8 * which) & 0xFF); }

struct colour_box {
    std::size_t begin;  // range in the working order of colours
    std::size_t end;
    int widest;         // channel with the largest range: 0 red, 1 green, 2 blue
    int range;          // that range
    std::uint64_t pixels;
};

// Measures the box over order[begin, end).
colour_box measure(std::span<const colour_count> colours, std::span<const std::size_t> order, std::size_t begin,
                   std::size_t end)
{
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{0, 0, 0};
    std::uint64_t pixels = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const colour_count& c = colours[order[i]];
        for (int k = 0; k < 3; ++k) {
            low[static_cast<std::size_t>(k)] = std::min(low[static_cast<std::size_t>(k)], channel(c.rgb, k));
            high[static_cast<std::size_t>(k)] = std::max(high[static_cast<std::size_t>(k)], channel(c.rgb, k));
        }
        pixels += c.count;
    }
    // range starts at -1 so some channel is always chosen; ties keep the lowest channel, so ranges
    // 40, 40, 10 pick red.
    colour_box box{begin, end, 0, -1, pixels};
    for (int k = 0; k < 3; ++k) {
        const int range = high[static_cast<std::size_t>(k)] - low[static_cast<std::size_t>(k)];
        if (range > box.range) {
            box.range = range;
            box.widest = k;
        }
    }
    return box;
}

// How much cutting the box would gain: its spread squared times its pixels.
std::uint64_t cut_worth(const colour_box& box)
{
    // A box of one colour is never cut.
    if (box.end - box.begin < 2)
        return 0;
    return static_cast<std::uint64_t>(box.range) * static_cast<std::uint64_t>(box.range) * box.pixels;
}

// Sorts the box along its widest channel and returns where its pixels are halved (never an end).
std::size_t median_position(std::span<const colour_count> colours, std::span<std::size_t> order,
                            const colour_box& box)
{
    const auto first = order.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = order.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last, [&](std::size_t a, std::size_t b) {
        const int ca = channel(colours[a].rgb, box.widest);
        const int cb = channel(colours[b].rgb, box.widest);
        // Ties are broken by the whole colour, so the sort order does not depend on the order the
        // colours came in.
        return ca != cb ? ca < cb : colours[a].rgb < colours[b].rgb;
    });
    std::uint64_t seen = 0;
    std::size_t cut = box.begin + 1;
    // The last colour is never reached, so both halves keep at least one colour. Example: weights
    // 5, 1, 1, 3 (total 10) stop at the first colour, giving {5} and {1, 1, 3}.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        seen += colours[order[i]].count;
        cut = i + 1;
        if (2 * seen >= box.pixels)
            break;
    }
    return cut;
}

std::uint32_t mean_colour(std::span<const colour_count> colours, std::span<const std::size_t> order,
                          const colour_box& box)
{
    std::array<std::uint64_t, 3> sums{};
    for (std::size_t i = box.begin; i < box.end; ++i)
        for (int k = 0; k < 3; ++k)
            sums[static_cast<std::size_t>(k)] +=
                static_cast<std::uint64_t>(channel(colours[order[i]].rgb, k)) * colours[order[i]].count;
    std::uint32_t rgb = 0;
    for (int k = 0; k < 3; ++k)
        rgb = rgb << 8 | static_cast<std::uint32_t>((sums[static_cast<std::size_t>(k)] + box.pixels / 2) / box.pixels);
    return rgb;
}

int squared_distance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int k = 0; k < 3; ++k) {
        const int d = channel(a, k) - channel(b, k);
        sum += d * d;
    }
    return sum;
}

std::uint8_t nearest_entry(std::span<const std::uint32_t> palette, std::uint32_t rgb)
{
    std::size_t best = 0;
    // Ties keep the lower index.
    for (std::size_t i = 1; i < palette.size(); ++i)
        if (squared_distance(palette[i], rgb) < squared_distance(palette[best], rgb))
            best = i;
    return static_cast<std::uint8_t>(best);
}

}  // namespace

colour_palette median_cut(std::span<const colour_count> colours, int max_colours)
{
    colour_palette result;
    result.index_of.resize(colours.size());
    // Clamped to 1..256 so every index fits in a byte.
    const auto limit = static_cast<std::size_t>(std::clamp(max_colours, 1, 256));
    // Few enough colours each get their own entry, in input order, and the result is exact.
    if (colours.size() <= limit) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            result.colours.push_back(colours[i].rgb & 0xFFFFFF);
            result.index_of[i] = static_cast<std::uint8_t>(i);
        }
        return result;
    }
    std::vector<std::size_t> order(colours.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<colour_box> boxes{measure(colours, order, 0, order.size())};
    while (boxes.size() < limit) {
        const auto widest = std::max_element(boxes.begin(), boxes.end(), [](const colour_box& a, const colour_box& b) {
            return cut_worth(a) < cut_worth(b);
        });
        if (cut_worth(*widest) == 0)
            break;  // every box is a single colour
        // The box is copied and *widest assigned before push_back, because push_back may
        // reallocate and invalidate widest.
        const colour_box box = *widest;
        const std::size_t cut = median_position(colours, order, box);
        *widest = measure(colours, order, box.begin, cut);
        boxes.push_back(measure(colours, order, cut, box.end));
    }
    for (const colour_box& box : boxes)
        result.colours.push_back(mean_colour(colours, order, box));
    // Each colour to the nearest mean, which is often in a box beside its own.
    for (std::size_t i = 0; i < colours.size(); ++i)
        result.index_of[i] = nearest_entry(result.colours, colours[i].rgb);
    return result;
}
