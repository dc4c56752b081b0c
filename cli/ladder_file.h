// The ladder file of the C64 colour fade (--ladder FILE): 16 bytes, the
// colours from black to white.  Shared by every command that takes --ladder,
// so that they all read it and word its errors alike.
#pragma once

#include "c64/fade/c64_fade.h"

#include <string>

// Reads a ladder file into ladder. On failure returns false with a message naming the file and
// the reason ("Cannot read ladder \"FILE\": ..."); ladder is then untouched.
[[nodiscard]] bool load_ladder_file(const std::string& path, colour_ladder& ladder, std::string& error);
