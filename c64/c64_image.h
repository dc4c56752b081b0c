// C64 pictures in plain images.  Graphicians draw C64 pictures in modern
// pixel editors and take screenshots in emulators; such an image, when it
// obeys the machine's rules, is the same picture a Koala or Art Studio file
// holds.  This file turns the pixels of one into the record those files are
// read into.
//
// The steps: the image's size says where the 320x200 picture lies (plain,
// an emulator screenshot with the PAL borders, or either doubled); every
// colour is matched to the nearest colour of the published palette that fits
// the whole picture best (the least summed distance); a doubled picture must
// be made of 2x2 blocks; a picture whose pixels come in equal pairs is
// multicolour, any other hires.  Each cell's colours then go into the cell's
// own colours (screen byte, colour memory) wherever they fit, since those
// fade with the cell; only a cell of four colours shows the shared
// background.  The same encoders turn a multicolour picture into a hires one
// and back where that is exact.
#pragma once

#include "c64/c64_picture.h"
#include "core/picture_name.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct published_palette {
    std::string_view name;
    std::array<c64_colour, 16> colours;
};

// The palettes C64 pictures are drawn and shown in, as their authors published them.  When
// two palettes fit a picture equally well, the earlier one is taken.
inline constexpr std::array<published_palette, 8> published_palettes{{
    // Philip "Pepto" Timmermann's PAL palette of 2001 ("Commodore VIC-II Color Analysis",
    // pepto.de/projects/colorvic/2001), as VICE's pepto-pal.vpl gives it; the editor's own.
    {"Pepto",
     {{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x68, 0x37, 0x2B}, {0x70, 0xA4, 0xB2},
       {0x6F, 0x3D, 0x86}, {0x58, 0x8D, 0x43}, {0x35, 0x28, 0x79}, {0xB8, 0xC7, 0x6F},
       {0x6F, 0x4F, 0x25}, {0x43, 0x39, 0x00}, {0x9A, 0x67, 0x59}, {0x44, 0x44, 0x44},
       {0x6C, 0x6C, 0x6C}, {0x9A, 0xD2, 0x84}, {0x6C, 0x5E, 0xB5}, {0x95, 0x95, 0x95}}}},
    // Colodore, Pepto's model of 2017 ("Calculating the color palette of the VIC II",
    // colodore.com) at its default settings (brightness 50, contrast 100, saturation 50), as
    // Frodo 4.1 and the libretro VICE core list it.
    {"Colodore",
     {{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x81, 0x33, 0x38}, {0x75, 0xCE, 0xC8},
       {0x8E, 0x3C, 0x97}, {0x56, 0xAC, 0x4D}, {0x2E, 0x2C, 0x9B}, {0xED, 0xF1, 0x71},
       {0x8E, 0x50, 0x29}, {0x55, 0x38, 0x00}, {0xC4, 0x6C, 0x71}, {0x4A, 0x4A, 0x4A},
       {0x7B, 0x7B, 0x7B}, {0xA9, 0xFF, 0x9F}, {0x70, 0x6D, 0xEB}, {0xB2, 0xB2, 0xB2}}}},
    // VICE 3's default for a PAL C64 (the 6569R5 measurements by Tobias,
    // palette_6569R5_v1r.vpl).
    {"VICE (6569R5)",
     {{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x8D, 0x30, 0x43}, {0x66, 0xC0, 0xAD},
       {0x90, 0x35, 0x9F}, {0x49, 0xA6, 0x4B}, {0x38, 0x29, 0xAD}, {0xC7, 0xD5, 0x55},
       {0x8E, 0x51, 0x17}, {0x53, 0x3D, 0x00}, {0xBE, 0x62, 0x75}, {0x4E, 0x4E, 0x4E},
       {0x76, 0x76, 0x76}, {0x8C, 0xE8, 0x8E}, {0x71, 0x62, 0xE6}, {0xA3, 0xA3, 0xA3}}}},
    // VICE 2's default colours, kept in VICE as pixcen.vpl (the default of the Pixcen editor).
    {"VICE 2 / Pixcen",
     {{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x89, 0x40, 0x36}, {0x7A, 0xBF, 0xC7},
       {0x8A, 0x46, 0xAE}, {0x68, 0xA9, 0x41}, {0x3E, 0x31, 0xA2}, {0xD0, 0xDC, 0x71},
       {0x90, 0x5F, 0x25}, {0x5C, 0x47, 0x00}, {0xBB, 0x77, 0x6D}, {0x55, 0x55, 0x55},
       {0x80, 0x80, 0x80}, {0xAC, 0xEA, 0x88}, {0x7C, 0x70, 0xDA}, {0xAB, 0xAB, 0xAB}}}},
    // Colodore as VICE ships it (colodore.vpl).
    {"Colodore (VICE)",
     {{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x96, 0x28, 0x2E}, {0x5B, 0xD6, 0xCE},
       {0x9F, 0x2D, 0xAD}, {0x41, 0xB9, 0x36}, {0x27, 0x24, 0xC4}, {0xEF, 0xF3, 0x47},
       {0x9F, 0x48, 0x15}, {0x5E, 0x35, 0x00}, {0xDA, 0x5F, 0x66}, {0x47, 0x47, 0x47},
       {0x78, 0x78, 0x78}, {0x91, 0xFF, 0x84}, {0x68, 0x64, 0xFF}, {0xAE, 0xAE, 0xAE}}}},
    // The colours of the C64 Wiki, which many pixel editors offer as "C64".
    {"C64 Wiki",
     {{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x88, 0x00, 0x00}, {0xAA, 0xFF, 0xEE},
       {0xCC, 0x44, 0xCC}, {0x00, 0xCC, 0x55}, {0x00, 0x00, 0xAA}, {0xEE, 0xEE, 0x77},
       {0xDD, 0x88, 0x55}, {0x66, 0x44, 0x00}, {0xFF, 0x77, 0x77}, {0x33, 0x33, 0x33},
       {0x77, 0x77, 0x77}, {0xAA, 0xFF, 0x66}, {0x00, 0x88, 0xFF}, {0xBB, 0xBB, 0xBB}}}},
    // The CCS64 emulator's colours, as VICE ships them (ccs64.vpl).
    {"CCS64",
     {{{0x10, 0x10, 0x10}, {0xFF, 0xFF, 0xFF}, {0xE0, 0x40, 0x40}, {0x60, 0xFF, 0xFF},
       {0xE0, 0x60, 0xE0}, {0x40, 0xE0, 0x40}, {0x40, 0x40, 0xE0}, {0xFF, 0xFF, 0x40},
       {0xE0, 0xA0, 0x40}, {0x9C, 0x74, 0x48}, {0xFF, 0xA0, 0xA0}, {0x54, 0x54, 0x54},
       {0x88, 0x88, 0x88}, {0xA0, 0xFF, 0xA0}, {0xA0, 0xA0, 0xFF}, {0xC0, 0xC0, 0xC0}}}},
    // The Frodo emulator's own colours (Display.cpp of Frodo 4.1; Frodo 4.0 has yellow's green
    // at 0xFF).
    {"Frodo",
     {{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x99, 0x00, 0x00}, {0x00, 0xFF, 0xCC},
       {0xCC, 0x00, 0xCC}, {0x44, 0xCC, 0x44}, {0x11, 0x00, 0x99}, {0xFF, 0xDD, 0x00},
       {0xAA, 0x55, 0x00}, {0x66, 0x33, 0x00}, {0xFF, 0x66, 0x66}, {0x40, 0x40, 0x40},
       {0x80, 0x80, 0x80}, {0x66, 0xFF, 0x66}, {0x77, 0x77, 0xFF}, {0xC0, 0xC0, 0xC0}}}},
}};

