// The files of dusklet-fade: the inputs read as the editor reads them (the
// same picture readers, the same fadedata rule) and outputs written
// atomically, so that a failed run never leaves a damaged file.
//
// A picture is read in one of two ways.  As the editor shows it (Koala and
// Art Studio decoded, anything else stretched to 320x200): for the blending
// previews.  As a C64 picture, for everything that plays or writes the
// picture as the machine shows it: a Koala or Art Studio file, or any image
// that obeys the C64's rules (c64/picture/c64_image.h), one loader for all such
// commands.
#pragma once

#include "c64/picture/c64_palettes.h"
#include "c64/picture/c64_image.h"
#include "c64/picture/c64_picture.h"
#include "core/fade_grid.h"
#include "core/picture_name.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct loaded_picture {
    picture_kind kind = picture_kind::other;
    c64_picture c64;                    // C64 picture files only (Koala, Art Studio, paint programs')
    std::vector<std::uint32_t> pixels;  // 320x200 ARGB8888, as the editor's background holds it
};

// A picture as the C64 shows it.
struct c64_picture_file {
    picture_kind kind = picture_kind::other;  // koala: multicolour; art_studio: hires
    c64_picture picture;
    std::uint8_t border = 0;  // an Art Studio file's border byte, or a screenshot's border colour
};

// Reads a fadedata file. On failure returns false with a message naming the file and the reason.
[[nodiscard]] bool load_grid_file(const std::string& path, fade_grid& grid, std::string& error);

// Reads a picture: Koala and Art Studio by their extension (and the other paint programs' files
// by theirs, in any case: c64/picture/c64_paint_layouts.h), anything else through SDL2_image,
// stretched over a see-through light blue 320x200 ground as the editor does it.
[[nodiscard]] bool load_picture_file(const std::string& path, loaded_picture& picture, std::string& error);

// Reads a C64 picture: a Koala (.koa, .kla) or Art Studio (.art, .aas, .hpi) file by its name
// (or another paint program's file, by its extension in any case, read as its layout says),
// or any other picture that SDL2_image reads and that obeys the C64's rules, in palette when
// one is given (--palette), else in the published palette that fits it best. On failure
// returns false with a message naming the file: for a Koala or Art Studio file why it cannot
// be read; for any other file the message begins with need ("The C64 program needs") and says
// why the file is no C64 picture (its worst colour and a pixel, or the cells that break the
// rules), and for colours that no published palette holds, how to give the palette.
[[nodiscard]] bool load_c64_picture_file(const std::string& path, c64_picture_file& picture, std::string_view need,
                                         std::string& error, const published_palette* palette = nullptr);

// An image that obeys the C64's rules, read as load_c64_picture_file reads it, with what was
// found on the way (its palette, largest distance and cells that show the background).
// Koala and Art Studio files are not taken, nor the other paint programs' files: false with the
// message for any other file.
[[nodiscard]] bool load_c64_image_facts(const std::string& path, image_conversion& facts, std::string& error,
                                        const published_palette* palette = nullptr);

// A picture's 320x200 pixels for shapes that read its cells: a C64 picture (as
// load_c64_picture_file takes it, in palette when one is given) decoded in the editor's palette,
// any other picture as the editor shows it. On failure returns false with a message naming the
// file.
[[nodiscard]] bool load_cell_pixels(const std::string& path, std::vector<std::uint32_t>& pixels, std::string& error,
                                    const published_palette* palette = nullptr);

// Makes bytes the whole content of path ("-" is standard output). On failure returns false with a
// message naming the file and the reason; a file that was there is then untouched.
[[nodiscard]] bool write_output(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
[[nodiscard]] bool write_output(const std::string& path, std::string_view text, std::string& error);
