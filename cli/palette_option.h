// --palette FILE: the palette a C64-rule image was drawn in, read from a
// VICE .vpl or GIMP .gpl file (c64/picture/c64_palette_file.h) instead of found among
// the published ones.  Every command that reads a C64-rule image takes it
// through here, so that the file is read and its errors are worded alike.
#pragma once

#include "cli/command_line.h"
#include "c64/picture/c64_palette_file.h"

#include <optional>
#include <string>

inline constexpr option_entry palette_option{"--palette", true};

// For the commands' --help.
#define DUSKLET_PALETTE_HELP                                                                    \
    "--palette FILE reads an image in the 16 colours of FILE, in C64 order, instead of the\n"   \
    "published palette that fits it best: a VICE palette (.vpl: lines of red, green, blue\n"    \
    "and an optional dither value in hexadecimal, # starting a comment) or a GIMP palette\n"   \
    "(.gpl: the line \"GIMP Palette\", then lines of red, green, blue in decimal and an\n"       \
    "optional name). It makes no difference to a Koala or Art Studio file.\n"

// A palette given on the command line, kept with the name its errors show (the file's path).
struct given_palette {
    std::string path;
    published_palette palette;  // name views path, so the record is never copied

    given_palette() = default;
    given_palette(const given_palette&) = delete;
    given_palette& operator=(const given_palette&) = delete;
};

// Reads the file of --palette, when given, into palette. On failure returns false with a
// message naming the file and the line; palette is then empty.
[[nodiscard]] bool load_palette_option(const parsed_command& command, std::optional<given_palette>& palette,
                                       std::string& error);

// The palette to read images in: the given one, or none (detection).
inline const published_palette* palette_of(const std::optional<given_palette>& palette)
{
    return palette ? &palette->palette : nullptr;
}
