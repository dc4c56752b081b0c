// Koala file bytes in: the picture with its colour memory and background as the file
// holds them, or the short-file reason.
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr fuzz_c64_format koala{koala_min_size, "a koala", parse_koala};
    const std::span<const std::uint8_t> input(data, size);
    if (const c64_picture* picture = fuzz_c64_parser(koala, input)) {
        fuzz_require(fuzz_copied(input, 9002, picture->colram));
        // The optional background byte, black when the file ends before it.
        fuzz_require(picture->background == (size > koala_min_size ? data[koala_min_size] : 0));
    }
    return 0;
}
