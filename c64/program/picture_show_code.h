// The picture show's code as the build embeds it (c64/program/picture_show.asm
// with wait_key.asm and c64/crunch/decrunch.asm, assembled by 64tass at $0801):
// the bytes from $0801 up to its end.  The generated c64_picture_show.h holds
// its labels (the links, the parameters, the show table).
#pragma once

#include <cstdint>
#include <span>

extern const std::span<const std::uint8_t> picture_show_code;
