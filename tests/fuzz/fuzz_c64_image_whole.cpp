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

// The image's pixels, in a buffer kept from input to input.
FUZZ_NO_COVERAGE const std::vector<std::uint32_t>& image_pixels(std::span<const std::uint8_t> bytes, int width,
                                                                int height, bool raw, const published_palette& palette)
{
    static std::vector<std::uint32_t> pixels;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
    if (bytes.empty())
        return pixels;
    std::size_t at = 0;
    for (std::uint32_t& pixel : pixels) {
        if (raw) {
            std::uint32_t value = 0;
            for (int i = 0; i < 4; ++i, at = (at + 1) % bytes.size())
                value = value << 8 | bytes[at];
            pixel = value;
        } else {
            const std::uint8_t byte = bytes[at];
            at = (at + 1) % bytes.size();
            const c64_colour c = palette.colours[byte & 15];
            const auto off = [&](int channel) { return static_cast<std::uint32_t>(std::min(255, channel + (byte >> 4))); };
            pixel = 0xFF000000u | off(c.red) << 16 | off(c.green) << 8 | off(c.blue);
        }
    }
    return pixels;
}

// Every pixel of the picture area took the nearest colour of the palette found, within the
// tolerance, and a multicolour picture's pixels come in pairs.
FUZZ_NO_COVERAGE void check_conversion(const std::vector<std::uint32_t>& pixels, const image_form& form,
                                       const image_conversion& converted)
{
    std::vector<std::uint8_t> numbers(c64_pixel_count);
    decode_colour_numbers(converted.picture, converted.kind == picture_kind::koala,
                          std::span<std::uint8_t, c64_pixel_count>(numbers.data(), c64_pixel_count));
    const published_palette& palette = published_palettes[converted.palette];
    const int limit = static_cast<int>(colour_tolerance * colour_tolerance);
    for (int y = 0; y < c64_height * form.scale; ++y)
        for (int x = 0; x < c64_width * form.scale; ++x) {
            const std::uint32_t pixel =
                pixels[static_cast<std::size_t>((form.top + y) * form.width + form.left + x)];
            const int alpha = static_cast<int>(pixel >> 24);
            const auto channel = [&](int shift) { return (static_cast<int>(pixel >> shift & 0xFF) * alpha + 127) / 255; };
            const std::uint8_t number = numbers[static_cast<std::size_t>(y / form.scale * c64_width + x / form.scale)];
            const c64_colour c = palette.colours[number];
            const int red = channel(16) - c.red;
            const int green = channel(8) - c.green;
            const int blue = channel(0) - c.blue;
            fuzz_require(red * red + green * green + blue * blue <= limit);
        }
    if (converted.kind == picture_kind::koala)
        for (std::size_t i = 0; i < numbers.size(); i += 2)
            fuzz_require(numbers[i] == numbers[i + 1]);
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
    image_conversion converted;
    std::string reason;
    if (image_to_c64({form.width, form.height, pixels}, converted, reason)) {
        fuzz_require(reason.empty() && !(choice & 0x40));
        check_conversion(pixels, form, converted);
    } else {
        fuzz_require(!reason.empty());
    }
    return 0;
}
