// Small file-system helpers shared by the picture readers and the fadedata
// file: an existence test, reading the start of a file, and replacing a
// file's content so that a failed write never damages the old file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// True when name names something that exists and is not a directory.
bool file_exists(const std::string& name);

// Reads at most max_bytes from the start of the file into bytes (fewer when the file is shorter).
// Returns false with a plain reason when the file cannot be opened or read.
bool read_file_start(const std::string& name, std::size_t max_bytes, std::vector<std::uint8_t>& bytes,
                     std::string& reason);

// Makes bytes the whole content of the file name: writes a new file in the same folder, flushes it
// to disk and renames it over name, keeping the permission bits of a file that was there.
// Returns false with a plain reason on failure; the old file is then untouched.
bool replace_file_contents(const std::string& name, std::span<const std::uint8_t> bytes, std::string& reason);
