// Reading Koala and Advanced Art Studio files and the other paint programs'
// files, with their console progress line, and drawing the decoded picture
// into the current render target.
#pragma once

#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_paint_layouts.h"
#include "c64/picture/c64_picture.h"

#include <cstdint>
#include <span>
#include <string>

// Fills picture from a Koala file and writes the progress line. On failure returns false with
// error_message set; a missing file writes nothing, an unreadable or short one ends its line.
[[nodiscard]] bool read_koala_file(c64_picture& picture, const std::string& file_name, std::string& error_message);

// The same for an Advanced Art Studio file (bitmap and screen only).
[[nodiscard]] bool read_art_studio_file(c64_picture& picture, const std::string& file_name,
                                        std::string& error_message);

// The same for a paint program's file of the layout table (c64/picture/c64_paint_layouts.h),
// named as its program in the messages ("Loading Doodle file ...", "Cannot read Doodle image").
[[nodiscard]] bool read_paint_file(const paint_layout& layout, c64_picture& picture, const std::string& file_name,
                                   std::string& error_message);

// Draws the 320x200 picture, every pixel opaque, into the current render target.
void draw_koala(const c64_picture& picture);
void draw_art_studio(const c64_picture& picture);

// Replaces every pixel of the current render target (320x200) with the given ARGB8888 pixels.
void draw_picture_pixels(std::span<const std::uint32_t, c64_pixel_count> pixels);
