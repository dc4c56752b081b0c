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

// The colour number a word spells (one or two decimal digits, 0..15), or -1.
int colour_number(const std::uint8_t* word, std::size_t size)
{
    if (size == 0 || size > 2)
        return -1;
    int value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (word[i] < '0' || word[i] > '9')
            return -1;
        value = value * 10 + (word[i] - '0');
    }
    return value > 15 ? -1 : value;
}

// Begins reason with "line N: "; the rest is appended in place, so that a reason reuses the
// room of the one before it.
void start_line_reason(std::string& reason, int line_number)
{
    reason.assign("line ");
    reason += std::to_string(line_number);
    reason += ": ";
}

// Reads the colour numbers of line line_number (its comment and a final carriage return left
// out) into path; count is how many there were, up to 17. False with the reason on a word that
// is no colour number. The bytes are read through plain pointers: under the fuzz build's
// sanitizers the span's accessors are calls, byte by byte.
bool read_line(std::span<const std::uint8_t> line, int line_number, colour_path& path, int& count,
               std::string& reason)
{
    const std::uint8_t* const bytes = line.data();
    const std::size_t size = line.size();
    count = 0;
    std::size_t i = 0;
    while (i < size) {
        if (is_blank(bytes[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < size && !is_blank(bytes[end]))
            ++end;
        const int colour = colour_number(bytes + i, end - i);
        if (colour < 0) {
            start_line_reason(reason, line_number);
            reason += quoted(line.subspan(i, end - i));
            reason += " is not a colour number 0..15";
            return false;
        }
        if (count < 16)
            path[static_cast<std::size_t>(count)] = static_cast<std::uint8_t>(colour);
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
    // Line ends and comments are found as in a string, whose search is the C library's.
    const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
    while (start < text.size()) {
        ++line_number;
        const std::size_t end = std::min(chars.find('\n', start), text.size());
        const std::size_t comment = std::min(chars.substr(start, end - start).find('#'), end - start);
        auto line = text.subspan(start, comment);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line = line.first(line.size() - 1);

        // The reason's beginnings are made only for a line that is refused: made for every
        // line, they would cost more than reading it.
        const auto start_whose = [&] {
            start_line_reason(reason, line_number);
            reason += "the path of colour ";
            reason += std::to_string(colour);
        };
        colour_path path{};
        int count = 0;
        if (!read_line(line, line_number, path, count, reason))
            return false;
        if (count == 0)
            continue;
        if (colour == 16) {
            start_line_reason(reason, line_number);
            reason += "a 17th path, but a table holds 16, one per colour 0..15";
            return false;
        }
        if (count != 16) {
            start_whose();
            reason += " has ";
            reason += count > 16 ? "more than 16" : std::to_string(count);
            reason += count == 1 ? " colour number" : " colour numbers";
            reason += ", not 16";
            return false;
        }
        if (path[0] != 0) {
            start_whose();
            reason += " starts with ";
            reason += std::to_string(path[0]);
            reason += ", not with black (0)";
            return false;
        }
        if (path[15] != colour) {
            start_whose();
            reason += " ends with ";
            reason += std::to_string(path[15]);
            reason += ", not with its own colour (";
            reason += std::to_string(colour);
            reason += ")";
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
