#include "c64/picture/c64_cells.h"

#include "c64/colour/fade_tables.h"
#include "c64/picture/c64_image_reasons.h"

#include <array>
#include <bit>
#include <vector>

namespace {

using colour_counts = std::array<int, 16>;

std::size_t pixel_index(int x, int y) { return static_cast<std::size_t>(y) * c64_width + static_cast<std::size_t>(x); }

// The pixel loops below read plain pointers: under the fuzz build's sanitizers the span's and
// the arrays' accessors are calls, pixel by pixel.

// How many pixels of each colour a cell has; in multicolour only the left pixel of each pair.
colour_counts count_cell(std::span<const std::uint8_t, c64_pixel_count> colours, int column, int row, int step)
{
    const std::uint8_t* const pixels = colours.data();
    colour_counts counts{};
    int* const tally = counts.data();
    for (int y = 8 * row; y < 8 * row + 8; ++y)
        for (int x = 8 * column; x < 8 * column + 8; x += step)
            ++tally[pixels[pixel_index(x, y)] & 15];
    return counts;
}

std::uint16_t colour_set(const colour_counts& counts)
{
    std::uint16_t set = 0;
    for (int n = 0; n < 16; ++n)
        if (counts[static_cast<std::size_t>(n)] > 0)
            set = static_cast<std::uint16_t>(set | 1u << n);
    return set;
}

// The colours of a cell, the most frequent first (the lower number first among equals).
struct cell_colours {
    std::array<std::uint8_t, 16> colour{};
    std::size_t size = 0;
};

cell_colours by_frequency(const colour_counts& counts)
{
    cell_colours order;
    for (int n = 0; n < 16; ++n) {
        const int count = counts[static_cast<std::size_t>(n)];
        if (count == 0)
            continue;
        // Insertion after every colour at least as frequent keeps the lower number first.
        std::size_t at = order.size;
        while (at > 0 && counts[order.colour[at - 1]] < count) {
            order.colour[at] = order.colour[at - 1];
            --at;
        }
        order.colour[at] = static_cast<std::uint8_t>(n);
        ++order.size;
    }
    return order;
}

// How many pixels of each colour every cell of area has, row by row (see count_cell). The
// buffer is kept from call to call.
const std::vector<colour_counts>& counts_of_cells(std::span<const std::uint8_t, c64_pixel_count> colours,
                                                  const cell_area& area, int step)
{
    static thread_local std::vector<colour_counts> cells;
    cells.clear();
    for (int row = 0; row < area.rows; ++row)
        for (int column = 0; column < area.columns; ++column)
            cells.push_back(count_cell(colours, column, row, step));
    return cells;
}

// The background of a multicolour picture: the colour that the most cells of four colours
// hold; among equals the darkest by the default fade ladder, since during a fade the shared
// background shows black, and the darker its colour the less that stands out. Black when no
// cell needs a background.
std::uint8_t shared_background(const std::vector<colour_counts>& cells)
{
    std::array<int, 16> holding{};
    for (const colour_counts& counts : cells)
        if (std::popcount(colour_set(counts)) == 4)
            for (std::size_t n = 0; n < 16; ++n)
                holding[n] += counts[n] > 0 ? 1 : 0;
    std::uint8_t best = default_ladder[0];
    for (const std::uint8_t colour : default_ladder)
        if (holding[colour] > holding[best])
            best = colour;
    return best;
}

// The eight bitmap bytes of a multicolour cell of pixels (320 a row): each pixel pair by the
// bit pair of its colour. The same loop whatever the colours (see coverage-ignorelist.txt).
void multicolour_cell_bitmap(const std::uint8_t* pixels, int column, int row, const int* pair_of, std::uint8_t* bytes)
{
    const int* const shift = multicolour_shift.data();
    for (int line = 0; line < 8; ++line) {
        int byte = 0;
        for (int p = 0; p < 4; ++p)
            byte |= pair_of[pixels[pixel_index(8 * column + 2 * p, 8 * row + line)] & 15] << shift[p];
        bytes[line] = static_cast<std::uint8_t>(byte);
    }
}

// The eight bitmap bytes of a hires cell: a set bit for every pixel not of the ground colour.
void hires_cell_bitmap(const std::uint8_t* pixels, int column, int row, std::uint8_t ground, std::uint8_t* bytes)
{
    const int* const shift = hires_shift.data();
    for (int line = 0; line < 8; ++line) {
        int byte = 0;
        for (int p = 0; p < 8; ++p)
            if ((pixels[pixel_index(8 * column + p, 8 * row + line)] & 15) != ground)
                byte |= 1 << shift[p];
        bytes[line] = static_cast<std::uint8_t>(byte);
    }
}

// A picture with no cell written yet.
void clear_picture(c64_picture& picture)
{
    picture.bitmap.fill(0);
    picture.screen.fill(0);
    picture.colram.fill(0);
    picture.background = 0;
}

}  // namespace

