// The crunched-data format of the project's LZ cruncher, shared by the
// cruncher (crunch.h), the reference decruncher (decrunch.h) and the 6502
// decruncher (decrunch.asm); docs/c64-fade.md describes it for other
// decrunchers.  One stream of bytes read forwards: whole bytes (literals, the
// low byte of an offset) and bit bytes (eight flag and length bits, the most
// significant first) interleaved in the order a decoder needs them; a new bit
// byte is fetched when the previous one's eight bits are used up.  Numbers
// are interlaced Elias-gamma codes: for a value v >= 1 of k+1 significant
// bits, each bit below the leading 1 as "0, bit" from the highest, then a 1
// (v = 1 is the single bit 1).  The tokens: after a match (and at the start)
// a bit 0 starts a literal run (gamma n, then n bytes), 1 a match with a new
// offset (gamma h, 1..255, the offset's high part + 1, then a byte lo:
// offset = (h - 1) * 256 + lo + 1; then gamma n - 1 for its length n >= 2);
// after a literal run a bit 0 starts a match at the last offset (gamma n,
// n >= 1), 1 a match with a new offset.  h = 256 ends the stream.  The last
// offset is 1 before the first match.
#pragma once

#include <cstdint>

inline constexpr int crunch_end_high = 256;  // the gamma value of h that ends the stream
inline constexpr int crunch_max_offset = 255 * 256;
inline constexpr int crunch_max_length = 0xffff;
inline constexpr int crunch_first_offset = 1;

// The bits of the interlaced Elias-gamma code of value (1..65535).
constexpr int gamma_bits(int value)
{
    int bits = 1;
    while (value > 1) {
        value >>= 1;
        bits += 2;
    }
    return bits;
}

// The bits of a new offset's code: gamma of its high part + 1 and the low byte.
constexpr int offset_bits(int offset)
{
    return gamma_bits((offset - 1) / 256 + 1) + 8;
}
