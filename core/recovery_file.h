// The recovery copy that the editor keeps of a grid with unsaved changes, as
// bytes.  A few text lines make it recognisable in any viewer; the file names
// are stored with their length, since a name may hold any byte but NUL; the
// grid is raw; a CRC-32 over everything before it ends the file:
//
//   dusklet recovery copy\n
//   version 1\n
//   background <n>\n<n bytes>\n
//   fadedata <n>\n<n bytes>\n
//   grid 1000\n<1000 bytes>\n
//   crc32 <8 lowercase hex digits>\n
//
// Reading is strict: anything else, or anything after the last line, is refused
// with a reason, so that a damaged or foreign file is never taken for a grid.
#pragma once

#include "core/fade_grid.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct recovery_record {
    fade_grid grid{};
    std::string background_filename;  // the picture shown with the grid; may be empty
    std::string fadedata_filename;    // the file the grid was last loaded from or saved to; may be empty
    bool operator==(const recovery_record&) const = default;
};

inline constexpr int recovery_format_version = 1;
// Longer names than this are refused when reading (the system's own limit is 4096).
inline constexpr std::size_t recovery_name_limit = 4096;

// The CRC-32 of IEEE 802.3 (as zlib and PNG use it) of bytes.
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes);

// The file content for record. Names longer than recovery_name_limit are cut to it.
std::vector<std::uint8_t> encode_recovery(const recovery_record& record);

// Reads a recovery copy. On failure returns false with a plain reason and leaves record untouched.
[[nodiscard]] bool parse_recovery(std::span<const std::uint8_t> bytes, recovery_record& record,
                                  std::string& reason);
