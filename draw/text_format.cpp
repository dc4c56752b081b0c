#include "draw/text_format.h"

int glyph_number(char character)
{
    const std::size_t at = font_charset.find(character);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string byte_to_hex(std::uint8_t value) { return {hex_digits[value / 16], hex_digits[value % 16]}; }

std::string byte_to_short_hex(std::uint8_t value)
{
    return value <= 15 ? std::string(1, hex_digits[value]) : byte_to_hex(value);
}

std::string value_field_text(std::uint8_t current_value) { return "value:$" + byte_to_hex(current_value); }

std::string preview_field_text(int frame)
{
    return "preview:$" + byte_to_hex(static_cast<std::uint8_t>(frame & 0xFF));
}

std::string speed_field_text(int delay) { return "speed:" + std::to_string(100 - delay); }

std::string scale_field_text(int scale) { return "scale:" + std::to_string(scale) + "x"; }
