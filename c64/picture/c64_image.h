// C64 pictures in plain images.  Graphicians draw C64 pictures in modern
// pixel editors and take screenshots in emulators; such an image, when it
// obeys the machine's rules, is the same picture a Koala or Art Studio file
// holds.  This file turns the pixels of one into the record those files are
// read into.
//
// The steps: the image's size says where the 320x200 picture lies (plain,
// a VICE screenshot of any border setting, PAL or NTSC, or any of these doubled); every
// colour is matched to the nearest colour of the published palette that fits
// the whole picture best (the least summed distance; c64/picture/c64_palettes.h), or
// of the palette the user gives; a doubled picture must
// be made of 2x2 blocks; a picture whose pixels come in equal pairs is
// multicolour, any other hires.  Each cell's colours then go into the cell's
// own colours (screen byte, colour memory) wherever they fit, since those
// fade with the cell; only a cell of four colours shows the shared
// background.  The same encoders turn a multicolour picture into a hires one
// and back where that is exact.
//
// This file is the entry and holds the steps in their order; the image's
// distinct colours are gathered in c64_image_colours, the palettes tried in
// c64_palette_match, the cells encoded by the rules of c64_cells, and the
// reasons worded in c64_image_reasons.
#pragma once

#include "c64/picture/c64_cells.h"
#include "c64/picture/c64_palettes.h"
#include "c64/picture/c64_picture.h"
#include "core/picture_name.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Where the 320x200 picture lies in an image of an accepted size.
struct image_form {
    int width, height;  // the image
    int left, top;      // the picture's top-left pixel in the image
    int scale;          // image pixels per C64 pixel, each way
};

// The picture alone, an emulator screenshot with the standard PAL borders, and both at twice
// the size in 2x2 blocks; then the other screenshots VICE writes, at once and doubled (its
// "double size"): for each video standard and border setting (normal, full, debug; "none" is
// the picture alone) the width 320 + the left and right border, the height from the first to
// the last line shown, the picture at the left border's width and at line 51 less the first
// line shown. From VICE's vicii-timing.h (its *_LEFTBORDERWIDTH, *_RIGHTBORDERWIDTH,
// *_FIRST_DISPLAYED_LINE and *_LAST_DISPLAYED_LINE) and vicii.c (the canvas is the left border,
// 320 pixels and the right border wide), VICE-Team/svn-mirror as of commit 2e86e9e. Old NTSC
// and PAL-N share the rows of NTSC and PAL where their sizes are the same.
inline constexpr std::array<image_form, 20> image_forms{{
    {320, 200, 0, 0, 1},
    {384, 272, 32, 35, 1},
    {640, 400, 0, 0, 2},
    {768, 544, 64, 70, 2},
    {404, 293, 48, 43, 1},    // PAL, full borders
    {504, 312, 136, 51, 1},   // PAL, debug borders
    {384, 247, 32, 23, 1},    // NTSC and old NTSC, normal borders
    {420, 253, 56, 29, 1},    // NTSC and old NTSC, full borders
    {520, 263, 136, 31, 1},   // NTSC, debug borders
    {512, 262, 136, 31, 1},   // old NTSC, debug borders
    {420, 293, 56, 43, 1},    // PAL-N, full borders (normal: as PAL)
    {520, 312, 136, 51, 1},   // PAL-N, debug borders
    {808, 586, 96, 86, 2},
    {1008, 624, 272, 102, 2},
    {768, 494, 64, 46, 2},
    {840, 506, 112, 58, 2},
    {1040, 526, 272, 62, 2},
    {1024, 524, 272, 62, 2},
    {840, 586, 112, 86, 2},
    {1040, 624, 272, 102, 2},
}};

// An image in memory: width x height pixels 0xAARRGGBB, row by row.  A pixel that is not
// opaque counts as its colour over black.
struct rgb_image {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> pixels;
};

struct image_conversion {
    picture_kind kind = picture_kind::other;  // koala: multicolour; art_studio: hires
    c64_picture picture;
    std::size_t palette = 0;        // the published palette that fits best; unused when one was given
    std::string palette_name;       // that palette's name, or the given one's
    double largest_distance = 0;    // of any pixel from its C64 colour in that palette
    int background_cells = 0;       // multicolour cells of four colours, which show the background
    std::uint8_t border = 0;  // a screenshot's border when it is one C64 colour; else black
    // Why the picture may not be what was drawn: it is in no published palette, and was read in
    // the one that fits best since its colours map one to one onto the C64's; else empty.
    std::string warning;
};

// Why an image is no C64 picture.
enum class image_fault { none, size, colour, block, rules };

// Whether a picture that no published palette fits (beyond colour_tolerance) may still be
// read when its colours map one to one onto the C64's without doubt (c64_palette_clear.h):
// for callers that pass the warning on to the user.
enum class unknown_palettes { refused, read_when_clear };

// Reads image as a C64 picture, in the given palette or, without one, in the published palette
// that fits it best. On failure returns false with a plain reason (and, when fault is given,
// its kind): the size that fits no form; the colour farthest from the palette and a pixel
// where it is, and without a given palette the three palettes whose largest distances came
// closest; a doubled pixel that is no 2x2 block; or the cells that break the rules (the first
// ten and the count). Pixels in the reason are the image's own. With read_when_clear and no
// palette given, a picture in an unknown palette is read with a warning when its colours map
// one to one onto the C64's, and refused (fault colour) with the colours in doubt when they
// could mean two colour numbers.
[[nodiscard]] bool image_to_c64(const rgb_image& image, image_conversion& result, std::string& reason,
                                const published_palette* given = nullptr, image_fault* fault = nullptr,
                                unknown_palettes unknown = unknown_palettes::refused);

// The same steps on a small picture: columns x rows cells (1..40 x 1..25) that fill the whole
// image at one image pixel per C64 pixel; the cells of the result beyond them stay empty and
// the border black. So that the rules can be checked on a few cells at a time.
[[nodiscard]] bool cells_image_to_c64(const rgb_image& image, int columns, int rows, image_conversion& result,
                                      std::string& reason, const published_palette* given = nullptr,
                                      image_fault* fault = nullptr,
                                      unknown_palettes unknown = unknown_palettes::refused);
