// Koala file bytes in, decoded pixels or a clean error out.
#include "picture/c64_loaders.h"
#include "tests/fuzz/fuzz_input.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (silence_console(), true);
    (void)silenced;
    c64_picture picture;
    std::string error;
    if (read_koala_file(picture, input_as_file(data, size, ".koa"), error)) {
        auto pixels = std::make_unique<std::array<std::uint32_t, c64_pixel_count>>();
        decode_koala(picture, *pixels);
        for (const std::uint32_t p : *pixels)
            if ((p >> 24) != 0xFF)
                __builtin_trap();
    } else if (error.rfind("ERROR: Cannot read koala image", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
