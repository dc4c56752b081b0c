#include "c64/c64_memory_map.h"

#include <algorithm>

namespace {

constexpr int first_listed = 0x0200;  // the zero page and the stack are never free
constexpr int address_space = 0x10000;

std::string hex_digits(int value)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4)
        text += digits[(value >> shift) & 15];
    return text;
}

std::string line(int start, int end, const std::string& what)
{
    return hex_address(start) + "-" + hex_address(end - 1) + "  " + what + "\n";
}

}  // namespace

std::string hex_address(int address)
{
    std::string text(1, '$');
    text += hex_digits(address);
    return text;
}

std::string hex_number(unsigned value, int digits)
{
    std::string text(1, '$');
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += "0123456789abcdef"[(value >> shift) & 15];
    return text;
}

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

std::string with_commas(long value)
{
    const std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}
