// A C64 program crunched into a self-extracting one (c64/crunch/unpack.asm):
// it loads at $0801, starts with SYS 2061, decrunches the program to where it
// loads and starts it at $080d with the machine as SYS left it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr int crunch_load_address = 0x0801;
inline constexpr int crunch_entry = 0x080d;  // where SYS 2061 lands

struct crunched_program {
    std::vector<std::uint8_t> prg;  // the self-extracting .prg, load address first
    int data_size = 0;              // the crunched stream in it
    int data_start = 0;             // where the stream lies while it is decrunched ...
    int data_end = 0;               // ... up to here: the program's end + the margin
};

// Crunches a .prg that loads at $0801 and starts at $080d (SYS 2061) and ends below $d000.
// False with a plain reason when it does not, or when the data has no room below $df00.
[[nodiscard]] bool crunch_program(std::span<const std::uint8_t> prg, crunched_program& result, std::string& reason);

// "crunched: 26,403 -> 5,470 bytes (20.7%)": the line the tool prints.
std::string crunch_sizes_text(std::size_t before, std::size_t after);
