#include "c64/picture/c64_image.h"

#include "c64/picture/c64_image_colours.h"
#include "c64/picture/c64_image_reasons.h"
#include "c64/picture/c64_palette_clear.h"
#include "c64/picture/c64_palette_match.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The border of a screenshot: its colour number when every border pixel is one colour close
// enough to the palette (in an unknown palette, clearly nearest to one of it), else black.
std::uint8_t border_colour(const rgb_image& image, const image_form& form, const palette_channels& palette,
                           bool unknown)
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
    if (unknown) {
        const nearest_two nearest = nearest_two_in(palette, rgb_of(first));
        return clearly_nearest(nearest) ? nearest.first.number : 0;
    }
    const nearest_colour nearest = nearest_in(palette, rgb_of(first));
    return nearest.distance <= colour_tolerance ? nearest.number : 0;
}

bool fail(image_fault kind, image_fault* fault)
{
    if (fault != nullptr)
        *fault = kind;
    return false;
}

// The palette a picture is read in: the one given, or the published one that fits best.
struct chosen_palette {
    std::size_t index = 0;  // in published_palettes; 0 when one was given
    const published_palette* palette = nullptr;
    const palette_channels* channels = nullptr;  // published_channels' or given_channels
    palette_channels given_channels;
};

void choose_palette(const area_colours& area, const published_palette* given, palette_fits& fits,
                    chosen_palette& chosen)
{
    chosen.index = given == nullptr ? best_palette(area, fits) : 0;
    chosen.palette = given != nullptr ? given : &published_palettes[chosen.index];
    if (given != nullptr)
        chosen.given_channels = channels_of(*given);
    chosen.channels = given != nullptr ? &chosen.given_channels : &published_channels[chosen.index];
}

// The colour farthest from its C64 colour, and its distance (-1 when there is no colour).
struct farthest_colour {
    std::size_t index = 0;
    double distance = -1;
};

// Each distinct colour's C64 colour (into area.number), and the one farthest from its own.
farthest_colour match_colours(const palette_channels& channels, area_colours& area)
{
    std::vector<std::uint8_t>& number_of = area.number;
    number_of.resize(area.distinct.size());
    farthest_colour worst;
    for (std::size_t i = 0; i < area.distinct.size(); ++i) {
        const nearest_colour nearest = nearest_in(channels, unpacked(area.distinct[i]));
        number_of[i] = nearest.number;
        if (nearest.distance > worst.distance) {
            worst.distance = nearest.distance;
            worst.index = i;
        }
    }
    return worst;
}

// The first pixel of the area (its index, row by row) that has distinct colour number colour.
// A plain loop: under the fuzz build's sanitizers std::find's iterators are calls, pixel by
// pixel.
std::size_t first_pixel_of(const area_colours& area, std::size_t colour)
{
    const std::uint32_t* const indices = area.index.data();
    const std::size_t size = area.index.size();
    std::size_t i = 0;
    while (i < size && indices[i] != colour)
        ++i;
    return i;
}

// The reason a colour lies too far from the palette: the farthest, at its first pixel.
void colour_refusal(const area_colours& area, const image_form& form, const cell_area& cells,
                    const chosen_palette& chosen, bool given, const palette_fits& fits, const farthest_colour& worst,
                    std::string& reason)
{
    const std::size_t area_width = static_cast<std::size_t>(8 * cells.columns * form.scale);
    const std::string pixel = area_pixel_text(form, area_width, first_pixel_of(area, worst.index));
    closest_palettes closest;
    if (!given)
        closest = find_closest_palettes(area, fits, worst.index);
    colour_reason(reason, area.distinct[worst.index], pixel, worst.distance, area.number[worst.index],
                  *chosen.palette, given, given ? nullptr : &closest);
}

enum class colour_judgement { known_palette, unknown_palette, refused };

// Whether the area's colours are read in the chosen palette: within the tolerance, or (when
// unknown palettes are read and none was given) mapping one to one onto the C64's; else
// refused, with the reason: the colours in doubt, or the colour farthest from the palette.
colour_judgement judge_colours(const area_colours& area, const image_form& form, const cell_area& cells,
                               const chosen_palette& chosen, bool given, const palette_fits& fits,
                               const farthest_colour& worst, unknown_palettes unknown, std::string& reason)
{
    if (worst.distance <= colour_tolerance)
        return colour_judgement::known_palette;
    if (!given && unknown == unknown_palettes::read_when_clear) {
        static thread_local std::vector<doubtful_colour> doubtful;
        const clear_verdict verdict = judge_unknown_palette(area, *chosen.channels, doubtful);
        if (verdict == clear_verdict::clear)
            return colour_judgement::unknown_palette;
        if (verdict == clear_verdict::doubtful) {
            doubtful_reason(reason, doubtful, worst.distance, *chosen.palette);
            return colour_judgement::refused;
        }
    }
    colour_refusal(area, form, cells, chosen, given, fits, worst, reason);
    return colour_judgement::refused;
}

// Where a pixel of a doubled picture differs from the top-left pixel of its 2x2 block: its
// column and row in the area, at the image's scale.
struct block_fault {
    std::size_t x, y;
};

