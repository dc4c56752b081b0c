// Fadedata file bytes in: the grid holds the first 1000 bytes, or stays exactly as it
// was with the short-file reason.
#include "core/fade_grid.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fade_grid grid;
    grid.fill(0xA5);
    std::string reason;
    const bool accepted = parse_fadedata(std::span<const std::uint8_t>(data, size), grid, reason);
    fuzz_require(accepted == (size >= fade_cell_count));
    if (accepted) {
        fuzz_require(std::equal(grid.begin(), grid.end(), data));
    } else {
        fuzz_require(std::all_of(grid.begin(), grid.end(), [](std::uint8_t v) { return v == 0xA5; }));
        fuzz_require(reason == "it holds " + std::to_string(size) + " bytes, a fadedata file needs 1000");
    }
    return 0;
}
