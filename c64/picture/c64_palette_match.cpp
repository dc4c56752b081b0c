#include "c64/picture/c64_palette_match.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// The squared distance of colour to the nearest colour of palette, and its number (the lower
// among equals).
struct nearest_square {
    std::uint8_t number = 0;
    int squared = 0;
};

nearest_square nearest_square_in(const palette_channels& palette, const pixel_rgb colour)
{
    // The least of squared distance x 16 + number: the nearest, the lower number among equals
    // (a squared distance is below 2^18), found without a branch. Unsigned, since the
    // squares cannot overflow.
    const int* const reds = palette.red.data();
    const int* const greens = palette.green.data();
    const int* const blues = palette.blue.data();
    unsigned least = std::numeric_limits<unsigned>::max();
    for (unsigned n = 0; n < 16; ++n) {
        const auto red = static_cast<unsigned>(colour.red - reds[n]);
        const auto green = static_cast<unsigned>(colour.green - greens[n]);
        const auto blue = static_cast<unsigned>(colour.blue - blues[n]);
        const unsigned key = (red * red + green * green + blue * blue) << 4 | n;
        least = key < least ? key : least;
    }
    return {static_cast<std::uint8_t>(least & 15), static_cast<int>(least >> 4)};
}

// The colours of a published palette that can be nearest to a colour, by blocks of 16 x 16 x
// 16 colours (bit n: colour n), so that a colour is matched against one or two of the sixteen.
// Colour n can be nearest to some colour of a block only when its least distance from the
// block is at most every colour's greatest distance from it; any colour nearest to one of the
// block, and so any at an equal distance too, passes that. A block's bits are
// worked out the first time one of its colours is matched (until then they are 0, which no
// block has); threads that do so at once work out the same bits, so relaxed order suffices.
constexpr std::size_t block_count = 16 * 16 * 16;
std::array<std::atomic<std::uint16_t>, published_palettes.size() * block_count> candidate_bits{};

std::size_t block_of(const pixel_rgb colour)
{
    return static_cast<std::size_t>(colour.red >> 4 << 8 | colour.green >> 4 << 4 | colour.blue >> 4);
}

// The distances of a channel's value from a block's span low .. low + 15, squared: to its
// nearest value (0 inside it) and to its farthest. Integers only, as the arrays' and std::max's
// calls would cost more than the sums under the fuzz build's sanitizers.
struct span_distances {
    int nearest, farthest;
};

span_distances distances_from_span(int value, int low)
{
    const int high = low + 15;
    const int gap = value < low ? low - value : value > high ? value - high : 0;
    const int reach = value - low > high - value ? value - low : high - value;
    return {gap * gap, reach * reach};
}

std::uint16_t candidates_in_block(const palette_channels& palette, std::size_t block)
{
    const int low_red = static_cast<int>(block >> 8 & 15) * 16;
    const int low_green = static_cast<int>(block >> 4 & 15) * 16;
    const int low_blue = static_cast<int>(block & 15) * 16;
    const int* const reds = palette.red.data();
    const int* const greens = palette.green.data();
    const int* const blues = palette.blue.data();
    std::array<int, 16> nearest{};
    int* const least = nearest.data();
    int bound = std::numeric_limits<int>::max();
    for (int n = 0; n < 16; ++n) {
        const span_distances red = distances_from_span(reds[n], low_red);
        const span_distances green = distances_from_span(greens[n], low_green);
        const span_distances blue = distances_from_span(blues[n], low_blue);
        least[n] = red.nearest + green.nearest + blue.nearest;
        const int farthest = red.farthest + green.farthest + blue.farthest;
        bound = farthest < bound ? farthest : bound;
    }
    unsigned bits = 0;
    for (int n = 0; n < 16; ++n)
        if (least[n] <= bound)
            bits |= 1u << n;
    return static_cast<std::uint16_t>(bits);
}

