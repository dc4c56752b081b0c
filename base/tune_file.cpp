#include "base/tune_file.h"

#include "base/file_io.h"

#include <vector>

bool read_tune_file(const std::string& path, psid_tune& tune, std::string& reason)
{
    std::vector<std::uint8_t> bytes;
    return read_file_start(path, max_psid_file_size + 1, bytes, reason) && parse_psid(bytes, tune, reason);
}
