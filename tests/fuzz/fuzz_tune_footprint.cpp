// PSID file bytes in, and the tune they hold measured on the 6502 for a few
// calls: whatever the tune does, the measurement ends, either with a reason
// that names an address, or with a footprint that obeys its own rules: every
// range of extra RAM lies outside the tune's file and the I/O area, in
// order, and no play call took more than the limit.
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    psid_tune tune;
    std::string reason;
    if (!parse_psid(std::span<const std::uint8_t>(data, size), tune, reason))
        return 0;
    measure_limits limits;
    // Short calls: a fuzzed tune mostly loops, and the limits are what ends it.
    limits.init_cycles = 100;
    limits.play_cycles = 100;
    limits.least_calls = 2;
    limits.most_calls = 2;
    tune_footprint footprint;
    if (!measure_tune(tune, tune.start_song, footprint, reason, limits)) {
        fuzz_require(reason.find('$') != std::string::npos);
        return 0;
    }
    fuzz_require(footprint.play_calls == 2);
    fuzz_require(footprint.worst_play_cycles <= limits.play_cycles && footprint.init_cycles <= limits.init_cycles);
    int last_end = 0x200;
    for (const memory_range& r : footprint.extra_ram) {
        fuzz_require(r.start >= last_end && r.start < r.end && r.end <= 0x10000);
        fuzz_require(r.end <= tune.load || r.start >= tune.end);
        fuzz_require(r.end <= c64_io_start || r.start >= c64_io_end);
        last_end = r.end;
    }
    return 0;
}