std::optional<std::size_t> first_unpaired_pixel(std::span<const std::uint8_t, c64_pixel_count> colours,
                                                const cell_area& area)
{
    const std::uint8_t* const pixels = colours.data();
    for (int y = 0; y < 8 * area.rows; ++y)
        for (int x = 0; x < 8 * area.columns; x += 2) {
            const std::size_t i = pixel_index(x, y);
            if (pixels[i] != pixels[i + 1])
                return i;
        }
    return std::nullopt;
}

// The rules are checked on every cell before the picture is written, so that a picture that
// breaks them leaves the one given untouched.
bool encode_multicolour_area(std::span<const std::uint8_t, c64_pixel_count> colours, const cell_area& area,
                             c64_picture& picture, std::string& reason, int& background_cells)
{
    if (const auto unpaired = first_unpaired_pixel(colours, area)) {
        reason = unpaired_pixel_reason(*unpaired);
        return false;
    }
    const std::vector<colour_counts>& cells = counts_of_cells(colours, area, 2);
    const std::uint8_t background = shared_background(cells);

    std::vector<broken_cell> broken;
    int needing = 0;
    for (int j = 0; j < area.columns * area.rows; ++j) {
        const std::uint16_t set = colour_set(cells[static_cast<std::size_t>(j)]);
        const bool needs_background = std::popcount(set) == 4;
        if (std::popcount(set) > 4 || (needs_background && !(set & (1u << background))))
            broken.push_back({j % area.columns, j / area.columns, set});
        needing += needs_background ? 1 : 0;
    }
    if (!broken.empty()) {
        multicolour_rules_reason(reason, broken, background);
        return false;
    }

    clear_picture(picture);
    picture.background = background;
    for (int j = 0; j < area.columns * area.rows; ++j) {
        const colour_counts& counts = cells[static_cast<std::size_t>(j)];
        const int column = j % area.columns;
        const int row = j / area.columns;
        const int k = row * cell_columns + column;
        const bool needs_background = std::popcount(colour_set(counts)) == 4;
        // The cell's own colours take the three bit pairs that the cell owns: 01 and 10 the
        // screen byte's nibbles, 11 the colour memory; pair 00 only for the background.
        std::array<int, 16> pair_of{};
        std::array<std::uint8_t, 3> own{};
        std::size_t slot = 0;
        const cell_colours order = by_frequency(counts);
        for (std::size_t i = 0; i < order.size; ++i) {
            const std::uint8_t colour = order.colour[i];
            if (needs_background && colour == background)
                continue;
            own[slot] = colour;
            pair_of[colour] = static_cast<int>(++slot);
        }
        picture.screen[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(own[0] << 4 | own[1]);
        picture.colram[static_cast<std::size_t>(k)] = own[2];
        multicolour_cell_bitmap(colours.data(), column, row, pair_of.data(), picture.bitmap.data() + 8 * k);
    }
    background_cells = needing;
    return true;
}

bool encode_hires_area(std::span<const std::uint8_t, c64_pixel_count> colours, const cell_area& area,
                       c64_picture& picture, std::string& reason)
{
    const std::vector<colour_counts>& cells = counts_of_cells(colours, area, 1);
    std::vector<broken_cell> broken;
    for (int j = 0; j < area.columns * area.rows; ++j) {
        const std::uint16_t set = colour_set(cells[static_cast<std::size_t>(j)]);
        if (std::popcount(set) > 2)
            broken.push_back({j % area.columns, j / area.columns, set});
    }
    if (!broken.empty()) {
        hires_rules_reason(reason, broken);
        return false;
    }

    clear_picture(picture);
    for (int j = 0; j < area.columns * area.rows; ++j) {
        const int column = j % area.columns;
        const int row = j / area.columns;
        const int k = row * cell_columns + column;
        const cell_colours order = by_frequency(cells[static_cast<std::size_t>(j)]);
        // The more frequent colour is the cell's ground (bit 0, the low nibble), the other its ink.
        const std::uint8_t ground = order.colour[0];
        const std::uint8_t ink = order.size == 2 ? order.colour[1] : ground;
        picture.screen[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(ink << 4 | ground);
        hires_cell_bitmap(colours.data(), column, row, ground, picture.bitmap.data() + 8 * k);
    }
    return true;
}

bool encode_multicolour(std::span<const std::uint8_t, c64_pixel_count> colours, c64_picture& picture,
                        std::string& reason)
{
    int background_cells = 0;
    return encode_multicolour_area(colours, cell_area{}, picture, reason, background_cells);
}

bool encode_hires(std::span<const std::uint8_t, c64_pixel_count> colours, c64_picture& picture, std::string& reason)
{
    return encode_hires_area(colours, cell_area{}, picture, reason);
}
