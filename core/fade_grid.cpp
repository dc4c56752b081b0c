#include "core/fade_grid.h"

#include <algorithm>

bool parse_fadedata(std::span<const std::uint8_t> bytes, fade_grid& grid, std::string& reason)
{
    if (bytes.size() < static_cast<std::size_t>(fade_cell_count)) {
        reason = "it holds " + std::to_string(bytes.size()) + " bytes, a fadedata file needs " +
                 std::to_string(fade_cell_count);
        return false;
    }
    std::copy_n(bytes.begin(), fade_cell_count, grid.begin());
    return true;
}
