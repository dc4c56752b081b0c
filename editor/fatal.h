// Errors the user must see: an error box over the desktop and the same text
// as one console line.  A fatal error then ends the process with status 1.
#pragma once

#include <string>

// Shows message in an error box and on the console, then ends the process with exit status 1.
[[noreturn]] void fatal_error(const std::string& message);

// Writes message as a console line only and ends the process with exit status 1 (SDL itself is unusable).
[[noreturn]] void fatal_error_without_box(const std::string& message);

// Shows message in an error box and on the console; the program goes on.
void report_error(const std::string& message);
