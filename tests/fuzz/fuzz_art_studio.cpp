// Advanced Art Studio file bytes in: the bitmap and screen as the file holds them, or the
// short-file reason.
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr fuzz_c64_format art_studio{art_studio_min_size, "an art_studio", parse_art_studio};
    (void)fuzz_c64_parser(art_studio, std::span<const std::uint8_t>(data, size));
    return 0;
}
