#include "c64/picture/c64_palette_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The squared distance of a colour to the nearest colour of a palette, the plain way: all
// sixteen, the lower number among equals.
int plain_nearest_square(const published_palette& palette, const pixel_rgb& colour)
{
    int least = -1;
    for (const c64_colour& c : palette.colours) {
        const int red = colour.red - c.red;
        const int green = colour.green - c.green;
        const int blue = colour.blue - c.blue;
        const int squared = red * red + green * green + blue * blue;
        if (least < 0 || squared < least)
            least = squared;
    }
    return least;
}

// The pixels of a case: 32x16 (4x2 cells), each a colour of the kind the case is about.
enum class colours_like { palette_colours, block_edges, anything, one_block };

std::vector<std::uint32_t> case_pixels(colours_like kind, unsigned seed)
{
    std::mt19937 random(seed);
    const published_palette& palette = published_palettes[seed % published_palettes.size()];
    std::vector<std::uint32_t> pixels(32 * 16);
    for (std::uint32_t& pixel : pixels) {
        int channel[3] = {};
        const c64_colour c = palette.colours[random() % 16];
        const int base[3] = {c.red, c.green, c.blue};
        for (int i = 0; i < 3; ++i) {
            switch (kind) {
            case colours_like::palette_colours: channel[i] = base[i] + static_cast<int>(random() % 31) - 15; break;
            case colours_like::block_edges: channel[i] = static_cast<int>(random() % 16) * 16 + (random() % 2 ? 15 : 0); break;
            case colours_like::anything: channel[i] = static_cast<int>(random() % 256); break;
            case colours_like::one_block: channel[i] = 112 + static_cast<int>(random() % 16); break;
            }
            channel[i] = std::clamp(channel[i], 0, 255);
        }
        pixel = 0xFF000000u | static_cast<std::uint32_t>(channel[0]) << 16 | static_cast<std::uint32_t>(channel[1]) << 8 |
                static_cast<std::uint32_t>(channel[2]);
    }
    return pixels;
}

}  // namespace

// The best palette and the three closest are those that every colour's plain nearest distance
// gives: the least summed distance (the earlier palette among equals), and the least largest
// distances. Colours near the palettes' own, at the edges of the blocks the search is cut
// into, anywhere, and many in one block.
TEST(palette_match, best_and_closest_palettes_are_those_of_the_plain_nearest_colours)
{
    const std::array kinds{colours_like::palette_colours, colours_like::block_edges, colours_like::anything,
                           colours_like::one_block};
    for (const colours_like kind : kinds)
        for (unsigned seed = 0; seed < 40; ++seed) {
            const std::vector<std::uint32_t> pixels = case_pixels(kind, seed);
            area_colours area;
            colours_of_area({32, 16, pixels}, {32, 16, 0, 0, 1}, cell_area{4, 2}, area);

            std::vector<double> totals(published_palettes.size(), 0);
            std::vector<palette_distance> largest(published_palettes.size());
            for (std::size_t p = 0; p < published_palettes.size(); ++p) {
                largest[p] = {0, p};
                for (std::size_t i = 0; i < area.distinct.size(); ++i) {
                    const int squared = plain_nearest_square(published_palettes[p], unpacked(area.distinct[i]));
                    totals[p] += std::sqrt(static_cast<double>(squared)) * static_cast<double>(area.count[i]);
                    largest[p].squared = std::max(largest[p].squared, squared);
                }
            }
            std::size_t best = 0;
            for (std::size_t p = 1; p < totals.size(); ++p)
                if (totals[p] < totals[best])
                    best = p;
            std::stable_sort(largest.begin(), largest.end(),
                             [](const palette_distance& a, const palette_distance& b) { return a.squared < b.squared; });

            palette_fits fits;
            ASSERT_EQ(best_palette(area, fits), best) << static_cast<int>(kind) << " " << seed;
            EXPECT_EQ(fits[best].total, totals[best]);
            std::size_t farthest = 0;
            for (std::size_t i = 1; i < area.distinct.size(); ++i)
                if (plain_nearest_square(published_palettes[best], unpacked(area.distinct[i])) >
                    plain_nearest_square(published_palettes[best], unpacked(area.distinct[farthest])))
                    farthest = i;
            const closest_palettes closest = find_closest_palettes(area, fits, farthest);
            ASSERT_EQ(closest.found, 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(closest.three[i].palette, largest[i].palette) << static_cast<int>(kind) << " " << seed;
                EXPECT_EQ(closest.three[i].squared, largest[i].squared) << static_cast<int>(kind) << " " << seed;
            }
        }
}
