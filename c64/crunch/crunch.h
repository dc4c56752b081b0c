// The project's LZ cruncher (format: crunch_format.h): an optimal parse of
// the bytes by dynamic programming over positions, with the format's exact
// bit costs, then the stream written.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The crunched stream of bytes (any length up to 16 MiB), with its end marker.
std::vector<std::uint8_t> crunch(std::span<const std::uint8_t> bytes);
