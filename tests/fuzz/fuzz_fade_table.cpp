// Fade table file text in: a table is taken only when it holds 16 paths of 16
// colour numbers, each from black (0) to its own colour, and then it reads
// back the same from the text written for it; anything else is refused with a
// reason naming the line (or the end of the file) and leaves the paths
// untouched.
#include "c64/fade/c64_fade.h"
#include "tests/fuzz/fuzz_input.h"

#include <string>

namespace {

// Paths that no table holds, to see that a refused file leaves them as they were.
constexpr colour_paths untouched = [] {
    colour_paths paths{};
    for (auto& path : paths)
        path.fill(0xEE);
    return paths;
}();

// The same paths, compared byte by byte in a plain loop (see fuzz_copied): compared as arrays
// they would be sixteen comparisons that the fuzzer studies.
bool same_paths(const colour_paths& a, const colour_paths& b)
{
    static_assert(sizeof(colour_paths) == 16 * 16);
    const auto bytes = [](const colour_paths& paths) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&paths), sizeof paths);
    };
    return fuzz_copied(bytes(a), 0, bytes(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    colour_paths paths = untouched;
    // Kept from input to input (emptied), so that its room is reused: a fresh string a reason
    // would cost an allocation each.
    static std::string reason;
    reason.clear();
    if (!parse_fade_table(std::span<const std::uint8_t>(data, size), paths, reason)) {
        fuzz_require(same_paths(paths, untouched));
        fuzz_require(reason.starts_with("line ") || reason.starts_with("the file "));
        return 0;
    }
    for (std::size_t c = 0; c < 16; ++c) {
        fuzz_require(paths[c][0] == 0 && paths[c][15] == c);
        for (const std::uint8_t shown : paths[c])
            fuzz_require(shown < 16);
    }
    const std::string text = format_fade_table(paths);
    colour_paths again = untouched;
    fuzz_require(parse_fade_table(std::span<const std::uint8_t>(
                                      reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                  again, reason));
    fuzz_require(same_paths(again, paths));
    // The fade runs along the paths: black to every colour's own and back.
    const fade_colour_table in = make_fade_colour_table({fade_in, default_ladder, paths});
    const fade_colour_table out = make_fade_colour_table({fade_out, default_ladder, paths});
    for (std::size_t c = 0; c < 16; ++c)
        for (std::size_t k = 0; k < fade_length; ++k)
            fuzz_require(in.colour[k][c] == paths[c][k] && out.colour[k][c] == paths[c][fade_length - 1 - k]);
    return 0;
}
