// Palette files: the sixteen colours a picture was drawn in, given by the
// user when none of the published palettes (c64/picture/c64_palettes.h) is the one.
// Two formats are read, both plain text, one colour a line in C64 order:
//
//   VICE's .vpl: "RR GG BB" or "RR GG BB D" in hexadecimal (D is VICE's
//   dither value, read and ignored); "#" starts a comment; blank lines are
//   skipped.
//   GIMP's .gpl: the first line "GIMP Palette"; "Name: ..." and "Columns: ..."
//   lines before the colours; lines starting with "#" are comments; each
//   colour "R G B" in decimal, optionally followed by its name.
//
// The format is told by the first line, not by the file's name, so that a
// file is read alike whatever it is called.  Exactly 16 colours are needed.
// The reading is pure: bytes in, a palette or the line that is wrong out.
#pragma once

#include "c64/picture/c64_palettes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The longest palette file read: a .vpl of VICE's own is about 400 bytes.
inline constexpr std::size_t max_palette_file_size = 64 * 1024;

struct palette_file_contents {
    std::string name;  // a GIMP palette's Name:, else empty
    std::array<c64_colour, 16> colours{};
};

// Reads the text of a .vpl or .gpl file. On failure returns false with a reason that begins
// "line N: " (N counted from 1); palette is then untouched.
[[nodiscard]] bool parse_palette_file(std::span<const std::uint8_t> text, palette_file_contents& palette,
                                      std::string& reason);