// How far a pixel may lie from its C64 colour: the distance in RGB (the square root of the
// summed squared differences of red, green and blue). Below half the distance of the two
// closest colours of any palette above (Pepto's red and orange, 25.7 apart), so that a colour
// within it is never in doubt; above the few steps that colour conversions and rounding
// leave in a saved image.
inline constexpr double colour_tolerance = 12.0;

// Where the 320x200 picture lies in an image of an accepted size.
struct image_form {
    int width, height;  // the image
    int left, top;      // the picture's top-left pixel in the image
    int scale;          // image pixels per C64 pixel, each way
};

// The picture alone, an emulator screenshot with the standard PAL borders, and both at twice
// the size in 2x2 blocks.
inline constexpr std::array<image_form, 4> image_forms{{
    {320, 200, 0, 0, 1},
    {384, 272, 32, 35, 1},
    {640, 400, 0, 0, 2},
    {768, 544, 64, 70, 2},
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
    std::size_t palette = 0;  // the published palette that fits best
    std::uint8_t border = 0;  // a screenshot's border when it is one C64 colour; else black
};

// Reads image as a C64 picture. On failure returns false with a plain reason: the size that
// fits no form, the colour farthest from the palette and a pixel where it is, a doubled
// pixel that is no 2x2 block, or the cells that break the rules (the first ten and the count).
// Pixels in the reason are the image's own.
[[nodiscard]] bool image_to_c64(const rgb_image& image, image_conversion& result, std::string& reason);

// A multicolour picture of 320x200 colour numbers (0..15, row by row): every pixel pair one
// multicolour pixel, at most four colours in a cell, and every cell of four holding the one
// background colour they share. On failure returns false with the first pixel that differs
// from its right neighbour, or the cells that break the rules.
[[nodiscard]] bool encode_multicolour(std::span<const std::uint8_t, c64_pixel_count> colours,
                                      c64_picture& picture, std::string& reason);

// A hires picture of 320x200 colour numbers: at most two colours in a cell. On failure
// returns false with the cells that have more.
[[nodiscard]] bool encode_hires(std::span<const std::uint8_t, c64_pixel_count> colours, c64_picture& picture,
                                std::string& reason);
