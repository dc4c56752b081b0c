// Fadedata file bytes in: the grid holds the first 1000 bytes, or stays as it was with a clean error.
#include "base/fadedata.h"
#include "tests/fuzz/fuzz_input.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (silence_console(), true);
    (void)silenced;
    fadedata.fill(0xA5);
    std::string error;
    const bool loaded = load_fadedata(input_as_file(data, size, ".fade"), error);
    if (loaded != (size >= 1000))
        __builtin_trap();
    if (loaded && !std::equal(fadedata.begin(), fadedata.end(), data))
        __builtin_trap();
    if (!loaded && std::any_of(fadedata.begin(), fadedata.end(), [](std::uint8_t v) { return v != 0xA5; }))
        __builtin_trap();
    return 0;
}
