#include "c64/colour/fade_tables.h"

#include <algorithm>

namespace {

bool is_blank(std::uint8_t c) { return c == ' ' || c == '\t'; }

// A word of the file as it may be quoted in a reason: at most 12 characters, anything but
// printable ASCII as '?'.
std::string quoted(std::span<const std::uint8_t> word)
{
    std::string shown = "\"";
    for (std::size_t i = 0; i < word.size() && i < 12; ++i)
        shown += word[i] >= 0x20 && word[i] < 0x7F ? static_cast<char>(word[i]) : '?';
    return shown + (word.size() > 12 ? "...\"" : "\"");
}

// The colour number a word spells: one or two decimal digits, 0..15.
std::optional<std::uint8_t> colour_number(std::span<const std::uint8_t> word)
{
    if (word.empty() || word.size() > 2 || !std::all_of(word.begin(), word.end(), [](std::uint8_t c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    const int value = word.size() == 1 ? word[0] - '0' : (word[0] - '0') * 10 + (word[1] - '0');
    if (value > 15)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Reads the colour numbers of one line (its comment and a final carriage return left out) into
// path; count is how many there were, up to 17. False with the reason on a word that is no
// colour number.
bool read_line(std::span<const std::uint8_t> line, colour_path& path, int& count, std::string& reason)
{
    count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !is_blank(line[end]))
            ++end;
        const auto word = line.subspan(i, end - i);
        const auto colour = colour_number(word);
        if (!colour) {
            reason = quoted(word) + " is not a colour number 0..15";
            return false;
        }
        if (count < 16)
            path[static_cast<std::size_t>(count)] = *colour;
        count = std::min(count + 1, 17);
        i = end;
    }
    return true;
}

}  // namespace

std::optional<colour_paths> built_in_fade_table_named(std::string_view name)
{
    for (const built_in_fade_table& table : built_in_fade_tables)
        if (table.name == name)
            return table.paths;
    return std::nullopt;
}

bool parse_fade_table(std::span<const std::uint8_t> text, colour_paths& paths, std::string& reason)
{
    colour_paths read{};
    int colour = 0;  // the colour whose path comes next
    int line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++line_number;
        const auto newline = std::find(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\n');
        const std::size_t end = static_cast<std::size_t>(newline - text.begin());
        auto line = text.subspan(start, end - start);
        start = end + 1;
        line = line.first(static_cast<std::size_t>(std::find(line.begin(), line.end(), '#') - line.begin()));
        if (!line.empty() && line.back() == '\r')
            line = line.first(line.size() - 1);

        const std::string where = "line " + std::to_string(line_number) + ": ";
        colour_path path{};
        int count = 0;
        if (!read_line(line, path, count, reason)) {
            reason = where + reason;
            return false;
        }
        if (count == 0)
            continue;
        if (colour == 16) {
            reason = where + "a 17th path, but a table holds 16, one per colour 0..15";
            return false;
        }
        const std::string whose = "the path of colour " + std::to_string(colour);
        if (count != 16) {
            reason = where + whose + " has " + (count > 16 ? "more than 16" : std::to_string(count)) +
                     (count == 1 ? " colour number" : " colour numbers") + ", not 16";
            return false;
        }
        if (path[0] != 0) {
            reason = where + whose + " starts with " + std::to_string(path[0]) + ", not with black (0)";
            return false;
        }
        if (path[15] != colour) {
            reason = where + whose + " ends with " + std::to_string(path[15]) + ", not with its own colour (" +
                     std::to_string(colour) + ")";
            return false;
        }
        read[static_cast<std::size_t>(colour++)] = path;
    }
    if (line_number == 0) {
        reason = "the file is empty, but a table holds 16 paths, one per colour 0..15";
        return false;
    }
    if (colour < 16) {
        reason = "the file ends after " + std::to_string(colour) + (colour == 1 ? " path" : " paths") + " (line " +
                 std::to_string(line_number) + "), but a table holds 16, one per colour 0..15";
        return false;
    }
    paths = read;
    return true;
}

std::string format_fade_table(const colour_paths& paths)
{
    std::string text;
    for (const colour_path& path : paths) {
        for (std::size_t k = 0; k < path.size(); ++k)
        {
            if (k != 0)
                text += ' ';
            text += std::to_string(path[k]);
        }
        text += '\n';
    }
    return text;
}
