// The C64 fade program as the build embeds it (c64/fade.asm, assembled by
// 64tass): the bytes from c64_layout::load_address up to the end of the
// code, one binary for multicolour (Koala) and one for hires (Advanced Art
// Studio) pictures.  The generated c64_layout.h holds the memory map.
#pragma once

#include <cstdint>
#include <span>

extern const std::span<const std::uint8_t> fade_code_multicolour;
extern const std::span<const std::uint8_t> fade_code_hires;
