// Building C64 picture files and pictures for tests.
#pragma once

#include "c64/picture/c64_image.h"
#include "c64/picture/c64_paint_layouts.h"
#include "c64/picture/c64_picture.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a Koala file holding picture, with the given load address; without the
// background byte when with_background is false.
std::vector<std::uint8_t> koala_file_bytes(const c64_picture& picture, std::uint16_t load_address = 0x6000,
                                           bool with_background = true);

// The bytes of an Advanced Art Studio file holding picture's bitmap and screen.
std::vector<std::uint8_t> art_studio_file_bytes(const c64_picture& picture, std::uint16_t load_address = 0x2000);

// The unpacked bytes of a paint program's file of the layout, size bytes long (one of the row's
// sizes), holding picture (and border where the row has one), written from the layout table;
// the bytes no part covers are 0x55. Packed rows get the bytes they unpack to (see pack_paint_file).
std::vector<std::uint8_t> paint_file_bytes(const paint_layout& layout, std::size_t size, const c64_picture& picture,
                                           std::uint8_t border = 0);

// The bytes packed as the layout's packing kind packs them (runs of 4 or more, and every escape
// byte, as runs of at most 255; Amica Paint ends with its $C2 $00 mark); unpacked rows as they are.
std::vector<std::uint8_t> pack_paint_file(const paint_layout& layout, const std::vector<std::uint8_t>& unpacked);

// A picture filled with pseudo-random bytes; each variant gives other bytes.
c64_picture random_picture(unsigned variant);

// 320x200 colour numbers that obey the C64's rules, random for each variant: multicolour
// (pixels in pairs, up to four colours in a cell, every cell of four holding one shared
// background, which also turns up in cells of fewer colours) or hires (up to two per cell).
std::vector<std::uint8_t> random_rule_colours(unsigned variant, bool multicolour);

// The colour numbers drawn as an image of the form, opaque 0xFFRRGGBB in the palette's colours,
// with the border (outside the picture) in colour number border.
std::vector<std::uint32_t> draw_rule_image(const std::vector<std::uint8_t>& colours, const published_palette& palette,
                                           const image_form& form, int border);

// A palette that is none of the published ones: every published palette lies more than the
// tolerance from some of its colours. Colour n is (17 n, 17 (7 n mod 16), 17 (11 n mod 16)).
inline constexpr published_palette unpublished_palette = [] {
    published_palette palette{"unpublished", {}};
    for (int n = 0; n < 16; ++n)
        palette.colours[static_cast<std::size_t>(n)] = {static_cast<std::uint8_t>(17 * n),
                                                        static_cast<std::uint8_t>(17 * (7 * n % 16)),
                                                        static_cast<std::uint8_t>(17 * (11 * n % 16))};
    return palette;
}();

// The palette as the text of a VICE .vpl file (with comments and the dither column) and of a
// GIMP .gpl file (with a name line and colour names).
std::string vpl_text(const published_palette& palette);
std::string gpl_text(const published_palette& palette);

// The fields of a PSID file for tests; data_offset 0 means the one the version defines, and a
// load field of 0 puts load in front of the data, as most tunes have it.
struct test_psid {
    std::string magic = "PSID";
    int version = 2;
    int data_offset = 0;
    int load_field = 0;
    int load = 0x1000;
    int init = 0x1000;
    int play = 0x1003;
    int songs = 1;
    int start_song = 1;
    std::uint32_t speed = 0;
    int flags = 0x14;  // PAL, 6581
    std::string name = "Test";
    std::string author;  // bytes as the header holds them
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(32, 0x60);  // RTS everywhere
};

// The bytes of a PSID file with those fields.
std::vector<std::uint8_t> psid_file_bytes(const test_psid& tune);