// nearest_square_in for published palette p. Its tables are read through plain pointers:
// under the fuzz build's sanitizers the arrays' accessors are calls.
nearest_square nearest_square_in_published(std::size_t p, const pixel_rgb colour)
{
    const std::size_t block = block_of(colour);
    // A block's entries for all palettes lie side by side: the palettes are tried on the same
    // colours one after another.
    std::atomic<std::uint16_t>& entry = candidate_bits.data()[block * published_palettes.size() + p];
    unsigned bits = entry.load(std::memory_order_relaxed);
    const palette_channels& palette = published_channels.data()[p];
    if (bits == 0) {
        bits = candidates_in_block(palette, block);
        entry.store(static_cast<std::uint16_t>(bits), std::memory_order_relaxed);
    }
    // As in nearest_square_in, over the candidates only; the channels are subtracted unsigned,
    // which gives the same squares without overflow checks.
    const int* const reds = palette.red.data();
    const int* const greens = palette.green.data();
    const int* const blues = palette.blue.data();
    const auto r = static_cast<unsigned>(colour.red);
    const auto g = static_cast<unsigned>(colour.green);
    const auto b = static_cast<unsigned>(colour.blue);
    unsigned least = std::numeric_limits<unsigned>::max();
    for (; bits != 0; bits &= bits - 1) {
        const auto n = static_cast<unsigned>(std::countr_zero(bits));
        const unsigned red = r - static_cast<unsigned>(reds[n]);
        const unsigned green = g - static_cast<unsigned>(greens[n]);
        const unsigned blue = b - static_cast<unsigned>(blues[n]);
        const unsigned key = (red * red + green * green + blue * blue) << 4 | n;
        least = key < least ? key : least;
    }
    return {static_cast<std::uint8_t>(least & 15), static_cast<int>(least >> 4)};
}

// Goes on with fit up to colour to, and stops as soon as the total reaches bound (a palette
// whose total reaches bound has lost). A total that stays below the bound is the full one,
// to the last bit, since it is summed in the same order.
void sum_fit(std::size_t palette, const area_colours& area, std::size_t to, double bound, palette_fit& fit)
{
    const std::uint32_t* const distinct = area.distinct.data();
    const long* const count = area.count.data();
    std::size_t i = fit.summed;
    double total = fit.total;
    int largest = fit.largest;
    for (; i < to && total < bound; ++i) {
        const int squared = nearest_square_in_published(palette, unpacked(distinct[i])).squared;
        total += std::sqrt(static_cast<double>(squared)) * static_cast<double>(count[i]);
        largest = squared > largest ? squared : largest;
    }
    fit = {i, total, largest};
}

// The largest squared distance of palette's fit once it has all colours, or as soon as it
// reaches bound, one of bound or more. The colour farthest from the palette that fits best is
// tried first, since a colour far from one palette is most often far from all.
int largest_squared_distance(std::size_t palette, const area_colours& area, const palette_fit& fit,
                             std::size_t farthest, int bound)
{
    const std::uint32_t* const distinct = area.distinct.data();
    const std::size_t colours = area.distinct.size();
    int largest = fit.largest;
    if (fit.summed < colours && largest < bound) {
        const int squared = nearest_square_in_published(palette, unpacked(distinct[farthest])).squared;
        largest = squared > largest ? squared : largest;
    }
    for (std::size_t i = fit.summed; i < colours && largest < bound; ++i) {
        const int squared = nearest_square_in_published(palette, unpacked(distinct[i])).squared;
        largest = squared > largest ? squared : largest;
    }
    return largest;
}

// The nearer of two palette distances: the lower squared distance, the earlier palette among
// equals.
bool nearer(const palette_distance& a, const palette_distance& b)
{
    return a.squared < b.squared || (a.squared == b.squared && a.palette < b.palette);
}

