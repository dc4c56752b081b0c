#include "app/dialog_filter.h"

namespace {

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace

std::vector<filter_choice> parse_dialog_filter(std::string_view filter)
{
    const std::vector<std::string> fields = split(filter, '|');
    std::vector<filter_choice> choices;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
        choices.push_back({fields[i], split(fields[i + 1], ';')});
    return choices;
}
