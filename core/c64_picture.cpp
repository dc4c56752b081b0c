#include "core/c64_picture.h"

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

void decode_koala(const c64_picture& picture, std::span<std::uint32_t, c64_pixel_count> pixels)
{
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column)
            for (int line = 0; line < 8; ++line) {
                const std::uint8_t b = picture.bitmap[8 * cell_number(column, row) + line];
                std::uint32_t* out = &pixels[static_cast<std::size_t>((8 * row + line) * c64_width + 8 * column)];
                for (int p = 0; p < 4; ++p) {
                    const int pair = (b >> multicolour_shift[p]) & 3;
                    const std::uint32_t argb = argb_of(koala_colour_index(picture, pair, column, row));
                    out[2 * p] = argb;
                    out[2 * p + 1] = argb;
                }
            }
}

void decode_art_studio(const c64_picture& picture, std::span<std::uint32_t, c64_pixel_count> pixels)
{
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column)
            for (int line = 0; line < 8; ++line) {
                const std::uint8_t b = picture.bitmap[8 * cell_number(column, row) + line];
                std::uint32_t* out = &pixels[static_cast<std::size_t>((8 * row + line) * c64_width + 8 * column)];
                for (int p = 0; p < 8; ++p) {
                    const int bit = (b >> hires_shift[p]) & 1;
                    out[p] = argb_of(art_studio_colour_index(picture, bit, column, row));
                }
            }
}
