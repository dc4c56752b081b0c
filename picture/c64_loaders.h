// Reading Koala and Advanced Art Studio files, with their console progress
// line, and drawing the decoded picture into the current render target.
#pragma once

#include "picture/c64_picture.h"

#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t koala_min_size = 10002;  // load address, bitmap, screen, colour memory
inline constexpr std::size_t koala_read_size = 10003; // ... and the optional background byte
inline constexpr std::size_t art_studio_min_size = 9002;

// Fills picture from a Koala file and writes the progress line. On failure returns false with
// error_message set; a missing file writes nothing, an unreadable or short one ends its line.
[[nodiscard]] bool read_koala_file(c64_picture& picture, const std::string& file_name, std::string& error_message);

// The same for an Advanced Art Studio file (bitmap and screen only).
[[nodiscard]] bool read_art_studio_file(c64_picture& picture, const std::string& file_name,
                                        std::string& error_message);

// Draws the 320x200 picture, every pixel opaque, into the current render target.
void draw_koala(const c64_picture& picture);
void draw_art_studio(const c64_picture& picture);

// Replaces every pixel of the current render target (320x200) with the given ARGB8888 pixels.
void draw_picture_pixels(std::span<const std::uint32_t, c64_pixel_count> pixels);
