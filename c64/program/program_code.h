// The C64 fade program as the build embeds it (c64/program/fade.asm, assembled by
// 64tass): the bytes from c64_layout::load_address up to the end of the
// code, one binary for multicolour (Koala) and one for hires (Advanced Art
// Studio) pictures.  The generated c64_layout.h holds the memory map.
// show_code is the show program (c64/program/show.asm) from $0801: the tune's
// interrupt and the sequence around two fade players; c64_show.h holds its
// labels.  show_code_moved is the same assembled a page higher, at $0901: the
// bytes in which the two differ are the high bytes of its own addresses.
#pragma once

#include <cstdint>
#include <span>

extern const std::span<const std::uint8_t> fade_code_multicolour;
extern const std::span<const std::uint8_t> fade_code_hires;
extern const std::span<const std::uint8_t> show_code;
extern const std::span<const std::uint8_t> show_code_moved;
