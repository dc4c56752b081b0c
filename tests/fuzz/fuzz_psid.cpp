// PSID file bytes in: a tune is either refused with a reason and left
// untouched, or read with everything a program relies on in range: a load
// address from $0400, data that ends by $ffff outside $d000-$dfff, a play
// address, 1..256 songs with the start song among them.
#include "c64/tune/psid.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    psid_tune tune;
    tune.name = "untouched";
    std::string reason;
    if (!parse_psid(std::span<const std::uint8_t>(data, size), tune, reason)) {
        fuzz_require(!reason.empty());
        fuzz_require(tune.name == "untouched" && tune.data.empty());
        return 0;
    }
    fuzz_require(size >= psid_v1_header_size);
    fuzz_require(tune.version >= 1 && tune.version <= 4);
    fuzz_require(tune.load >= psid_lowest_load && tune.end <= 0x10000 && tune.load < tune.end);
    fuzz_require(tune.end - tune.load == static_cast<int>(tune.data.size()));
    fuzz_require(tune.end <= 0xd000 || tune.load >= 0xe000);
    fuzz_require(tune.play != 0 && tune.init != 0);
    fuzz_require(tune.songs >= 1 && tune.songs <= 256);
    fuzz_require(tune.start_song >= 1 && tune.start_song <= tune.songs);
    fuzz_require(tune.name.size() <= 32 && tune.author.size() <= 32 && tune.released.size() <= 32);
    return 0;
}
