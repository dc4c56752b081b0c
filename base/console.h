// The console beside the window: banner, usage, progress and error lines.
// Everything is flushed at once, so a progress piece shows before the work
// it announces, also when standard output is a pipe.
#pragma once

#include <string_view>

// Writes one piece of a progress line, without a line end.
void console_piece(std::string_view text);

// Writes text and ends the line.
void console_line(std::string_view text);
