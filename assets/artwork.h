// The six built-in pictures.  Their PNG sources live beside this header; the
// build checks each against its entry in artwork_specs and turns it into a
// raw pixel array (see tools/build/embed_artwork.cpp), so no file is read at run time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class artwork_format { argb1555, rgba32 };

struct artwork_spec {
    std::string_view name;  // as used in error messages
    std::string_view file;  // PNG source in assets/
    int width;
    int height;
    artwork_format format;
};

enum artwork_id { ARTWORK_FONT, ARTWORK_LOGO, ARTWORK_ICON, ARTWORK_HELP, ARTWORK_MONITOR, ARTWORK_REFLEKTION };

inline constexpr std::array<artwork_spec, 6> artwork_specs{{
    {"FONT", "font.png", 546, 8, artwork_format::argb1555},
    {"LOGO", "logo.png", 634, 78, artwork_format::argb1555},
    {"ICON", "icon.png", 128, 128, artwork_format::argb1555},
    {"HELP", "help.png", 176, 164, artwork_format::argb1555},
    {"MONITOR", "monitor.png", 429, 400, artwork_format::argb1555},
    {"REFLEKTION", "reflektion.png", 140, 86, artwork_format::rgba32},
}};

// Bytes per pixel of a stored picture: 2 for 16-bit 1-5-5-5 words (little-endian), 4 for R, G, B, A bytes.
constexpr int artwork_bytes_per_pixel(artwork_format format) { return format == artwork_format::argb1555 ? 2 : 4; }

// Row pitch in bytes; rows follow each other with no gap.
constexpr int artwork_pitch(const artwork_spec& art) { return art.width * artwork_bytes_per_pixel(art.format); }

// The stored pixels of each picture, in artwork_id order; generated at build time.
extern const std::array<const std::uint8_t*, 6> artwork_pixels;
