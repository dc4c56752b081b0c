// The head of the self-extracting program as the build embeds it
// (c64/crunch/unpack.asm with decrunch.asm, assembled by 64tass): the bytes
// from $0801 up to where the crunched data goes.  The generated
// c64_unpack.h holds its labels (the parameters, the resident parts).
#pragma once

#include <cstdint>
#include <span>

extern const std::span<const std::uint8_t> unpack_code;
