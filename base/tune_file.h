// Reading a PSID tune file (c64/tune/psid.h), shared by the tool's --sid and
// the tunes dropped on the editor's window.
#pragma once

#include "c64/tune/psid.h"

#include <string>

// A PSID file's size can be no more than its header and 64 KiB of data.
inline constexpr std::size_t max_psid_file_size = psid_v2_header_size + 2 + 0x10000;

// Reads the tune of the file path. False with a plain reason (without the file name) when the
// file cannot be read or is no PSID tune a program can play.
[[nodiscard]] bool read_tune_file(const std::string& path, psid_tune& tune, std::string& reason);
