#include "c64/picture/c64_image_reasons.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::size_t listed_cells = 10;

// "0 1 2", after text.
void append_colour_list(std::string& text, std::uint16_t colours)
{
    bool first = true;
    for (int n = 0; n < 16; ++n)
        if (colours & (1u << n)) {
            if (!first)
                text += ' ';
            text += std::to_string(n);
            first = false;
        }
}

// "(3,0): 0 1 2; (4,0): 1 5 6" for the first ten cells, then how many more there are, after
// text.
void append_cell_list(std::string& text, const std::vector<broken_cell>& cells)
{
    for (std::size_t i = 0; i < cells.size() && i < listed_cells; ++i) {
        text += i == 0 ? "(" : "; (";
        text += std::to_string(cells[i].column);
        text += ',';
        text += std::to_string(cells[i].row);
        text += "): ";
        append_colour_list(text, cells[i].colours);
    }
    if (cells.size() > listed_cells) {
        text += "; and ";
        text += std::to_string(cells.size() - listed_cells);
        text += " more";
    }
}

std::string cells_word(std::size_t count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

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

// "Colodore 26.0, Pepto 40.2, CCS64 41.0", after text.
void append_closest_palettes(std::string& text, const closest_palettes& closest)
{
    for (std::size_t i = 0; i < closest.found; ++i) {
        if (i > 0)
            text += ", ";
        text += published_palettes[closest.three[i].palette].name;
        text += ' ';
        text += one_decimal(std::sqrt(static_cast<double>(closest.three[i].squared)));
    }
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

}  // namespace

std::string image_size_reason(const rgb_image& image)
{
    return "it is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
           " pixels; a C64 picture is 320x200, a 384x272 screenshot with the picture at (32, 35), or either at "
           "twice the size";
}

std::string cells_size_reason(const rgb_image& image, int columns, int rows)
{
    return "it is " + std::to_string(image.width) + "x" + std::to_string(image.height) + " pixels, not " +
           std::to_string(columns) + "x" + std::to_string(rows) + " cells";
}

std::string unpaired_pixel_reason(std::size_t index)
{
    return "pixel (" + std::to_string(index % c64_width) + ", " + std::to_string(index / c64_width) +
           ") differs from its right neighbour, and a multicolour pixel is two pixels wide";
}

void multicolour_rules_reason(std::string& reason, const std::vector<broken_cell>& broken, std::uint8_t background)
{
    reason.assign(cells_word(broken.size()));
    reason += " break the multicolour rules (at most 4 colours in a cell, and a cell of 4 holds the "
              "background colour that all such cells share, here ";
    reason += std::to_string(background);
    reason += "); as (column,row): colours: ";
    append_cell_list(reason, broken);
}

void hires_rules_reason(std::string& reason, const std::vector<broken_cell>& broken)
{
    reason.assign(cells_word(broken.size()));
    reason += " have more than the 2 colours of a hires cell; as (column,row): colours: ";
    append_cell_list(reason, broken);
}

std::string area_pixel_text(const image_form& form, std::size_t width, std::size_t index)
{
    return pixel_text(form.left + static_cast<int>(index % width), form.top + static_cast<int>(index / width));
}

// The reasons are written into the caller's string in place: put together from pieces, a
// reason would take several allocations, each dearer than the rest of a small picture's
// refusal under the fuzz build's sanitizers, and a string kept by the caller takes none.

void colour_reason(std::string& reason, std::uint32_t colour, const std::string& pixel, double distance,
                   std::uint8_t number, const published_palette& palette, bool given, const closest_palettes* closest)
{
    reason.assign("its colour ");
    reason += hex_colour(colour);
    reason += " at pixel ";
    reason += pixel;
    reason += " lies ";
    reason += one_decimal(distance);
    reason += " from the nearest C64 colour, ";
    reason += std::to_string(number);
    reason += " (";
    reason += hex_colour(palette.colours[number]);
    reason += ") of ";
    reason += given ? "the palette given (" : "the palette that fits the picture best (";
    reason += palette.name;
    reason += "); at most ";
    reason += one_decimal(colour_tolerance);
    reason += " is allowed";
    if (closest != nullptr) {
        reason += "; the palettes that came closest, by their largest distance: ";
        append_closest_palettes(reason, *closest);
    }
}

namespace {

constexpr std::size_t listed_doubts = 4;

// "12 (#6C6C6C)" of palette.
std::string numbered_colour(std::uint8_t number, const published_palette& palette)
{
    return std::to_string(number) + " (" + hex_colour(palette.colours[number]) + ")";
}

}  // namespace

void doubtful_reason(std::string& reason, const std::vector<doubtful_colour>& doubtful, double largest,
                     const published_palette& palette)
{
    reason.assign("no known palette holds its colours (the one that fits the picture best, ");
    reason += palette.name;
    reason += ", lies up to ";
    reason += one_decimal(largest);
    reason += " from them; at most ";
    reason += one_decimal(colour_tolerance);
    reason += " is allowed), and they do not each mean one C64 colour without doubt: ";
    for (std::size_t i = 0; i < doubtful.size() && i < listed_doubts; ++i) {
        const doubtful_colour& doubt = doubtful[i];
        if (i > 0)
            reason += "; ";
        reason += hex_colour(doubt.colour);
        if (doubt.other) {
            reason += " and ";
            reason += hex_colour(*doubt.other);
            reason += " both lie nearest to ";
            reason += numbered_colour(doubt.nearest.first.number, palette);
        } else {
            reason += " lies ";
            reason += one_decimal(doubt.nearest.first.distance);
            reason += " from ";
            reason += numbered_colour(doubt.nearest.first.number, palette);
            reason += " and ";
            reason += one_decimal(doubt.nearest.second.distance);
            reason += " from ";
            reason += numbered_colour(doubt.nearest.second.number, palette);
            reason += ", too near both to tell";
        }
    }
    if (doubtful.size() > listed_doubts) {
        reason += "; and ";
        reason += std::to_string(doubtful.size() - listed_doubts);
        reason += " more";
    }
}

std::string unknown_palette_warning(double largest, const published_palette& palette)
{
    return "no known palette holds its colours, but each means one C64 colour clearly (no two the same one): it "
           "is read in the palette that fits it best, " +
           std::string(palette.name) + ", whose colours lie up to " + one_decimal(largest) +
           " from the picture's (at most " + one_decimal(colour_tolerance) + " is allowed otherwise)";
}

void block_reason(std::string& reason, const std::string& pixel, std::uint8_t number, const std::string& block_pixel,
                  std::uint8_t block_number)
{
    reason.assign("at twice the size every C64 pixel is a 2x2 block, but pixel ");
    reason += pixel;
    reason += " has colour ";
    reason += std::to_string(number);
    reason += " and ";
    reason += block_pixel;
    reason += " colour ";
    reason += std::to_string(block_number);
}

void multicolour_reason(std::string& rules)
{
    rules.insert(0, "it is multicolour (its pixels come in equal pairs), but ");
}

void hires_reason(std::string& rules, const std::string& pixel)
{
    std::string start = "it is hires, since pixel ";
    start += pixel;
    start += " differs from its right neighbour, but ";
    rules.insert(0, start);
}
