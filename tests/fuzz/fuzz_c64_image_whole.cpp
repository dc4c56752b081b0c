// A whole image in memory in, as a file's pixels come from the image library:
// the C64 picture it holds, every pixel of it within the tolerance of its
// colour in the palette found, or a reason.  The slow path, tens of thousands
// of pixels an input; fuzz_c64_image checks the same rules on a few cells at a
// time.  The first byte chooses the image: bits 0-1 its form, bit 2 whether the
// other bytes are raw pixels (four bytes each) or C64 colour numbers (low
// nibble, in every fourth palette by bits 3-5) moved a little off their colour
// by the high nibble, bit 6 a size of no form. The other bytes repeat over the
// whole image.
#include "tests/fuzz/fuzz_input.h"

#include "c64/picture/c64_image.h"

#include <vector>

namespace {

// The image's pixels from bytes, repeated over the image: raw, four bytes a pixel, or colour
// numbers (low nibble) moved off their colour by the high nibble, each channel at most to 255.
// A plain loop over pointers without the sanitizers: it only makes the input, and with the
// checks it would cost more than the conversion.
FUZZ_PLAIN_LOOP void fill_pixels(const std::uint8_t* bytes, std::size_t size, bool raw, const c64_colour* colours,
                                 std::uint32_t* out, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (raw) {
            std::uint32_t value = 0;
            for (int k = 0; k < 4; ++k) {
                value = value << 8 | bytes[at];
                at = at + 1 == size ? 0 : at + 1;
            }
            out[i] = value;
        } else {
            const std::uint8_t byte = bytes[at];
            at = at + 1 == size ? 0 : at + 1;
            const c64_colour c = colours[byte & 15];
            const unsigned off = byte >> 4;
            const unsigned red = c.red + off > 255 ? 255 : c.red + off;
            const unsigned green = c.green + off > 255 ? 255 : c.green + off;
            const unsigned blue = c.blue + off > 255 ? 255 : c.blue + off;
            out[i] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
}

// The image's pixels, in a buffer kept from input to input: opaque black without bytes.
FUZZ_NO_COVERAGE const std::vector<std::uint32_t>& image_pixels(std::span<const std::uint8_t> bytes, int width,
                                                                int height, bool raw, const published_palette& palette)
{
    static std::vector<std::uint32_t> pixels;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bytes.empty()) {
        pixels.assign(count, 0xFF000000u);
        return pixels;
    }
    pixels.resize(count);
    fill_pixels(bytes.data(), bytes.size(), raw, palette.colours.data(), pixels.data(), count);
    return pixels;
}

// Every pixel of the picture area lies within the tolerance (limit, squared) of the colour its
// C64 pixel shows (numbers, 320x200), and in multicolour both pixels of every pair show one
// colour. A plain loop over pointers without the sanitizers, whose bounds are the picture area
// of the form: with the checks it would cost more than the conversion.
FUZZ_PLAIN_LOOP bool pixels_shown(const std::uint32_t* pixels, int width, int left, int top, int scale,
                                  const std::uint8_t* numbers, bool multicolour, const c64_colour* palette, int limit)
{
    bool held = true;
    for (int y = 0; y < c64_height * scale; ++y)
        for (int x = 0; x < c64_width * scale; ++x) {
            const std::uint32_t pixel = pixels[(top + y) * width + left + x];
            const int alpha = static_cast<int>(pixel >> 24);
            const c64_colour c = palette[numbers[y / scale * c64_width + x / scale]];
            const int red = (static_cast<int>(pixel >> 16 & 0xFF) * alpha + 127) / 255 - c.red;
            const int green = (static_cast<int>(pixel >> 8 & 0xFF) * alpha + 127) / 255 - c.green;
            const int blue = (static_cast<int>(pixel & 0xFF) * alpha + 127) / 255 - c.blue;
            held = held && red * red + green * green + blue * blue <= limit;
        }
    if (multicolour)
        for (int i = 0; i < c64_pixel_count; i += 2)
            held = held && numbers[i] == numbers[i + 1];
    return held;
}

// Every pixel of the picture area took the nearest colour of the palette found, within the
// tolerance, and a multicolour picture's pixels come in pairs.
FUZZ_NO_COVERAGE void check_conversion(const std::vector<std::uint32_t>& pixels, const image_form& form,
                                       const image_conversion& converted)
{
    static std::vector<std::uint8_t> numbers(c64_pixel_count);
    const bool multicolour = converted.kind == picture_kind::koala;
    decode_colour_numbers(converted.picture, multicolour,
                          std::span<std::uint8_t, c64_pixel_count>(numbers.data(), c64_pixel_count));
    const published_palette& palette = published_palettes[converted.palette];
    const int limit = static_cast<int>(colour_tolerance * colour_tolerance);
    fuzz_require(pixels_shown(pixels.data(), form.width, form.left, form.top, form.scale, numbers.data(), multicolour,
                              palette.colours.data(), limit));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    image_form form = image_forms[choice & 3];
    if (choice & 0x40) {
        form.width = rest.size() > 0 ? rest[0] : 1;
        form.height = rest.size() > 1 ? rest[1] : 1;
    }
    const published_palette& palette = published_palettes[(choice >> 3 & 7) * 4 % published_palettes.size()];
    const std::vector<std::uint32_t>& pixels = image_pixels(rest, form.width, form.height, choice & 4, palette);
    static image_conversion converted;  // written whole on success, and not read on failure
    // Kept from input to input (emptied), so that its room is reused.
    static std::string reason;
    reason.clear();
    if (image_to_c64({form.width, form.height, pixels}, converted, reason)) {
        fuzz_require(reason.empty() && !(choice & 0x40));
        check_conversion(pixels, form, converted);
    } else {
        fuzz_require(!reason.empty());
    }
    return 0;
}
