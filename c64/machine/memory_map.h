// The memory plan of a C64 program as the user reads it: address ranges with
// what lies there, printed as a short table with the free memory between
// them, and labels written as a VICE monitor label file.
#pragma once

#include "core/number_text.h"

#include <string>
#include <vector>

// The I/O area, where the CPU sees the chips and colour memory instead of RAM.
inline constexpr int c64_io_start = 0xd000;
inline constexpr int c64_io_end = 0xe000;

struct memory_range {
    int start = 0;  // the first address
    int end = 0;    // one past the last
    std::string what;
};

struct memory_label {
    int address = 0;
    std::string name;
};

// Whether [a_start, a_end) and [b_start, b_end) share an address.
constexpr bool ranges_overlap(int a_start, int a_end, int b_start, int b_end)
{
    return a_start < b_end && b_start < a_end;
}

// The map: one line per range, by address, "$0801-$095e  what", and a line "free" for each
// gap of $0200-$ffff that no range covers.
std::string memory_map_text(std::vector<memory_range> ranges);

// A VICE monitor label file: "al C:080d .start", one line per label, by address.
std::string vice_labels_text(std::vector<memory_label> labels);
