// Pictures as PNG bytes in memory, written by SDL2_image, so that the
// caller can hand the whole file to write_output in one piece.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Encodes width x height pixels (0x..RRGGBB, row by row; the top byte is ignored) as an RGB PNG.
// On failure returns false with the reason.
[[nodiscard]] bool encode_png(std::span<const std::uint32_t> pixels, int width, int height,
                              std::vector<std::uint8_t>& png, std::string& error);
