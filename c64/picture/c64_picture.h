// C64 bitmap pictures: the record a Koala or Advanced Art Studio file is read
// into, the 16-colour palette, and decoding to 320x200 ARGB pixels.  Pure
// code; drawing the pixels is picture/c64_loaders.
#pragma once

#include <array>
#include <cstdint>
#include <span>

inline constexpr int c64_width = 320;
inline constexpr int c64_height = 200;
inline constexpr int c64_pixel_count = c64_width * c64_height;

struct c64_picture {
    std::array<std::uint8_t, 8000> bitmap{};  // 8 bytes per cell, top line first
    std::array<std::uint8_t, 1000> screen{};  // two colour numbers per cell: high and low nibble
    std::array<std::uint8_t, 1000> colram{};  // one colour number per cell, low nibble (multicolour)
    std::uint8_t background = 0;              // shared colour number, low nibble (multicolour)
};

struct c64_colour {
    std::uint8_t red, green, blue;
};

inline constexpr std::array<c64_colour, 16> c64_palette{{
    {0, 0, 0},       {255, 255, 255}, {104, 55, 43},  {112, 164, 178},
    {111, 61, 134},  {88, 141, 67},   {53, 40, 121},  {184, 199, 111},
    {111, 79, 37},   {67, 57, 0},     {154, 103, 89}, {68, 68, 68},
    {108, 108, 108}, {154, 210, 132}, {108, 94, 181}, {149, 149, 149},
}};

// Leftmost pixel in the highest bits.
inline constexpr std::array<int, 4> multicolour_shift{6, 4, 2, 0};
inline constexpr std::array<int, 8> hires_shift{7, 6, 5, 4, 3, 2, 1, 0};

// Red, green and blue of C64 colour number n (0..15).
constexpr c64_colour c64_rgb(int colour_number) { return c64_palette[static_cast<std::size_t>(colour_number & 15)]; }

// Colour number of a multicolour pixel with the given bit pair (0..3) in the cell at column, row.
int koala_colour_index(const c64_picture& picture, int bit_pair, int column, int row);

// Colour number of a hires pixel with the given bit (0 or 1) in the cell at column, row.
int art_studio_colour_index(const c64_picture& picture, int bit, int column, int row);

// Decodes a multicolour (Koala) picture into 320x200 opaque ARGB8888 pixels, row by row;
// each multicolour pixel covers two pixels side by side.
void decode_koala(const c64_picture& picture, std::span<std::uint32_t, c64_pixel_count> pixels);

// Decodes a hires (Advanced Art Studio) picture into 320x200 opaque ARGB8888 pixels.
void decode_art_studio(const c64_picture& picture, std::span<std::uint32_t, c64_pixel_count> pixels);

// Decodes a multicolour or hires picture into 320x200 colour numbers (0..15), row by row.
void decode_colour_numbers(const c64_picture& picture, bool multicolour,
                           std::span<std::uint8_t, c64_pixel_count> colours);
