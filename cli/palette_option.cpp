#include "cli/palette_option.h"

#include "base/file_io.h"

#include <vector>

bool load_palette_option(const parsed_command& command, std::optional<given_palette>& palette, std::string& error)
{
    palette.reset();
    const auto path = option_value(command, palette_option.name);
    if (!path)
        return true;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    const std::string file(*path);
    const bool read = read_file_start(file, max_palette_file_size + 1, bytes, reason);
    if (read && bytes.size() > max_palette_file_size)
        reason = "a palette file holds at most " + std::to_string(max_palette_file_size) +
                 " bytes, but this one is longer";
    palette_file_contents contents;
    if (!read || bytes.size() > max_palette_file_size || !parse_palette_file(bytes, contents, reason)) {
        error = "Cannot read palette \"" + file + "\": " + reason;
        return false;
    }
    palette.emplace();
    palette->path = file;
    palette->palette.colours = contents.colours;
    palette->palette.name = palette->path;
    return true;
}
