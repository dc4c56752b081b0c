#include "core/number_text.h"

std::string hex_digits(int address)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4)
        text += digits[(address >> shift) & 15];
    return text;
}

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
