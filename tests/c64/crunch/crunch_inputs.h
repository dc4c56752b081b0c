// The table of inputs that the cruncher's tests put through the C++ and the
// 6502 decruncher: the edges of the format (nothing, one byte, the longest
// runs), data that does not crunch, and layouts where the decrunch margin is
// tight (a run that expands fast right before bytes still to be read).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct crunch_input {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

inline std::vector<std::uint8_t> random_bytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

inline std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Inputs of at most max_size bytes (the 6502 test's room: $0801-$cfff less its own code); those
// that do not crunch leave room for the self-extracting program's head.
inline std::vector<crunch_input> crunch_inputs(std::size_t max_size)
{
    std::vector<std::uint8_t> pattern;
    for (int i = 0; i < 9000; ++i)
        pattern.push_back(static_cast<std::uint8_t>((i % 7) * 37 + (i % 320 < 8 ? 1 : 0)));
    std::vector<std::uint8_t> far_repeat = random_bytes(300, 5);
    for (int i = 0; i < 6; ++i) {
        const auto middle = random_bytes(static_cast<std::size_t>(4000 + 3000 * i), 10 + static_cast<unsigned>(i));
        far_repeat = joined({far_repeat, middle, random_bytes(300, 5)});  // offsets past 256 and up to 40 KB
    }
    far_repeat.resize(std::min(far_repeat.size(), max_size));
    return {
        {"empty", {}},
        {"one_byte", {0x42}},
        {"two_equal_bytes", {7, 7}},
        {"all_zeros", std::vector<std::uint8_t>(max_size, 0)},
        {"random", random_bytes(3000, 1)},
        {"random_nearly_fills_memory", random_bytes(max_size - 1024, 2)},
        {"run_longer_than_a_page", joined({{1, 2, 3}, std::vector<std::uint8_t>(70000 > max_size ? 300 : 70000, 9)})},
        {"pattern_with_repeats", pattern},
        {"far_repeats", far_repeat},
        {"zeros_then_random", joined({std::vector<std::uint8_t>(20000, 0), random_bytes(2000, 3)})},
        {"random_then_zeros", joined({random_bytes(2000, 4), std::vector<std::uint8_t>(max_size - 2000, 0)})},
        {"alternating_runs_and_literals",
         [] {
             std::vector<std::uint8_t> bytes;
             for (int i = 0; i < 200; ++i) {
                 bytes.insert(bytes.end(), static_cast<std::size_t>(50 + i), static_cast<std::uint8_t>(i));
                 const auto noise = random_bytes(static_cast<std::size_t>(1 + i % 9), static_cast<unsigned>(100 + i));
                 bytes.insert(bytes.end(), noise.begin(), noise.end());
             }
             return bytes;
         }()},
    };
}
