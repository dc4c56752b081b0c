// Koala file bytes in, decoded pixels or a clean error out.
#include "picture/c64_loaders.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_c64_reader<c64_picture>(data, size, ".koa", read_koala_file, decode_koala,
                                        "ERROR: Cannot read koala image");
}
