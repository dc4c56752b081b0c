// The reference decruncher: a bit reader over the stream, the token state
// machine of crunch_format.h, and the margin counted at every byte written.
#include "c64/crunch/decrunch.h"

#include "c64/crunch/crunch_format.h"

#include <algorithm>

namespace {

struct reader {
    std::span<const std::uint8_t> data;
    std::size_t next = 0;
    int bits = 0;  // the bit byte's bits still to read, the highest first
    int left = 0;  // how many
    bool cut = false;
};

int read_byte(reader& in)
{
    if (in.next >= in.data.size()) {
        in.cut = true;
        return 0;
    }
    return in.data[in.next++];
}

int read_bit(reader& in)
{
    if (in.left == 0) {
        in.bits = read_byte(in);
        in.left = 8;
    }
    --in.left;
    return (in.bits >> in.left) & 1;
}

// A gamma value; values above 65535 stop at 65536 + (so a caller sees them too big).
int read_gamma(reader& in)
{
    int value = 1;
    while (!in.cut && read_bit(in) == 0) {
        value = value << 1 | read_bit(in);
        if (value > 0x10000)
            return value;
    }
    return value;
}

struct writer {
    decrunch_result& result;
    std::size_t max_size;
    const reader& in;
};

bool put(writer& out, std::uint8_t value, std::string& reason)
{
    if (out.result.bytes.size() >= out.max_size) {
        reason = "the output would pass " + std::to_string(out.max_size) + " bytes";
        return false;
    }
    out.result.bytes.push_back(value);
    out.result.margin =
        std::max(out.result.margin, static_cast<int>(out.result.bytes.size()) - static_cast<int>(out.in.next));
    return true;
}

bool copy_match(writer& out, int offset, int length, std::string& reason)
{
    if (static_cast<std::size_t>(offset) > out.result.bytes.size()) {
        reason = "a match reaches " + std::to_string(offset) + " bytes back, before the start";
        return false;
    }
    for (int i = 0; i < length; ++i)
        if (!put(out, out.result.bytes[out.result.bytes.size() - static_cast<std::size_t>(offset)], reason))
            return false;
    return true;
}

}  // namespace

bool decrunch(std::span<const std::uint8_t> data, std::size_t max_size, decrunch_result& result, std::string& reason)
{
    result = {};
    reader in{data};
    writer out{result, max_size, in};
    int last_offset = crunch_first_offset;
    bool after_literals = false;
    const auto cut_short = [&] {
        reason = "the crunched data ends before its end marker";
        return false;
    };
    for (;;) {
        const int bit = read_bit(in);
        if (in.cut)
            return cut_short();
        if (bit == 0 && !after_literals) {
            const int length = read_gamma(in);
            if (length > crunch_max_length)
                break;
            for (int i = 0; i < length; ++i) {
                const int value = read_byte(in);
                if (in.cut)
                    return cut_short();
                if (!put(out, static_cast<std::uint8_t>(value), reason))
                    return false;
            }
            after_literals = true;
            continue;
        }
        if (bit == 1) {
            const int high = read_gamma(in);
            if (in.cut)
                return cut_short();
            if (high == crunch_end_high) {
                result.read = in.next;
                return true;
            }
            if (high > crunch_end_high)
                break;
            last_offset = (high - 1) * 256 + read_byte(in) + 1;
        }
        const int length = read_gamma(in) + (bit == 1 ? 1 : 0);
        if (in.cut)
            return cut_short();
        if (length > crunch_max_length)
            break;
        if (!copy_match(out, last_offset, length, reason))
            return false;
        after_literals = false;
    }
    reason = "a number of the crunched data is over 65535";
    return false;
}
