// The rules of a C64-rule image on a few cells at a time: a small image in
// memory in (cells_image_to_c64), the C64 picture it holds, every pixel of it
// within the tolerance of its colour in the palette used, or a reason.  A
// whole image's steps are the same for each cell, so a few cells find what a
// whole picture would, at a thousandth of the cost (fuzz_c64_image_whole runs
// whole images).
//
// The first byte chooses: bits 0-1 the columns - 1 (1..4 cells), bit 2 the
// rows - 1 (1..2), bit 3 whether the other bytes are raw pixels (three bytes
// each, opaque unless bit 4) or colour numbers (low nibble) in a palette moved
// off their colour by the high nibble, bits 5-7 that palette: every fifth of the
// published ones, or (7) a palette given, made of the next 48 bytes.  The other
// bytes repeat over the image.
//
// Without a palette given the image is also read as the tool and the editor read it, with
// pictures in unknown palettes: a picture read before is read the same, without a warning;
// one read only so carries the warning, and its pixels lie within clear_ceiling of their
// colours.
#include "tests/fuzz/fuzz_input.h"

#include "c64/picture/c64_image.h"
#include "c64/picture/c64_palette_clear.h"

#include <vector>

namespace {

// The colour number of a pixel as the C64 shows it: in multicolour the bit pair picks the
// background (00), the screen byte's high (01) or low (10) nibble or the colour memory (11);
// in hires a set bit the high nibble, a clear one the low. Only the cells read are decoded:
// decoding the whole picture would cost more than the conversion.
struct shown_picture {
    const std::uint8_t* bitmap;
    const std::uint8_t* screen;
    const std::uint8_t* colram;
    std::uint8_t background;
    bool multicolour;
};

// Every pixel of the cells read took a colour of the palette within the tolerance (limit, the
// squared distance), and in multicolour both pixels of a pair show one colour; largest is the
// largest squared distance. A plain loop over pointers without the sanitizers, whose bounds
// are the cells read: with the checks it would cost more than the conversion.
FUZZ_PLAIN_LOOP bool pixels_shown(const std::uint32_t* pixels, int columns, int rows, const c64_colour* palette,
                                  const shown_picture& shown, int limit, int& largest)
{
    bool held = true;
    largest = 0;
    for (int y = 0; y < 8 * rows; ++y) {
        int left = -1;  // the colour number of the pixel to the left
        for (int x = 0; x < 8 * columns; ++x) {
            const int cell = y / 8 * 40 + x / 8;
            const std::uint8_t byte = shown.bitmap[8 * cell + y % 8];
            int number = 0;
            if (!shown.multicolour) {
                number = byte >> (7 - x % 8) & 1 ? shown.screen[cell] >> 4 : shown.screen[cell] & 15;
            } else {
                switch (byte >> (6 - x % 8 / 2 * 2) & 3) {
                case 0: number = shown.background & 15; break;
                case 1: number = shown.screen[cell] >> 4; break;
                case 2: number = shown.screen[cell] & 15; break;
                default: number = shown.colram[cell] & 15; break;
                }
            }
            const std::uint32_t pixel = pixels[y * 8 * columns + x];
            const int alpha = static_cast<int>(pixel >> 24);
            const c64_colour c = palette[number];
            const int red = (static_cast<int>(pixel >> 16 & 0xFF) * alpha + 127) / 255 - c.red;
            const int green = (static_cast<int>(pixel >> 8 & 0xFF) * alpha + 127) / 255 - c.green;
            const int blue = (static_cast<int>(pixel & 0xFF) * alpha + 127) / 255 - c.blue;
            const int squared = red * red + green * green + blue * blue;
            held = held && squared <= limit;
            largest = squared > largest ? squared : largest;
            if (shown.multicolour && x % 2 == 1)
                held = held && number == left;
            left = number;
        }
    }
    return held;
}

// Every pixel took a colour of the palette within the tolerance, and a multicolour picture's
// pixels come in pairs.
FUZZ_NO_COVERAGE void check_conversion(const std::vector<std::uint32_t>& pixels, int columns, int rows,
                                       const published_palette& palette, const image_conversion& converted,
                                       double tolerance = colour_tolerance)
{
    const c64_picture& picture = converted.picture;
    const shown_picture shown{picture.bitmap.data(), picture.screen.data(), picture.colram.data(), picture.background,
                              converted.kind == picture_kind::koala};
    const int limit = static_cast<int>(tolerance * tolerance);
    int largest = 0;
    fuzz_require(pixels_shown(pixels.data(), columns, rows, palette.colours.data(), shown, limit, largest));
    // The largest distance it reports is that of the colours the pixels took.
    const double reported = converted.largest_distance * converted.largest_distance;
    fuzz_require(reported > largest - 1e-6 && reported < largest + 1e-6);
    fuzz_require(converted.background_cells >= 0 && converted.background_cells <= columns * rows);
    fuzz_require(converted.kind == picture_kind::koala || converted.background_cells == 0);
}

// The image's pixels from the bytes after the choice, repeated over the image: raw, three or
// four bytes a pixel, or colour numbers of the palette moved off their colour (each channel
// by the high nibble, at most to 255). Plain loops over pointers, without the sanitizers:
// they only make the input, and with the checks they would cost more than the conversion.
FUZZ_PLAIN_LOOP void make_pixels(const std::uint8_t* rest, std::size_t size, bool raw, bool alpha,
                                 const c64_colour* colours, std::uint32_t* out, std::size_t count)
{
    if (size == 0)
        return;
    const std::size_t per_pixel = raw ? (alpha ? 4 : 3) : 1;
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t b[4]{};
        for (std::size_t k = 0; k < per_pixel; ++k) {
            b[k] = rest[at];
            at = at + 1 == size ? 0 : at + 1;
        }
        if (raw) {
            out[i] = (alpha ? std::uint32_t{b[3]} : 0xFFu) << 24 | std::uint32_t{b[0]} << 16 |
                     std::uint32_t{b[1]} << 8 | b[2];
        } else {
            const c64_colour c = colours[b[0] & 15];
            const unsigned off = b[0] >> 4;
            const unsigned red = c.red + off > 255 ? 255 : c.red + off;
            const unsigned green = c.green + off > 255 ? 255 : c.green + off;
            const unsigned blue = c.blue + off > 255 ? 255 : c.blue + off;
            out[i] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    const int columns = (choice & 3) + 1;
    const int rows = (choice >> 2 & 1) + 1;
    const bool raw = choice & 8;
    const int palette_choice = choice >> 5;
    published_palette given{"given", {}};
    if (palette_choice == 7) {
        if (rest.size() < 48)
            return 0;
        for (std::size_t n = 0; n < 16; ++n)
            given.colours[n] = {rest[3 * n], rest[3 * n + 1], rest[3 * n + 2]};
        rest = rest.subspan(48);
    }
    const published_palette& palette =
        palette_choice == 7 ? given : published_palettes[static_cast<std::size_t>(palette_choice) * 5];

    static std::vector<std::uint32_t> pixels;
    pixels.assign(static_cast<std::size_t>(64 * columns * rows), 0xFF000000u);
    make_pixels(rest.data(), rest.size(), raw, choice & 16, palette.colours.data(), pixels.data(), pixels.size());
    static image_conversion converted;  // written whole on success, and not read on failure
    // Kept from input to input (emptied), so that its room is reused: a fresh string a reason
    // would cost an allocation each.
    static std::string reason;
    reason.clear();
    image_fault fault = image_fault::none;
    const published_palette* chosen = palette_choice == 7 ? &given : nullptr;
    const bool read = cells_image_to_c64({8 * columns, 8 * rows, pixels}, columns, rows, converted, reason, chosen, &fault);
    if (read) {
        fuzz_require(reason.empty() && fault == image_fault::none);
        check_conversion(pixels, columns, rows, chosen ? given : published_palettes[converted.palette], converted);
    } else {
        fuzz_require(!reason.empty() && (fault == image_fault::colour || fault == image_fault::rules));
    }
    if (chosen == nullptr) {
        static image_conversion lenient;
        static std::string lenient_reason;
        lenient_reason.clear();
        const bool lenient_read = cells_image_to_c64({8 * columns, 8 * rows, pixels}, columns, rows, lenient,
                                                     lenient_reason, nullptr, &fault, unknown_palettes::read_when_clear);
        fuzz_require(!read || (lenient_read && lenient.warning.empty()));
        if (lenient_read && !read) {
            fuzz_require(!lenient.warning.empty() && lenient.largest_distance > colour_tolerance);
            check_conversion(pixels, columns, rows, published_palettes[lenient.palette], lenient, clear_ceiling);
        } else if (!lenient_read) {
            fuzz_require(!lenient_reason.empty() && (fault == image_fault::colour || fault == image_fault::rules));
        }
    }
    return 0;
}
