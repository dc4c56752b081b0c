// Fade table file text in: a table is taken only when it holds 16 paths of 16
// colour numbers, each from black (0) to its own colour, and then it reads
// back the same from the text written for it; anything else is refused with a
// reason naming the line (or the end of the file) and leaves the paths
// untouched.
#include "c64/fade/c64_fade.h"
#include "tests/fuzz/fuzz_input.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    colour_paths untouched{};
    for (auto& path : untouched)
        path.fill(0xEE);
    colour_paths paths = untouched;
    std::string reason;
    if (!parse_fade_table(std::span<const std::uint8_t>(data, size), paths, reason)) {
        fuzz_require(paths == untouched);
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
    fuzz_require(again == paths);
    // The fade runs along the paths: black to every colour's own and back.
    const fade_colour_table in = make_fade_colour_table({fade_in, default_ladder, paths});
    const fade_colour_table out = make_fade_colour_table({fade_out, default_ladder, paths});
    for (std::size_t c = 0; c < 16; ++c)
        for (std::size_t k = 0; k < fade_length; ++k)
            fuzz_require(in.colour[k][c] == paths[c][k] && out.colour[k][c] == paths[c][fade_length - 1 - k]);
    return 0;
}
