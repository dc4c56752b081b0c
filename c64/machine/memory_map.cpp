#include "c64/machine/memory_map.h"

#include <algorithm>

namespace {

constexpr int first_listed = 0x0200;  // the zero page and the stack are never free
constexpr int address_space = 0x10000;

std::string line(int start, int end, const std::string& what)
{
    return hex_address(start) + "-" + hex_address(end - 1) + "  " + what + "\n";
}

}  // namespace

std::string memory_map_text(std::vector<memory_range> ranges)
{
    std::ranges::sort(ranges, [](const memory_range& a, const memory_range& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    std::string text;
    int covered = first_listed;
    for (const memory_range& range : ranges) {
        if (range.start > covered)
            text += line(covered, range.start, "free");
        text += line(range.start, range.end, range.what);
        covered = std::max(covered, range.end);
    }
    if (covered < address_space)
        text += line(covered, address_space, "free");
    return text;
}

std::string vice_labels_text(std::vector<memory_label> labels)
{
    std::ranges::sort(labels, [](const memory_label& a, const memory_label& b) {
        return a.address != b.address ? a.address < b.address : a.name < b.name;
    });
    std::string text;
    for (const memory_label& label : labels)
        text += "al C:" + hex_digits(label.address) + " ." + label.name + "\n";
    return text;
}
