// Ladder file bytes in: a ladder of exactly 16 bytes, a permutation of the colour
// numbers 0..15 with black (0) first, is taken as it is and gives a fade that runs
// from black to every colour's own (fade-in) and back (fade-out); anything else is
// refused with a reason and leaves the ladder untouched.
#include "c64/fade/c64_fade.h"
#include "tests/fuzz/fuzz_input.h"

#include <algorithm>

namespace {

bool is_ladder(const std::uint8_t* data, std::size_t size)
{
    if (size != ladder_file_size || data[0] != 0)
        return false;
    unsigned seen = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] < 16)
            seen |= 1u << data[i];
    return seen == 0xFFFFu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    colour_ladder ladder;
    ladder.fill(0xEE);
    std::string reason;
    const bool accepted = parse_ladder(std::span<const std::uint8_t>(data, size), ladder, reason);
    fuzz_require(accepted == is_ladder(data, size));
    if (!accepted) {
        fuzz_require(!reason.empty());
        fuzz_require(std::all_of(ladder.begin(), ladder.end(), [](std::uint8_t v) { return v == 0xEE; }));
        return 0;
    }
    fuzz_require(std::equal(ladder.begin(), ladder.end(), data));
    // Fade-in: black at step 0, every colour its own at step 15; fade-out the other way round.
    const fade_colour_table in = make_fade_colour_table({fade_in, ladder});
    const fade_colour_table out = make_fade_colour_table({fade_out, ladder});
    for (int colour = 0; colour < 16; ++colour) {
        const auto c = static_cast<std::size_t>(colour);
        fuzz_require(in.colour[0][c] == 0 && in.colour[fade_length - 1][c] == colour);
        fuzz_require(out.colour[0][c] == colour && out.colour[fade_length - 1][c] == 0);
        for (std::size_t step = 0; step < fade_length; ++step)
            fuzz_require(in.colour[step][c] < 16 && out.colour[step][c] < 16);
    }
    return 0;
}
