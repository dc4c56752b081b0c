// The Koala and Advanced Art Studio file formats, parsed from bytes already
// in memory.  Each parser reports its progress as pieces of one line through
// a sink of the caller's (the editor's console, or nothing at all).
#pragma once

#include "core/c64_picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t koala_min_size = 10002;  // load address, bitmap, screen, colour memory
inline constexpr std::size_t koala_read_size = 10003; // ... and the optional background byte
inline constexpr std::size_t art_studio_min_size = 9002;

// Receives one piece of a progress line, without a line end; may be null.
using progress_sink = void (*)(std::string_view piece);

// Fills picture from the bytes of a Koala file (bytes past koala_read_size are ignored).
// On failure (a short file) returns false with a plain reason, having reported nothing.
[[nodiscard]] bool parse_koala(std::span<const std::uint8_t> bytes, c64_picture& picture, std::string& reason,
                               progress_sink progress = nullptr);

// The same for an Advanced Art Studio file (bitmap and screen only).
[[nodiscard]] bool parse_art_studio(std::span<const std::uint8_t> bytes, c64_picture& picture,
                                    std::string& reason, progress_sink progress = nullptr);
