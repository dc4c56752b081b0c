#include "core/whole_number.h"

#include <charconv>

std::optional<int> parse_whole_number(std::string_view text, int min, int max)
{
    // from_chars takes a '-' but not a '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}
