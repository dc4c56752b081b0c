// What the VIC-II shows, worked out from the memory dumps of the sim65
// harness (tests/c64/harness.asm) the way the chip reads it: the bank from
// $dd00, screen and bitmap addresses from $d018, the mode from $d011 and
// $d016, the background from $d021 and colour memory's low nibbles.  Only the
// two bitmap modes of the fade program are decoded; anything else is
// reported, never guessed.
#pragma once

#include "c64/picture/c64_picture.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t vic_bank_size = 0x4000;

struct vic_record {
    int carry = -1;                          // 0 or 1 as step returned, 2 after init
    std::array<std::uint8_t, 0x30> vic{};    // $d000-$d02f
    std::array<std::uint8_t, 0x10> cia2{};   // $dd00-$dd0f
    std::array<std::uint8_t, 1000> colour_memory{};
    std::vector<std::uint8_t> bank;          // the 16 KiB bank $dd00 selects
};

// Splits the harness's standard output into its records. False with a reason when it is not a
// whole number of well-formed records.
[[nodiscard]] bool parse_vic_records(std::string_view output, std::vector<vic_record>& records, std::string& reason);

// The 320x200 colour numbers the VIC-II shows for a record. False with a reason for a state the
// fade program must not leave (display off, text or extended-colour mode, scrolled, sprites
// on, character ROM under the bitmap or screen).
[[nodiscard]] bool vic_colours(const vic_record& record, std::span<std::uint8_t, c64_pixel_count> colours,
                               std::string& reason);