// The colour numbers of the area at C64 size (row by row, 320 a row); a doubled picture must
// be made of 2x2 blocks, else the first pixel that is not. Only the area's pixels are written.
// The same loop over every pixel, whatever the colours (see coverage-ignorelist.txt).
std::optional<block_fault> c64_size_numbers(const area_colours& area, const image_form& form, const cell_area& cells,
                                            std::vector<std::uint8_t>& colours)
{
    // Plain pointers: under the fuzz build's sanitizers the vectors' accessors are calls, pixel
    // by pixel.
    const std::uint8_t* const number_of = area.number.data();
    const std::size_t scale = static_cast<std::size_t>(form.scale);
    const std::size_t area_width = static_cast<std::size_t>(8 * cells.columns) * scale;
    const std::size_t area_height = static_cast<std::size_t>(8 * cells.rows) * scale;
    for (std::size_t y = 0; y < area_height; ++y) {
        const std::uint32_t* indices = area.index.data() + y * area_width;
        std::uint8_t* target = colours.data() + y / scale * c64_width;
        for (std::size_t x = 0; x < area_width; ++x) {
            const std::uint8_t number = number_of[indices[x]];
            if (scale == 1 || (x % 2 == 0 && y % 2 == 0))
                target[x / scale] = number;
            else if (number != target[x / scale])
                return block_fault{x, y};
        }
    }
    return std::nullopt;
}

// The reason a doubled picture is refused at the pixel that is no part of its 2x2 block.
void block_refusal(const area_colours& area, const image_form& form, const cell_area& cells,
                   const std::vector<std::uint8_t>& colours, const block_fault& fault, std::string& reason)
{
    const std::size_t area_width = static_cast<std::size_t>(8 * cells.columns * form.scale);
    const std::size_t x = fault.x;
    const std::size_t y = fault.y;
    const std::uint8_t number = area.number[area.index[y * area_width + x]];
    block_reason(reason, area_pixel_text(form, area_width, y * area_width + x), number,
                 area_pixel_text(form, area_width, (y - y % 2) * area_width + (x - x % 2)),
                 colours[y / 2 * c64_width + x / 2]);
}

// The steps of image_to_c64 on the cells of area, at the form's place and scale.
bool read_area(const rgb_image& image, const image_form& form, const cell_area& cells, image_conversion& result,
               std::string& reason, const published_palette* given, image_fault* fault, unknown_palettes unknown)
{
    static thread_local area_colours area;
    colours_of_area(image, form, cells, area);
    palette_fits fits;
    chosen_palette chosen;
    choose_palette(area, given, fits, chosen);
    const farthest_colour worst = match_colours(*chosen.channels, area);
    const colour_judgement judged =
        judge_colours(area, form, cells, chosen, given != nullptr, fits, worst, unknown, reason);
    if (judged == colour_judgement::refused)
        return fail(image_fault::colour, fault);
    const bool in_unknown_palette = judged == colour_judgement::unknown_palette;

    // The buffer is kept from call to call: only the area's pixels are written and read.
    static thread_local std::vector<std::uint8_t> colours(c64_pixel_count);
    if (const auto odd = c64_size_numbers(area, form, cells, colours)) {
        block_refusal(area, form, cells, colours, *odd, reason);
        return fail(image_fault::block, fault);
    }

    const std::span<const std::uint8_t, c64_pixel_count> numbers(colours.data(), c64_pixel_count);
    const auto unpaired = first_unpaired_pixel(numbers, cells);
    int background_cells = 0;
    if (!unpaired) {
        if (!encode_multicolour_area(numbers, cells, result.picture, reason, background_cells)) {
            multicolour_reason(reason);
            return fail(image_fault::rules, fault);
        }
    } else {
        if (!encode_hires_area(numbers, cells, result.picture, reason)) {
            const std::size_t scale = static_cast<std::size_t>(form.scale);
            const std::size_t area_width = static_cast<std::size_t>(8 * cells.columns) * scale;
            const std::size_t x = *unpaired % c64_width;
            const std::size_t y = *unpaired / c64_width;
            hires_reason(reason, area_pixel_text(form, area_width, y * scale * area_width + x * scale));
            return fail(image_fault::rules, fault);
        }
    }
    // The encoders leave the picture untouched when they fail; the rest of the result is
    // written only now, so that a failure leaves all of it as it was.
    result.kind = unpaired ? picture_kind::art_studio : picture_kind::koala;
    result.palette = chosen.index;
    result.palette_name = chosen.palette->name;
    result.largest_distance = std::max(0.0, worst.distance);
    result.background_cells = background_cells;
    result.border = border_colour(image, form, *chosen.channels, in_unknown_palette);
    if (in_unknown_palette)
        result.warning = unknown_palette_warning(worst.distance, *chosen.palette);
    else
        result.warning.clear();
    if (fault != nullptr)
        *fault = image_fault::none;
    return true;
}

}  // namespace

bool image_to_c64(const rgb_image& image, image_conversion& result, std::string& reason,
                  const published_palette* given, image_fault* fault, unknown_palettes unknown)
{
    const auto form = std::find_if(image_forms.begin(), image_forms.end(), [&](const image_form& f) {
        return f.width == image.width && f.height == image.height;
    });
    if (form == image_forms.end() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        reason = image_size_reason(image);
        return fail(image_fault::size, fault);
    }
    return read_area(image, *form, cell_area{}, result, reason, given, fault, unknown);
}

bool cells_image_to_c64(const rgb_image& image, int columns, int rows, image_conversion& result, std::string& reason,
                        const published_palette* given, image_fault* fault, unknown_palettes unknown)
{
    if (columns < 1 || columns > cell_columns || rows < 1 || rows > cell_rows || image.width != 8 * columns ||
        image.height != 8 * rows ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        reason = cells_size_reason(image, columns, rows);
        return fail(image_fault::size, fault);
    }
    return read_area(image, {image.width, image.height, 0, 0, 1}, cell_area{columns, rows}, result, reason, given,
                     fault, unknown);
}
