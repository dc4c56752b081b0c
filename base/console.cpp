#include "base/console.h"

#include "core/printable_text.h"

#include <cstdio>

// Every piece goes out as printable_text, so that a file name or a file's text that is no
// UTF-8, or holds control bytes, never reaches the terminal raw.
void console_piece(std::string_view text)
{
    const std::string printed = printable_text(text);
    std::fwrite(printed.data(), 1, printed.size(), stdout);
    std::fflush(stdout);
}

void console_line(std::string_view text)
{
    const std::string printed = printable_text(text);
    std::fwrite(printed.data(), 1, printed.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
