// The figures of `prg --crunch` for `make bench` (tools/bench/bench-crunch):
//
//     crunch_bench PLAIN.prg CRUNCHED.prg RUNS
//
// Crunches PLAIN.prg RUNS times in this process (the cruncher's own time: the median and the
// extremes in milliseconds), then runs CRUNCHED.prg on the test model (PAL, bad lines on, as
// SYS 2061 leaves the machine) until it reaches the program's start at $080d, and checks that
// memory from $0801 then holds PLAIN.prg.  Prints one line: the plain and crunched sizes, the
// crunched stream's size in it, the cruncher's median, least and most milliseconds, the cycles
// from SYS to the program's start and as PAL video frames.
#include "c64/crunch/crunched_program.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: crunch_bench PLAIN.prg CRUNCHED.prg RUNS\n");
        return 2;
    }
    const std::vector<std::uint8_t> plain = read_whole_file(argv[1]);
    const std::vector<std::uint8_t> crunched = read_whole_file(argv[2]);
    const int runs = std::max(1, std::atoi(argv[3]));
    std::vector<double> times;
    int data_size = 0;
    for (int i = 0; i < runs; ++i) {
        crunched_program result;
        std::string reason;
        const auto begin = std::chrono::steady_clock::now();
        if (!crunch_program(plain, result, reason)) {
            std::fprintf(stderr, "crunch_bench: %s\n", reason.c_str());
            return 1;
        }
        data_size = result.data_size;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        if (result.prg != crunched) {
            std::fprintf(stderr, "crunch_bench: %s is not the crunched %s\n", argv[2], argv[1]);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());

    auto m = std::make_unique<c64_machine>();
    if (!machine_start_program(*m, crunched)) {
        std::fprintf(stderr, "crunch_bench: %s\n", machine_fault_text(m->fault).c_str());
        return 1;
    }
    const std::uint64_t started = m->cycle;
    if (machine_run_cycles(*m, 1) == run_stop::fault || !machine_run_until_pc(*m, 0x080d, 500 * pal_cycles_per_frame)) {
        std::fprintf(stderr, "crunch_bench: the program never starts: %s\n", machine_fault_text(m->fault).c_str());
        return 1;
    }
    const std::uint64_t cycles = m->cycle - started;
    if (!std::equal(plain.begin() + 2, plain.end(), m->ram.begin() + 0x0801)) {
        std::fprintf(stderr, "crunch_bench: the decrunched program differs\n");
        return 1;
    }
    std::printf("%zu %zu %d %.1f %.1f %.1f %llu %.2f\n", plain.size(), crunched.size(), data_size, times[times.size() / 2],
                times.front(), times.back(), static_cast<unsigned long long>(cycles),
                static_cast<double>(cycles) / static_cast<double>(pal_cycles_per_frame));
    return 0;
}
