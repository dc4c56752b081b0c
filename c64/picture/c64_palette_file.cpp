#include "c64/picture/c64_palette_file.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// A switch rather than a chain of comparisons: the fuzz build hooks each comparison, but a
// switch once.
bool is_space(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\v':
    case '\f':
        return true;
    default:
        return false;
    }
}

// The scanning below reads plain pointers: under the fuzz build's sanitizers the string view's
// accessors are calls, character by character.
std::string_view trimmed(std::string_view text)
{
    const char* const chars = text.data();
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_space(chars[first]))
        ++first;
    while (last > first && is_space(chars[last - 1]))
        --last;
    return {chars + first, last - first};
}

// The next word of text (up to white space), taken off text.
std::string_view next_word(std::string_view& text)
{
    text = trimmed(text);
    const char* const chars = text.data();
    const std::size_t size = text.size();
    std::size_t end = 0;
    while (end < size && !is_space(chars[end]))
        ++end;
    text = {chars + end, size - end};
    return {chars, end};
}

// A word as printed in a reason: quoted, and cut short when long.
std::string quoted(std::string_view word)
{
    std::string text = "\"";
    text.append(word.substr(0, 20));
    if (word.size() > 20)
        text += "...";
    text += '"';
    return text;
}

// The value of every character as a digit (0..9, a..f and A..F as 10..15), 99 for any other:
// one look-up, where six comparisons would each be a call under the fuzz build's hooks.
constexpr std::array<std::uint8_t, 256> digit_values = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(99);
    for (int c = '0'; c <= '9'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    return values;
}();

int digit_value(char c, int base)
{
    const int value = digit_values.data()[static_cast<unsigned char>(c)];
    return value < base ? value : -1;
}

// The value of a word of 1 to max_digits digits in base; -1 when it is not one.
int number_value(std::string_view word, int base, std::size_t max_digits)
{
    const std::size_t size = word.size();
    if (size == 0 || size > max_digits)
        return -1;
    const char* const chars = word.data();
    int value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int digit = digit_value(chars[i], base);
        if (digit < 0)
            return -1;
        value = value * base + digit;
    }
    return value;
}

struct text_line {
    int number;
    std::string_view text;  // without its line end
};

// The lines of a text one at a time, numbered from 1; a line end at the very end starts no
// further line. Read in place, so that a file's lines are never copied or gathered.
struct line_reader {
    std::string_view rest;
    int number = 0;  // of the last line read: after the last, the count of lines

    explicit line_reader(std::span<const std::uint8_t> bytes)
        : rest(reinterpret_cast<const char*>(bytes.data()), bytes.size())
    {
    }

    bool next(text_line& line)
    {
        if (rest.empty())
            return false;
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        line = {++number, rest.substr(0, end)};
        rest.remove_prefix(std::min(end + 1, rest.size()));
        return true;
    }
};

// Begins reason with "line N: "; the rest is appended in place, so that a reason reuses the
// room of the one before it.
void start_at_line(std::string& reason, int number)
{
    reason.assign("line ");
    reason += std::to_string(number);
    reason += ": ";
}

// A colour line's three channels; false with the reason (after "line N: ") when the words are
// not three numbers 0..255 (hex: one or two digits; decimal: up to three).
bool read_channels(std::string_view& rest, bool hex, int line, c64_colour& colour, std::string& reason)
{
    static constexpr const char* names[] = {"red", "green", "blue"};
    std::uint8_t channels[3]{};
    for (int i = 0; i < 3; ++i) {
        const std::string_view word = next_word(rest);
        if (word.empty()) {
            start_at_line(reason, line);
            reason += "the colour has no ";
            reason += names[i];
            reason += " value; a colour line is ";
            reason += hex ? "\"RR GG BB\" in hexadecimal" : "\"R G B\" in decimal";
            return false;
        }
        const int value = hex ? number_value(word, 16, 2) : number_value(word, 10, 3);
        if (value < 0 || value > 255) {
            start_at_line(reason, line);
            reason += quoted(word);
            reason += " is no ";
            reason += names[i];
            reason += " value (";
            reason += hex ? "00..FF in hexadecimal" : "0..255";
            reason += ")";
            return false;
        }
        channels[i] = static_cast<std::uint8_t>(value);
    }
    colour = {channels[0], channels[1], channels[2]};
    return true;
}

// "line N: a 17th colour, ...".
void too_many(std::string& reason, int line)
{
    start_at_line(reason, line);
    reason += "a 17th colour, but a C64 palette has 16";
}

// "line N: the file ends after ...", N the line after the last.
void ends_early(std::string& reason, int line, int count)
{
    start_at_line(reason, line);
    reason += "the file ends after ";
    reason += std::to_string(count);
    reason += count == 1 ? " colour" : " colours";
    reason += "; a C64 palette has 16";
}

bool parse_vpl(line_reader lines, palette_file_contents& read, std::string& reason)
{
    int count = 0;
    for (text_line line{}; lines.next(line);) {
        std::string_view rest = trimmed(line.text.substr(0, line.text.find('#')));
        if (rest.empty())
            continue;
        if (count == 16) {
            too_many(reason, line.number);
            return false;
        }
        c64_colour colour{};
        if (!read_channels(rest, true, line.number, colour, reason))
            return false;
        const std::string_view dither = next_word(rest);
        if (!dither.empty() && number_value(dither, 16, 2) < 0) {
            start_at_line(reason, line.number);
            reason += quoted(dither);
            reason += " is no dither value (hexadecimal)";
            return false;
        }
        if (const std::string_view more = next_word(rest); !more.empty()) {
            start_at_line(reason, line.number);
            reason += quoted(more);
            reason += " after the colour; a line is \"RR GG BB\" or \"RR GG BB D\" in hexadecimal";
            return false;
        }
        read.colours[static_cast<std::size_t>(count++)] = colour;
    }
    if (count < 16) {
        ends_early(reason, lines.number + 1, count);
        return false;
    }
    return true;
}

bool starts_with_key(std::string_view line, std::string_view key)
{
    return line.size() >= key.size() && line.substr(0, key.size()) == key;
}

bool parse_gpl(line_reader lines, palette_file_contents& read, std::string& reason)
{
    int count = 0;
    text_line line{};
    lines.next(line);  // "GIMP Palette"
    while (lines.next(line)) {
        std::string_view rest = trimmed(line.text);
        if (rest.empty() || rest.front() == '#')
            continue;
        if (count == 0 && starts_with_key(rest, "Name:")) {
            read.name = std::string(trimmed(rest.substr(5)));
            continue;
        }
        if (count == 0 && starts_with_key(rest, "Columns:"))
            continue;
        if (count == 16) {
            too_many(reason, line.number);
            return false;
        }
        c64_colour colour{};
        if (!read_channels(rest, false, line.number, colour, reason))
            return false;
        read.colours[static_cast<std::size_t>(count++)] = colour;  // the rest of the line is the colour's name
    }
    if (count < 16) {
        ends_early(reason, lines.number + 1, count);
        reason += ", in C64 order";
        return false;
    }
    return true;
}

}  // namespace

bool parse_palette_file(std::span<const std::uint8_t> text, palette_file_contents& palette, std::string& reason)
{
    const line_reader lines(text);
    line_reader first = lines;
    text_line line{};
    const bool gimp = first.next(line) && trimmed(line.text) == "GIMP Palette";
    palette_file_contents read;
    if (!(gimp ? parse_gpl(lines, read, reason) : parse_vpl(lines, read, reason)))
        return false;
    palette = read;
    return true;
}
