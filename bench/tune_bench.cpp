// The speed of the tune measurement (c64/tune/tune_footprint.h): a PSID tune
// measured over exactly CALLS play calls, ROUNDS times; prints the median,
// smallest and largest time of a whole measurement in ms and the 6502's
// speed in millions of cycles a second, as "median min max mcycles".
//
//     tune_bench TUNE.sid [CALLS [ROUNDS]]
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("Usage: tune_bench TUNE.sid [CALLS [ROUNDS]]\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    psid_tune tune;
    std::string reason;
    if (!parse_psid(bytes, tune, reason)) {
        std::fprintf(stderr, "tune_bench: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    measure_limits limits;
    limits.least_calls = limits.most_calls = argc > 2 ? std::atoi(argv[2]) : 3000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 21;
    std::vector<double> times;
    long cycles = 0;
    for (int round = 0; round < rounds; ++round) {
        tune_footprint footprint;
        const auto start = std::chrono::steady_clock::now();
        if (!measure_tune(tune, tune.start_song, footprint, reason, limits)) {
            std::fprintf(stderr, "tune_bench: %s: %s\n", argv[1], reason.c_str());
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cycles = footprint.init_cycles + static_cast<long>(footprint.play_calls) * footprint.worst_play_cycles;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%.2f %.2f %.2f %.0f\n", median, times.front(), times.back(), static_cast<double>(cycles) / median / 1000.0);
    return 0;
}
