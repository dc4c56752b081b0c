// The reference decruncher of the crunched format (crunch_format.h): what the
// 6502 decruncher does, byte for byte, in C++, for the tests and as a checked
// reader of crunched data from outside.  It also measures the safety margin
// of decrunching in place: how far the data must reach above the output's end
// so that the output, written forwards below it, never overwrites a byte
// still to be read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct decrunch_result {
    std::vector<std::uint8_t> bytes;
    std::size_t read = 0;  // the crunched bytes read, up to and with the end marker
    // The largest (output bytes written, this one included) - (crunched bytes fetched) at any
    // write: with the data ending at output start + data size + margin, nothing unread is overwritten.
    int margin = 0;
};

// Decrunches data into result; false with a plain reason when the data is cut short, a match
// reaches before the output's start, or the output would pass max_size bytes.
[[nodiscard]] bool decrunch(std::span<const std::uint8_t> data, std::size_t max_size, decrunch_result& result,
                            std::string& reason);
