#include "cli/ladder_file.h"

#include "base/file_io.h"

#include <vector>

bool load_ladder_file(const std::string& path, colour_ladder& ladder, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    // One byte more than a ladder holds, so that a longer file is noticed without reading it all.
    const bool read = read_file_start(path, ladder_file_size + 1, bytes, reason);
    if (read && bytes.size() > ladder_file_size)
        reason = "a ladder file holds 16 colour numbers, one byte each, but this one is longer";
    if (!read || bytes.size() > ladder_file_size || !parse_ladder(bytes, ladder, reason)) {
        error = "Cannot read ladder \"" + path + "\": " + reason;
        return false;
    }
    return true;
}
