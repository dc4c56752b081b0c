// Crunched data in (what a self-extracting program's stream holds): the
// reference decruncher either refuses it with a reason or gives at most the
// bytes allowed, having read no byte past the data; what it gives crunches
// again into a stream that decrunches to the same bytes.
#include "c64/crunch/crunch.h"
#include "c64/crunch/decrunch.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t max_size = 0x10000;
    decrunch_result result;
    std::string reason;
    if (!decrunch(std::span<const std::uint8_t>(data, size), max_size, result, reason)) {
        fuzz_require(!reason.empty());
        return 0;
    }
    fuzz_require(result.read <= size && result.bytes.size() <= max_size);
    fuzz_require(result.margin >= static_cast<int>(result.bytes.size()) - static_cast<int>(result.read));
    const std::vector<std::uint8_t> again = crunch(result.bytes);
    decrunch_result second;
    fuzz_require(decrunch(again, max_size, second, reason));
    fuzz_require(second.bytes == result.bytes && second.read == again.size());
    return 0;
}
