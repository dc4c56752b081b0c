// The Koala and Advanced Art Studio file formats, parsed from bytes already
// in memory and written as bytes.  Each parser reports its progress as pieces
// of one line through a sink of the caller's (the editor's console, or
// nothing at all).
#pragma once

#include "c64/picture/c64_picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t koala_min_size = 10002;  // load address, bitmap, screen, colour memory
inline constexpr std::size_t koala_read_size = 10003; // ... and the optional background byte
inline constexpr std::size_t art_studio_min_size = 9002;

// The files as the painting programs save them.  Koala: load address $6000, bitmap, screen,
// colour memory and the background byte.  Art Studio: load address $2000, bitmap, screen, the
// border colour and six bytes of nothing.
inline constexpr std::size_t koala_file_size = 10003;
inline constexpr std::uint16_t koala_load_address = 0x6000;
inline constexpr std::size_t art_studio_file_size = 9009;
inline constexpr std::uint16_t art_studio_load_address = 0x2000;
inline constexpr std::size_t art_studio_border_offset = 9002;

// Receives one piece of a progress line, without a line end; may be null.
using progress_sink = void (*)(std::string_view piece);

// Fills picture from the bytes of a Koala file (bytes past koala_read_size are ignored).
// On failure (a short file) returns false with a plain reason, having reported nothing.
[[nodiscard]] bool parse_koala(std::span<const std::uint8_t> bytes, c64_picture& picture, std::string& reason,
                               progress_sink progress = nullptr);

// The same for an Advanced Art Studio file (bitmap and screen only).
[[nodiscard]] bool parse_art_studio(std::span<const std::uint8_t> bytes, c64_picture& picture,
                                    std::string& reason, progress_sink progress = nullptr);

// The 10003 bytes of a Koala file holding picture (the background byte's low nibble).
std::vector<std::uint8_t> encode_koala_file(const c64_picture& picture);

// The 9009 bytes of an Art Studio file holding picture's bitmap and screen, with the border
// colour number (low nibble).
std::vector<std::uint8_t> encode_art_studio_file(const c64_picture& picture, std::uint8_t border);
