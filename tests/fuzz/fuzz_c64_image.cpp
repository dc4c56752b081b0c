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
#include "tests/fuzz/fuzz_input.h"

#include "c64/picture/c64_image.h"

#include <vector>

namespace {

FUZZ_NO_COVERAGE std::uint32_t argb_of(const c64_colour& c, int off)
{
    const auto channel = [&](int value) { return static_cast<std::uint32_t>(std::min(255, value + off)); };
    return 0xFF000000u | channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue);
}

// Every pixel took a colour of the palette within the tolerance, and a multicolour picture's
// pixels come in pairs.
FUZZ_NO_COVERAGE void check_conversion(const std::vector<std::uint32_t>& pixels, int columns, int rows,
                                       const published_palette& palette, const image_conversion& converted)
{
    // The colour number of a pixel as the C64 shows it: in multicolour the bit pair picks the
    // background (00), the screen byte's high (01) or low (10) nibble or the colour memory
    // (11); in hires a set bit the high nibble, a clear one the low. Only the cells read are
    // decoded: decoding the whole picture would cost more than the conversion.
    const c64_picture& picture = converted.picture;
    const bool multicolour = converted.kind == picture_kind::koala;
    const auto number_at = [&](int x, int y) {
        const std::size_t cell = static_cast<std::size_t>(y / 8 * 40 + x / 8);
        const std::uint8_t byte = picture.bitmap[8 * cell + static_cast<std::size_t>(y % 8)];
        if (!multicolour)
            return static_cast<std::uint8_t>(byte >> (7 - x % 8) & 1 ? picture.screen[cell] >> 4 : picture.screen[cell] & 15);
        switch (byte >> (6 - x % 8 / 2 * 2) & 3) {
        case 0: return static_cast<std::uint8_t>(picture.background & 15);
        case 1: return static_cast<std::uint8_t>(picture.screen[cell] >> 4);
        case 2: return static_cast<std::uint8_t>(picture.screen[cell] & 15);
        default: return static_cast<std::uint8_t>(picture.colram[cell] & 15);
        }
    };
    const int limit = static_cast<int>(colour_tolerance * colour_tolerance);
    int largest = 0;
    for (int y = 0; y < 8 * rows; ++y)
        for (int x = 0; x < 8 * columns; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * 8 * columns + x)];
            const int alpha = static_cast<int>(pixel >> 24);
            const auto channel = [&](int shift) { return (static_cast<int>(pixel >> shift & 0xFF) * alpha + 127) / 255; };
            const std::uint8_t number = number_at(x, y);
            const c64_colour c = palette.colours[number];
            const int red = channel(16) - c.red;
            const int green = channel(8) - c.green;
            const int blue = channel(0) - c.blue;
            const int squared = red * red + green * green + blue * blue;
            fuzz_require(squared <= limit);
            largest = std::max(largest, squared);
            if (multicolour && x % 2 == 1)
                fuzz_require(number == number_at(x - 1, y));
        }
    // The largest distance it reports is that of the colours the pixels took.
    const double reported = converted.largest_distance * converted.largest_distance;
    fuzz_require(reported > largest - 1e-6 && reported < largest + 1e-6);
    fuzz_require(converted.background_cells >= 0 && converted.background_cells <= columns * rows);
    fuzz_require(converted.kind == picture_kind::koala || converted.background_cells == 0);
}

// The image's pixels from the bytes after the choice, repeated over the image: raw, three or
// four bytes a pixel, or colour numbers of the palette moved off their colour. Plain loops
// over pointers, since std:: calls and lambdas would bring their coverage hooks back.
FUZZ_NO_COVERAGE void make_pixels(std::span<const std::uint8_t> rest, bool raw, bool alpha,
                                  const published_palette& palette, std::vector<std::uint32_t>& pixels)
{
    if (rest.empty())
        return;
    const std::size_t per_pixel = raw ? (alpha ? 4 : 3) : 1;
    const std::size_t count = pixels.size();
    const std::size_t size = rest.size();
    static std::vector<std::uint8_t> repeated;
    repeated.resize(count * per_pixel);
    std::uint8_t* const bytes = repeated.data();
    const std::uint8_t* const in = rest.data();
    for (std::size_t i = 0, at = 0; i < count * per_pixel; ++i) {
        bytes[i] = in[at];
        at = at + 1 == size ? 0 : at + 1;
    }
    const c64_colour* const colours = palette.colours.data();
    std::uint32_t* const out = pixels.data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* const b = bytes + i * per_pixel;
        if (raw)
            out[i] = (alpha ? std::uint32_t{b[3]} : 0xFFu) << 24 | std::uint32_t{b[0]} << 16 |
                     std::uint32_t{b[1]} << 8 | b[2];
        else
            out[i] = argb_of(colours[b[0] & 15], b[0] >> 4);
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
    make_pixels(rest, raw, choice & 16, palette, pixels);
    static image_conversion converted;  // written whole on success, and not read on failure
    std::string reason;
    image_fault fault = image_fault::none;
    const published_palette* chosen = palette_choice == 7 ? &given : nullptr;
    if (cells_image_to_c64({8 * columns, 8 * rows, pixels}, columns, rows, converted, reason, chosen, &fault)) {
        fuzz_require(reason.empty() && fault == image_fault::none);
        check_conversion(pixels, columns, rows, chosen ? given : published_palettes[converted.palette], converted);
    } else {
        fuzz_require(!reason.empty() && (fault == image_fault::colour || fault == image_fault::rules));
    }
    return 0;
}
