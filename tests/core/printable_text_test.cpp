// Printed text: well-formed UTF-8 kept, everything else and control characters replaced.
#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <vector>

TEST(printable_text, keeps_utf8_and_replaces_what_is_none_and_control_characters)
{
    struct text_case {
        std::string given, printed;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<text_case> cases{
        {"plain ASCII, a tab\tand a line end\n", "plain ASCII, a tab\tand a line end\n"},
        {"Ableg\xC3\xB8yer \xE2\x82\xAC \xF0\x9F\x8E\xB5", "Ableg\xC3\xB8yer \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {"Ableg\xF8yer", "Ableg" + fffd + "yer"},                     // Latin-1, no UTF-8
        {"a\x1B[2J\x07\x7F", "a" + fffd + "[2J" + fffd + fffd},        // C0 controls and DEL
        {"\xC2\x85\xC2\x9F\xC2\xA0", fffd + fffd + "\xC2\xA0"},        // C1 controls, then NBSP
        {"\xC0\xAF\xE0\x80\xAF", fffd + fffd + fffd + fffd + fffd},    // overlong forms
        {"\xED\xA0\x80", fffd + fffd + fffd},                          // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},               // past U+10FFFF
        {"cut \xE2\x82", "cut " + fffd + fffd},                        // cut short
        {"\x80x", fffd + "x"},                                         // a lone continuation byte
    };
    for (const text_case& c : cases)
        EXPECT_EQ(printable_text(c.given), c.printed) << c.given;
}
