#include "tests/support/c64_files.h"

#include <algorithm>
#include <cstdio>
#include <random>

std::vector<std::uint8_t> art_studio_file_bytes(const c64_picture& picture, std::uint16_t load_address)
{
    std::vector<std::uint8_t> bytes(9002);
    bytes[0] = static_cast<std::uint8_t>(load_address & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(load_address >> 8);
    std::copy(picture.bitmap.begin(), picture.bitmap.end(), bytes.begin() + 2);
    std::copy(picture.screen.begin(), picture.screen.end(), bytes.begin() + 8002);
    return bytes;
}

std::vector<std::uint8_t> koala_file_bytes(const c64_picture& picture, std::uint16_t load_address,
                                           bool with_background)
{
    std::vector<std::uint8_t> bytes = art_studio_file_bytes(picture, load_address);
    const std::size_t colram_at = bytes.size();
    bytes.resize(colram_at + picture.colram.size());
    std::copy(picture.colram.begin(), picture.colram.end(), bytes.begin() + static_cast<std::ptrdiff_t>(colram_at));
    if (with_background)
        bytes.push_back(picture.background);
    return bytes;
}

std::vector<std::uint8_t> paint_file_bytes(const paint_layout& layout, std::size_t size, const c64_picture& picture,
                                           std::uint8_t border)
{
    std::vector<std::uint8_t> bytes(size, 0x55);
    bytes[0] = static_cast<std::uint8_t>(layout.load_address & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(layout.load_address >> 8);
    std::copy(picture.bitmap.begin(), picture.bitmap.end(), bytes.begin() + layout.bitmap);
    std::copy(picture.screen.begin(), picture.screen.end(), bytes.begin() + layout.screen);
    if (layout.colour != no_part)
        std::copy(picture.colram.begin(), picture.colram.end(), bytes.begin() + layout.colour);
    if (layout.background != no_part)
        bytes[layout.background] = picture.background;
    if (layout.border != no_part)
        bytes[layout.border] = border;
    return bytes;
}

std::vector<std::uint8_t> pack_paint_file(const paint_layout& layout, const std::vector<std::uint8_t>& unpacked)
{
    if (layout.packing == paint_packing::none)
        return unpacked;
    const bool amica = layout.packing == paint_packing::amica_rle;
    const std::uint8_t escape = amica ? 0xC2 : 0xFE;
    std::vector<std::uint8_t> packed(unpacked.begin(), unpacked.begin() + 2);
    for (std::size_t at = 2; at < unpacked.size();) {
        const std::uint8_t value = unpacked[at];
        std::size_t count = 1;
        while (at + count < unpacked.size() && unpacked[at + count] == value && count < 255)
            ++count;
        if (count >= 4 || value == escape) {
            const auto n = static_cast<std::uint8_t>(count);
            packed.insert(packed.end(), {escape, amica ? n : value, amica ? value : n});
        } else {
            packed.insert(packed.end(), count, value);
        }
        at += count;
    }
    if (amica)
        packed.insert(packed.end(), {escape, 0});
    return packed;
}

c64_picture random_picture(unsigned variant)
{
    std::mt19937 random(variant);
    auto next = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    c64_picture picture;
    for (auto& b : picture.bitmap)
        b = next();
    for (auto& b : picture.screen)
        b = next();
    for (auto& b : picture.colram)
        b = next();
    picture.background = next();
    return picture;
}

std::vector<std::uint8_t> random_rule_colours(unsigned variant, bool multicolour)
{
    std::mt19937 random(variant);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int background = below(16);
    std::vector<std::uint8_t> colours(c64_pixel_count);
    for (int cell = 0; cell < 1000; ++cell) {
        // The cell's colours: distinct, the background among them in a cell of four.
        const int count = 1 + below(multicolour ? 4 : 2);
        std::vector<int> own;
        if (count == 4)
            own.push_back(background);
        while (static_cast<int>(own.size()) < count) {
            const int colour = below(16);
            if (std::find(own.begin(), own.end(), colour) == own.end())
                own.push_back(colour);
        }
        const int step = multicolour ? 2 : 1;
        for (int line = 0; line < 8; ++line)
            for (int p = 0; p < 8; p += step) {
                const auto colour = static_cast<std::uint8_t>(own[static_cast<std::size_t>(below(count))]);
                const std::size_t at = static_cast<std::size_t>((cell / 40 * 8 + line) * 320 + cell % 40 * 8 + p);
                for (int i = 0; i < step; ++i)
                    colours[at + static_cast<std::size_t>(i)] = colour;
            }
    }
    return colours;
}

std::vector<std::uint32_t> draw_rule_image(const std::vector<std::uint8_t>& colours, const published_palette& palette,
                                           const image_form& form, int border)
{
    auto argb = [&](int n) {
        const c64_colour c = palette.colours[static_cast<std::size_t>(n & 15)];
        return 0xFF000000u | static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 |
               c.blue;
    };
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(form.width * form.height), argb(border));
    for (int y = 0; y < 200 * form.scale; ++y)
        for (int x = 0; x < 320 * form.scale; ++x)
            pixels[static_cast<std::size_t>((form.top + y) * form.width + form.left + x)] =
                argb(colours[static_cast<std::size_t>(y / form.scale * 320 + x / form.scale)]);
    return pixels;
}

std::string vpl_text(const published_palette& palette)
{
    std::string text = "#\n# VICE Palette file\n#\n# Syntax:\n# Red Green Blue Dither\n#\n\n";
    for (std::size_t n = 0; n < 16; ++n) {
        char line[64];
        const c64_colour c = palette.colours[n];
        std::snprintf(line, sizeof line, "# Colour %zu\n%02X %02X %02X 4\n\n", n, c.red, c.green, c.blue);
        text += line;
    }
    return text;
}

std::string gpl_text(const published_palette& palette)
{
    std::string text = "GIMP Palette\nName: ";
    text.append(palette.name);
    text += "\nColumns: 8\n#\n";
    for (std::size_t n = 0; n < 16; ++n) {
        char line[64];
        const c64_colour c = palette.colours[n];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tColour %zu\n", c.red, c.green, c.blue, n);
        text += line;
    }
    return text;
}

std::vector<std::uint8_t> psid_file_bytes(const test_psid& tune)
{
    const std::size_t header = tune.version == 1 ? 0x76 : 0x7c;
    std::vector<std::uint8_t> bytes(header);
    const auto word = [&](std::size_t at, int value) {
        bytes[at] = static_cast<std::uint8_t>((value >> 8) & 0xff);
        bytes[at + 1] = static_cast<std::uint8_t>(value & 0xff);
    };
    std::copy(tune.magic.begin(), tune.magic.begin() + std::min<std::size_t>(4, tune.magic.size()), bytes.begin());
    word(0x04, tune.version);
    word(0x06, tune.data_offset != 0 ? tune.data_offset : static_cast<int>(header));
    word(0x08, tune.load_field);
    word(0x0a, tune.init);
    word(0x0c, tune.play);
    word(0x0e, tune.songs);
    word(0x10, tune.start_song);
    word(0x12, static_cast<int>(tune.speed >> 16));
    word(0x14, static_cast<int>(tune.speed & 0xffff));
    std::copy(tune.name.begin(), tune.name.begin() + std::min<std::size_t>(32, tune.name.size()), bytes.begin() + 0x16);
    std::copy(tune.author.begin(), tune.author.begin() + std::min<std::size_t>(32, tune.author.size()),
              bytes.begin() + 0x36);
    if (tune.version >= 2)
        word(0x76, tune.flags);
    if (tune.load_field == 0) {
        bytes.push_back(static_cast<std::uint8_t>(tune.load & 0xff));
        bytes.push_back(static_cast<std::uint8_t>(tune.load >> 8));
    }
    bytes.insert(bytes.end(), tune.data.begin(), tune.data.end());
    return bytes;
}
