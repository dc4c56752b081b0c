#include "c64/picture/c64_image.h"

#include "c64/colour/fade_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int cell_columns = 40;
constexpr int cell_rows = 25;
constexpr std::size_t listed_cells = 10;

using colour_counts = std::array<int, 16>;

// ------------------------------------------------------------------ rule breaks

struct broken_cell {
    int column, row;
    std::uint16_t colours;  // bit n: colour number n occurs
};

std::string colour_list(std::uint16_t colours)
{
    std::string text;
    for (int n = 0; n < 16; ++n)
        if (colours & (1u << n)) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(n);
        }
    return text;
}

// "(3,0): 0 1 2; (4,0): 1 5 6" for the first ten cells, then how many more there are.
std::string cell_list(const std::vector<broken_cell>& cells)
{
    std::string text;
    for (std::size_t i = 0; i < cells.size() && i < listed_cells; ++i) {
        text += i == 0 ? "(" : "; (";
        text += std::to_string(cells[i].column);
        text += ',';
        text += std::to_string(cells[i].row);
        text += "): ";
        text += colour_list(cells[i].colours);
    }
    if (cells.size() > listed_cells)
        text += "; and " + std::to_string(cells.size() - listed_cells) + " more";
    return text;
}

std::string cells_word(std::size_t count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

// ------------------------------------------------------------------ cells

std::size_t pixel_index(int x, int y) { return static_cast<std::size_t>(y) * c64_width + static_cast<std::size_t>(x); }

// How many pixels of each colour a cell has; in multicolour only the left pixel of each pair.
colour_counts count_cell(std::span<const std::uint8_t, c64_pixel_count> colours, int column, int row, int step)
{
    colour_counts counts{};
    for (int y = 8 * row; y < 8 * row + 8; ++y)
        for (int x = 8 * column; x < 8 * column + 8; x += step)
            ++counts[colours[pixel_index(x, y)] & 15];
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

// The picture's cells that are read: all 40x25, or fewer at the top left.
struct cell_area {
    int columns = cell_columns;
    int rows = cell_rows;
};

std::optional<std::size_t> first_unpaired_pixel(std::span<const std::uint8_t, c64_pixel_count> colours,
                                                const cell_area& area)
{
    for (int y = 0; y < 8 * area.rows; ++y)
        for (int x = 0; x < 8 * area.columns; x += 2) {
            const std::size_t i = pixel_index(x, y);
            if (colours[i] != colours[i + 1])
                return i;
        }
    return std::nullopt;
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

// A picture with no cell written yet.
void clear_picture(c64_picture& picture)
{
    picture.bitmap.fill(0);
    picture.screen.fill(0);
    picture.colram.fill(0);
    picture.background = 0;
}

// The rules are checked on every cell before the picture is written, so that a picture that
// breaks them leaves the one given untouched.
bool encode_multicolour_area(std::span<const std::uint8_t, c64_pixel_count> colours, const cell_area& area,
                             c64_picture& picture, std::string& reason, int& background_cells)
{
    if (const auto unpaired = first_unpaired_pixel(colours, area)) {
        reason = "pixel (" + std::to_string(*unpaired % c64_width) + ", " + std::to_string(*unpaired / c64_width) +
                 ") differs from its right neighbour, and a multicolour pixel is two pixels wide";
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
        reason = cells_word(broken.size()) +
                 " break the multicolour rules (at most 4 colours in a cell, and a cell of 4 holds the "
                 "background colour that all such cells share, here " +
                 std::to_string(background) + "); as (column,row): colours: " + cell_list(broken);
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
        for (int line = 0; line < 8; ++line) {
            int byte = 0;
            for (int p = 0; p < 4; ++p)
                byte |= pair_of[colours[pixel_index(8 * column + 2 * p, 8 * row + line)] & 15]
                        << multicolour_shift[static_cast<std::size_t>(p)];
            picture.bitmap[static_cast<std::size_t>(8 * k + line)] = static_cast<std::uint8_t>(byte);
        }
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
        reason = cells_word(broken.size()) +
                 " have more than the 2 colours of a hires cell; as (column,row): colours: " + cell_list(broken);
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
        for (int line = 0; line < 8; ++line) {
            int byte = 0;
            for (int p = 0; p < 8; ++p)
                if ((colours[pixel_index(8 * column + p, 8 * row + line)] & 15) != ground)
                    byte |= 1 << hires_shift[static_cast<std::size_t>(p)];
            picture.bitmap[static_cast<std::size_t>(8 * k + line)] = static_cast<std::uint8_t>(byte);
        }
    }
    return true;
}

}  // namespace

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

namespace {

// ------------------------------------------------------------------ colours of the image

struct rgb {
    int red, green, blue;
};

// A pixel as its colour over black.
rgb rgb_of(std::uint32_t pixel)
{
    const int alpha = static_cast<int>(pixel >> 24);
    rgb colour{static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
               static_cast<int>(pixel & 0xFF)};
    if (alpha != 255) {
        colour.red = (colour.red * alpha + 127) / 255;
        colour.green = (colour.green * alpha + 127) / 255;
        colour.blue = (colour.blue * alpha + 127) / 255;
    }
    return colour;
}

// A palette's channels one array each, so that the sixteen distances of a colour are worked
// out side by side.
struct palette_channels {
    std::array<int, 16> red{}, green{}, blue{};
};

constexpr palette_channels channels_of(const published_palette& palette)
{
    palette_channels channels;
    for (std::size_t n = 0; n < 16; ++n) {
        channels.red[n] = palette.colours[n].red;
        channels.green[n] = palette.colours[n].green;
        channels.blue[n] = palette.colours[n].blue;
    }
    return channels;
}

constexpr std::array<palette_channels, published_palettes.size()> published_channels = [] {
    std::array<palette_channels, published_palettes.size()> all{};
    for (std::size_t p = 0; p < all.size(); ++p)
        all[p] = channels_of(published_palettes[p]);
    return all;
}();

struct nearest_colour {
    std::uint8_t number = 0;
    double distance = 0;
};

// The squared distance of colour to the nearest colour of palette, and its number (the lower
// among equals).
struct nearest_square {
    std::uint8_t number = 0;
    int squared = 0;
};

nearest_square nearest_square_in(const palette_channels& palette, const rgb colour)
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

nearest_colour nearest_in(const palette_channels& palette, const rgb& colour)
{
    const nearest_square nearest = nearest_square_in(palette, colour);
    return {nearest.number, std::sqrt(static_cast<double>(nearest.squared))};
}

// Every distinct colour of the picture area, how often it occurs, and for every pixel of the
// area (row by row) which of them it is. One record is filled again on every call, so that
// its buffers are kept: a small picture's conversion would otherwise spend most of its time
// allocating them.
struct area_colours {
    std::vector<std::uint32_t> distinct;  // as 0x00RRGGBB, over black, in the order first met
    std::vector<long> count;
    std::vector<std::uint32_t> index;     // per pixel of the area
    std::vector<std::uint8_t> number;     // per distinct colour: its C64 colour (read_area)

    // The distinct colours by value: open addressing in a table of a power of two slots, at
    // most half full. A slot is in use when it carries the number of the current fill, so
    // that the table need not be cleared between fills.
    struct slot {
        std::uint32_t colour = 0;
        std::uint32_t index = 0;
        std::uint32_t fill = 0;
    };
    std::vector<slot> slots;
    int slot_bits = 0;
    std::uint32_t fill = 0;
};

std::uint32_t packed(const rgb& c)
{
    return static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 |
           static_cast<std::uint32_t>(c.blue);
}

rgb unpacked(std::uint32_t c)
{
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}

// The slot of colour in area's table: its own, or the free one where it goes.
area_colours::slot& colour_slot(area_colours& area, std::uint32_t colour)
{
    const std::size_t mask = area.slots.size() - 1;
    std::size_t at = (colour * 0x9E3779B1u) >> (32 - area.slot_bits);
    while (area.slots[at].fill == area.fill && area.slots[at].colour != colour)
        at = (at + 1) & mask;
    return area.slots[at];
}

// The index of colour among area's distinct colours, which it joins when it is new.
std::uint32_t distinct_index(area_colours& area, std::uint32_t colour)
{
    area_colours::slot& slot = colour_slot(area, colour);
    if (slot.fill == area.fill)
        return slot.index;
    const auto index = static_cast<std::uint32_t>(area.distinct.size());
    slot = {colour, index, area.fill};
    area.distinct.push_back(colour);
    area.count.push_back(0);
    if (2 * area.distinct.size() > area.slots.size()) {
        area.slots.assign(2 * area.slots.size(), {});
        ++area.slot_bits;
        for (std::size_t i = 0; i < area.distinct.size(); ++i)
            colour_slot(area, area.distinct[i]) = {area.distinct[i], static_cast<std::uint32_t>(i), area.fill};
    }
    return index;
}

void colours_of_area(const rgb_image& image, const image_form& form, const cell_area& cells, area_colours& area)
{
    const int width = 8 * cells.columns * form.scale;
    const int height = 8 * cells.rows * form.scale;
    area.distinct.clear();
    area.count.clear();
    area.index.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (area.slots.empty()) {
        area.slot_bits = 10;
        area.slots.resize(std::size_t{1} << area.slot_bits);
    }
    if (++area.fill == 0) {  // the fill numbers went round: no slot may look in use
        area.slots.assign(area.slots.size(), {});
        area.fill = 1;
    }
    // A picture has few colours but changes them from pixel to pixel (dithering): a small
    // cache of the pixels last seen, by a hash of their value, spares most table look-ups.
    struct cached {
        std::uint32_t pixel;
        std::uint32_t index;
    };
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::array<cached, 256> cache;
    cache.fill({0, none});
    std::size_t out = 0;
    for (int y = form.top; y < form.top + height; ++y) {
        const std::uint32_t* row =
            image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int x = form.left; x < form.left + width; ++x) {
            const std::uint32_t pixel = row[x];
            cached& slot = cache[(pixel * 0x9E3779B1u) >> 24];
            if (slot.pixel != pixel || slot.index == none)
                slot = {pixel, distinct_index(area, packed(rgb_of(pixel)))};
            ++area.count[slot.index];
            area.index[out++] = slot.index;
        }
    }
}

// How well a palette fits the picture: the summed distance of the area's pixels to their
// nearest colours, summed colour by colour in the order the colours were met, and the largest
// distance of any (squared). A fit may stop part way, once its palette has lost.
struct palette_fit {
    std::size_t summed = 0;  // the first colours summed
    double total = 0;
    int largest = 0;
};

using palette_fits = std::array<palette_fit, published_palettes.size()>;

// Goes on with fit up to colour to, and stops as soon as the total reaches bound (a palette
// whose total reaches bound has lost). A total that stays below the bound is the full one,
// to the last bit, since it is summed in the same order.
void sum_fit(const palette_channels& palette, const area_colours& area, std::size_t to, double bound,
             palette_fit& fit)
{
    const std::uint32_t* const distinct = area.distinct.data();
    const long* const count = area.count.data();
    std::size_t i = fit.summed;
    double total = fit.total;
    int largest = fit.largest;
    for (; i < to && total < bound; ++i) {
        const int squared = nearest_square_in(palette, unpacked(distinct[i])).squared;
        total += std::sqrt(static_cast<double>(squared)) * static_cast<double>(count[i]);
        largest = squared > largest ? squared : largest;
    }
    fit = {i, total, largest};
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
        sum_fit(published_channels[p], area, first_few, unbounded, fits[p]);
        if (fits[p].total < fits[best].total)
            best = p;
    }
    sum_fit(published_channels[best], area, colours, unbounded, fits[best]);
    double least = fits[best].total;
    for (std::size_t p = 0; p < fits.size(); ++p) {
        if (p == best)
            continue;
        // An earlier palette wins on an equal sum too, so its sum stops only above the least.
        const double bound = p < best ? std::nextafter(least, unbounded) : least;
        sum_fit(published_channels[p], area, colours, bound, fits[p]);
        if (fits[p].total < bound) {
            least = fits[p].total;
            best = p;
        }
    }
    return best;
}

// The largest squared distance of palette's fit once it has all colours, or as soon as it
// reaches bound, one of bound or more. The colour farthest from the palette that fits best is
// tried first, since a colour far from one palette is most often far from all.
int largest_squared_distance(const palette_channels& palette, const area_colours& area, const palette_fit& fit,
                             std::size_t farthest, int bound)
{
    const std::uint32_t* const distinct = area.distinct.data();
    const std::size_t colours = area.distinct.size();
    int largest = fit.largest;
    if (fit.summed < colours && largest < bound) {
        const int squared = nearest_square_in(palette, unpacked(distinct[farthest])).squared;
        largest = squared > largest ? squared : largest;
    }
    for (std::size_t i = fit.summed; i < colours && largest < bound; ++i) {
        const int squared = nearest_square_in(palette, unpacked(distinct[i])).squared;
        largest = squared > largest ? squared : largest;
    }
    return largest;
}

std::string hex_colour(std::uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

std::string hex_colour(const c64_colour& c)
{
    return hex_colour(static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue);
}

std::string one_decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// "Colodore 26.0, Pepto 40.2, CCS64 41.0": the three published palettes whose largest
// distances are the least (the earlier among equals), from the fits best_palette left. The
// palettes are tried in the order of the largest distances their fits have so far, and a
// palette stops as soon as its distance reaches the third of the three found so far.
std::string closest_palettes(const area_colours& area, const palette_fits& fits, std::size_t farthest)
{
    struct closest {
        int squared;
        std::size_t palette;
        bool operator<(const closest& other) const
        {
            return squared < other.squared || (squared == other.squared && palette < other.palette);
        }
    };
    std::array<closest, published_palettes.size()> order{};
    for (std::size_t p = 0; p < order.size(); ++p) {
        const closest entry{fits[p].largest, p};
        std::size_t at = p;
        for (; at > 0 && entry < order[at - 1]; --at)
            order[at] = order[at - 1];
        order[at] = entry;
    }
    std::array<closest, 3> three{};
    std::size_t found = 0;
    for (const closest& tried : order) {
        // A palette after the third wins only below its distance, one before it on an equal one too.
        const closest& third = three.back();
        const int bound = found < three.size() ? std::numeric_limits<int>::max()
                                               : third.squared + (tried.palette < third.palette ? 1 : 0);
        const closest entry{largest_squared_distance(published_channels[tried.palette], area, fits[tried.palette],
                                                     farthest, bound),
                            tried.palette};
        if (entry.squared >= bound)
            continue;
        std::size_t at = std::min(found, three.size() - 1);
        for (; at > 0 && entry < three[at - 1]; --at)
            three[at] = three[at - 1];
        three[at] = entry;
        found = std::min(found + 1, three.size());
    }
    std::string text;
    for (std::size_t i = 0; i < found; ++i) {
        if (i > 0)
            text += ", ";
        text += published_palettes[three[i].palette].name;
        text += ' ';
        text += one_decimal(std::sqrt(static_cast<double>(three[i].squared)));
    }
    return text;
}

std::string pixel_text(int x, int y)
{
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

// The image's own coordinates of the index-th pixel of the picture area, width pixels wide.
std::string area_pixel_text(const image_form& form, std::size_t width, std::size_t index)
{
    return pixel_text(form.left + static_cast<int>(index % width), form.top + static_cast<int>(index / width));
}

// The border of a screenshot: its colour number when every border pixel is one colour close
// enough to the palette, else black.
std::uint8_t border_colour(const rgb_image& image, const image_form& form, const palette_channels& palette)
{
    if (form.left == 0 && form.top == 0)
        return 0;
    const std::uint32_t first = image.pixels[0];
    const int right = form.left + c64_width * form.scale;
    const int bottom = form.top + c64_height * form.scale;
    for (int y = 0; y < image.height; ++y) {
        const bool in_rows = y >= form.top && y < bottom;
        const std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int x = 0; x < image.width; ++x) {
            if (in_rows && x == form.left)
                x = right;
            if (x < image.width && row[x] != first)
                return 0;
        }
    }
    const nearest_colour nearest = nearest_in(palette, rgb_of(first));
    return nearest.distance <= colour_tolerance ? nearest.number : 0;
}

std::string size_reason(const rgb_image& image)
{
    return "it is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
           " pixels; a C64 picture is 320x200, a 384x272 screenshot with the picture at (32, 35), or either at "
           "twice the size";
}

}  // namespace

namespace {

bool fail(image_fault kind, image_fault* fault)
{
    if (fault != nullptr)
        *fault = kind;
    return false;
}

// The steps of image_to_c64 on the cells of area, at the form's place and scale.
bool read_area(const rgb_image& image, const image_form& form, const cell_area& cells, image_conversion& result,
               std::string& reason, const published_palette* given, image_fault* fault)
{
    static thread_local area_colours area;
    colours_of_area(image, form, cells, area);
    palette_fits fits;
    const std::size_t palette_index = given == nullptr ? best_palette(area, fits) : 0;
    const published_palette& palette = given != nullptr ? *given : published_palettes[palette_index];
    palette_channels given_channels;
    if (given != nullptr)
        given_channels = channels_of(*given);
    const palette_channels& channels = given != nullptr ? given_channels : published_channels[palette_index];

    // Each distinct colour's C64 colour, and the one farthest from its own.
    std::vector<std::uint8_t>& number_of = area.number;
    number_of.resize(area.distinct.size());
    std::size_t worst = 0;
    double worst_distance = -1;
    for (std::size_t i = 0; i < area.distinct.size(); ++i) {
        const nearest_colour nearest = nearest_in(channels, unpacked(area.distinct[i]));
        number_of[i] = nearest.number;
        if (nearest.distance > worst_distance) {
            worst_distance = nearest.distance;
            worst = i;
        }
    }
    if (worst_distance > colour_tolerance) {
        const auto where = std::find(area.index.begin(), area.index.end(), static_cast<std::uint32_t>(worst));
        const std::uint8_t number = number_of[worst];
        const std::size_t area_width = static_cast<std::size_t>(8 * cells.columns * form.scale);
        reason = "its colour " + hex_colour(area.distinct[worst]) + " at pixel " +
                 area_pixel_text(form, area_width, static_cast<std::size_t>(where - area.index.begin())) + " lies " + one_decimal(worst_distance) + " from the nearest C64 colour, " + std::to_string(number) +
                 " (" + hex_colour(palette.colours[number]) + ") of " +
                 (given != nullptr ? "the palette given (" : "the palette that fits the picture best (") +
                 std::string(palette.name) + "); at most " + one_decimal(colour_tolerance) + " is allowed";
        if (given == nullptr) {
            reason += "; the palettes that came closest, by their largest distance: ";
            reason += closest_palettes(area, fits, worst);
        }
        return fail(image_fault::colour, fault);
    }

    // The colour numbers at C64 size; a doubled picture must be made of 2x2 blocks. Only the
    // area's pixels are written and read, so the buffer is kept from call to call.
    static thread_local std::vector<std::uint8_t> colours(c64_pixel_count);
    const std::size_t scale = static_cast<std::size_t>(form.scale);
    const std::size_t area_width = static_cast<std::size_t>(8 * cells.columns) * scale;
    const std::size_t area_height = static_cast<std::size_t>(8 * cells.rows) * scale;
    for (std::size_t y = 0; y < area_height; ++y) {
        const std::uint32_t* indices = area.index.data() + y * area_width;
        std::uint8_t* target = colours.data() + y / scale * c64_width;
        for (std::size_t x = 0; x < area_width; ++x) {
            const std::uint8_t number = number_of[indices[x]];
            if (scale == 1 || (x % 2 == 0 && y % 2 == 0)) {
                target[x / scale] = number;
            } else if (number != target[x / scale]) {
                reason = "at twice the size every C64 pixel is a 2x2 block, but pixel " +
                         area_pixel_text(form, area_width, y * area_width + x) + " has colour " + std::to_string(number) +
                         " and " + area_pixel_text(form, area_width, (y - y % 2) * area_width + (x - x % 2)) + " colour " +
                         std::to_string(target[x / scale]);
                return fail(image_fault::block, fault);
            }
        }
    }

    const std::span<const std::uint8_t, c64_pixel_count> numbers(colours.data(), c64_pixel_count);
    const auto unpaired = first_unpaired_pixel(numbers, cells);
    int background_cells = 0;
    if (!unpaired) {
        if (!encode_multicolour_area(numbers, cells, result.picture, reason, background_cells)) {
            reason = "it is multicolour (its pixels come in equal pairs), but " + reason;
            return fail(image_fault::rules, fault);
        }
    } else {
        if (!encode_hires_area(numbers, cells, result.picture, reason)) {
            const std::size_t x = *unpaired % c64_width;
            const std::size_t y = *unpaired / c64_width;
            reason = "it is hires, since pixel " + area_pixel_text(form, area_width, y * scale * area_width + x * scale) +
                     " differs from its right neighbour, but " + reason;
            return fail(image_fault::rules, fault);
        }
    }
    // The encoders leave the picture untouched when they fail; the rest of the result is
    // written only now, so that a failure leaves all of it as it was.
    result.kind = unpaired ? picture_kind::art_studio : picture_kind::koala;
    result.palette = palette_index;
    result.palette_name = palette.name;
    result.largest_distance = std::max(0.0, worst_distance);
    result.background_cells = background_cells;
    result.border = border_colour(image, form, channels);
    if (fault != nullptr)
        *fault = image_fault::none;
    return true;
}

}  // namespace

bool image_to_c64(const rgb_image& image, image_conversion& result, std::string& reason,
                  const published_palette* given, image_fault* fault)
{
    const auto form = std::find_if(image_forms.begin(), image_forms.end(), [&](const image_form& f) {
        return f.width == image.width && f.height == image.height;
    });
    if (form == image_forms.end() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        reason = size_reason(image);
        return fail(image_fault::size, fault);
    }
    return read_area(image, *form, cell_area{}, result, reason, given, fault);
}

bool cells_image_to_c64(const rgb_image& image, int columns, int rows, image_conversion& result, std::string& reason,
                        const published_palette* given, image_fault* fault)
{
    if (columns < 1 || columns > cell_columns || rows < 1 || rows > cell_rows || image.width != 8 * columns ||
        image.height != 8 * rows ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        reason = "it is " + std::to_string(image.width) + "x" + std::to_string(image.height) + " pixels, not " +
                 std::to_string(columns) + "x" + std::to_string(rows) + " cells";
        return fail(image_fault::size, fault);
    }
    return read_area(image, {image.width, image.height, 0, 0, 1}, cell_area{columns, rows}, result, reason, given,
                     fault);
}
