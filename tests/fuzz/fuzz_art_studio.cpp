// Advanced Art Studio file bytes in, decoded pixels or a clean error out.
#include "picture/c64_loaders.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_c64_reader<c64_picture>(data, size, ".art", read_art_studio_file, decode_art_studio,
                                        "ERROR: Cannot read art_studio image");
}
