#include "c64/picture/c64_image_reasons.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::size_t listed_cells = 10;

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
    text.reserve(256);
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

std::string multicolour_rules_reason(const std::vector<broken_cell>& broken, std::uint8_t background)
{
    std::string reason = cells_word(broken.size());
    reason += " break the multicolour rules (at most 4 colours in a cell, and a cell of 4 holds the "
              "background colour that all such cells share, here ";
    reason += std::to_string(background);
    reason += "); as (column,row): colours: ";
    reason += cell_list(broken);
    return reason;
}

std::string hires_rules_reason(const std::vector<broken_cell>& broken)
{
    std::string reason = cells_word(broken.size());
    reason += " have more than the 2 colours of a hires cell; as (column,row): colours: ";
    reason += cell_list(broken);
    return reason;
}

std::string area_pixel_text(const image_form& form, std::size_t width, std::size_t index)
{
    return pixel_text(form.left + static_cast<int>(index % width), form.top + static_cast<int>(index / width));
}

// The texts below are appended to one string made large enough at once: put together from
// pieces, a reason would take several allocations, each dearer than the rest of a small
// picture's refusal under the fuzz build's sanitizers.

std::string colour_reason(std::uint32_t colour, const std::string& pixel, double distance, std::uint8_t number,
                          const published_palette& palette, bool given, const closest_palettes* closest)
{
    std::string reason;
    reason.reserve(400);
    reason += "its colour ";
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
    return reason;
}

std::string block_reason(const std::string& pixel, std::uint8_t number, const std::string& block_pixel,
                         std::uint8_t block_number)
{
    std::string reason;
    reason.reserve(128);
    reason += "at twice the size every C64 pixel is a 2x2 block, but pixel ";
    reason += pixel;
    reason += " has colour ";
    reason += std::to_string(number);
    reason += " and ";
    reason += block_pixel;
    reason += " colour ";
    reason += std::to_string(block_number);
    return reason;
}

std::string multicolour_reason(const std::string& rules)
{
    return "it is multicolour (its pixels come in equal pairs), but " + rules;
}

std::string hires_reason(const std::string& pixel, const std::string& rules)
{
    std::string reason;
    reason.reserve(80 + rules.size());
    reason += "it is hires, since pixel ";
    reason += pixel;
    reason += " differs from its right neighbour, but ";
    reason += rules;
    return reason;
}
