#include "c64/picture/c64_picture.h"

#include <array>

namespace {

constexpr std::uint32_t argb_of(int colour_number)
{
    const c64_colour c = c64_rgb(colour_number);
    return 0xFF000000u | static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue;
}

int cell_number(int column, int row) { return 40 * row + column; }

}  // namespace

int koala_colour_index(const c64_picture& picture, int bit_pair, int column, int row)
{
    const int k = cell_number(column, row);
    switch (bit_pair & 3) {
    case 0:
        return picture.background & 15;
    case 1:
        return picture.screen[k] >> 4;
    case 2:
        return picture.screen[k] & 15;
    default:
        return picture.colram[k] & 15;
    }
}

int art_studio_colour_index(const c64_picture& picture, int bit, int column, int row)
{
    const int k = cell_number(column, row);
    return (bit & 1) ? picture.screen[k] >> 4 : picture.screen[k] & 15;
}

namespace {

// Every decoder: each cell's colours looked up once (as colour_of gives them), then its 64
// pixels written from its bitmap bytes, a whole 8-pixel line at a time.
template <typename pixel_type, typename colour_function>
void decode_cells(const c64_picture& picture, bool multicolour, std::span<pixel_type, c64_pixel_count> pixels,
                  colour_function colour_of)
{
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column) {
            const int k = cell_number(column, row);
            const std::array<pixel_type, 4> colours{
                colour_of(multicolour ? picture.background : picture.screen[k] & 15),
                colour_of(picture.screen[k] >> 4),
                colour_of(picture.screen[k] & 15), colour_of(picture.colram[k])};
            const std::span<const std::uint8_t, 8> lines(picture.bitmap.data() + 8 * k, 8);
            for (int line = 0; line < 8; ++line) {
                const std::uint8_t b = lines[static_cast<std::size_t>(line)];
                const std::span<pixel_type, 8> out(
                    pixels.data() + static_cast<std::size_t>((8 * row + line) * c64_width + 8 * column), 8);
                if (multicolour)
                    for (std::size_t p = 0; p < 4; ++p)
                        out[2 * p] = out[2 * p + 1] = colours[(b >> multicolour_shift[p]) & 3];
                else
                    for (std::size_t p = 0; p < 8; ++p)
                        out[p] = colours[(b >> hires_shift[p]) & 1];
            }
        }
}

}  // namespace

void decode_koala(const c64_picture& picture, std::span<std::uint32_t, c64_pixel_count> pixels)
{
    decode_cells(picture, true, pixels, [](int colour) { return argb_of(colour); });
}

void decode_art_studio(const c64_picture& picture, std::span<std::uint32_t, c64_pixel_count> pixels)
{
    decode_cells(picture, false, pixels, [](int colour) { return argb_of(colour); });
}

void decode_colour_numbers(const c64_picture& picture, bool multicolour,
                           std::span<std::uint8_t, c64_pixel_count> colours)
{
    decode_cells(picture, multicolour, colours, [](int colour) { return static_cast<std::uint8_t>(colour & 15); });
}
