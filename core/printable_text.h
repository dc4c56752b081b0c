// Text as the programs print it: UTF-8 that a terminal shows as it is.
// Messages quote what users and files give (file names, a palette file's
// token, a tune's texts), and any of these may hold bytes that are no UTF-8
// or control bytes that a terminal would act on; printed raw, they break a
// script that reads the output as UTF-8, or move the terminal's cursor.
#pragma once

#include <string>
#include <string_view>

// text with every byte that is no part of a well-formed UTF-8 character, and every control
// character but the line end and the tab (U+0000-U+001F, U+007F-U+009F), as U+FFFD, the
// replacement character; everything else as it is.
std::string printable_text(std::string_view text);