// The published palettes in the order of the largest distances their fits have so far (the
// earlier among equals). The same sort whatever the fits (see coverage-ignorelist.txt); plain
// pointers, since under the fuzz build's sanitizers the array's accessors are calls.
std::array<palette_distance, published_palettes.size()> by_largest_so_far(const palette_fits& fits)
{
    // Sorted as one number each, the distance above the palette's number: records would be
    // moved by checked copies under the fuzz build's sanitizers.
    std::array<std::uint64_t, published_palettes.size()> sorted_keys{};
    std::uint64_t* const keys = sorted_keys.data();
    const palette_fit* const fit = fits.data();
    for (std::size_t p = 0; p < published_palettes.size(); ++p) {
        const std::uint64_t key = static_cast<std::uint64_t>(fit[p].largest) << 8 | p;
        std::size_t at = p;
        for (; at > 0 && key < keys[at - 1]; --at)
            keys[at] = keys[at - 1];
        keys[at] = key;
    }
    std::array<palette_distance, published_palettes.size()> order{};
    palette_distance* const sorted = order.data();
    for (std::size_t i = 0; i < published_palettes.size(); ++i)
        sorted[i] = {static_cast<int>(keys[i] >> 8), static_cast<std::size_t>(keys[i] & 0xFF)};
    return order;
}

}  // namespace

nearest_colour nearest_in(const palette_channels& palette, const pixel_rgb& colour)
{
    const nearest_square nearest = nearest_square_in(palette, colour);
    return {nearest.number, std::sqrt(static_cast<double>(nearest.squared))};
}

// The published palette with the least summed distance; the earlier among equals. Every
// palette's sum is begun over the first few colours, and the palette ahead there is summed
// out first: it is most often the best, so that the other sums soon pass its total and stop.
// The fits are left as far as they went.
std::size_t best_palette(const area_colours& area, palette_fits& fits)
{
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    const std::size_t colours = area.distinct.size();
    const std::size_t first_few = std::min<std::size_t>(colours, 8);
    std::size_t best = 0;
    for (std::size_t p = 0; p < fits.size(); ++p) {
        fits[p] = {};
        sum_fit(p, area, first_few, unbounded, fits[p]);
        if (fits[p].total < fits[best].total)
            best = p;
    }
    sum_fit(best, area, colours, unbounded, fits[best]);
    double least = fits[best].total;
    for (std::size_t p = 0; p < fits.size(); ++p) {
        if (p == best)
            continue;
        // An earlier palette wins on an equal sum too, so its sum stops only above the least.
        const double bound = p < best ? std::nextafter(least, unbounded) : least;
        sum_fit(p, area, colours, bound, fits[p]);
        if (fits[p].total < bound) {
            least = fits[p].total;
            best = p;
        }
    }
    return best;
}

// The palettes are tried in the order of the largest distances their fits have so far, and a
// palette stops as soon as its distance reaches the third of the three found so far.
closest_palettes find_closest_palettes(const area_colours& area, const palette_fits& fits, std::size_t farthest)
{
    const std::array<palette_distance, published_palettes.size()> order = by_largest_so_far(fits);
    closest_palettes closest;
    std::array<palette_distance, 3>& three = closest.three;
    std::size_t& found = closest.found;
    for (const palette_distance& tried : order) {
        // A palette after the third wins only below its distance, one before it on an equal one too.
        const palette_distance& third = three.back();
        const int bound = found < three.size() ? std::numeric_limits<int>::max()
                                               : third.squared + (tried.palette < third.palette ? 1 : 0);
        const palette_distance entry{largest_squared_distance(tried.palette, area, fits[tried.palette],
                                                     farthest, bound),
                            tried.palette};
        if (entry.squared >= bound)
            continue;
        std::size_t at = std::min(found, three.size() - 1);
        for (; at > 0 && nearer(entry, three[at - 1]); --at)
            three[at] = three[at - 1];
        three[at] = entry;
        found = std::min(found + 1, three.size());
    }
    return closest;
}
