// A scratch folder for the running test, removed when the test program ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The running test's own empty folder (made on first use).
std::string scratch_dir();

// Writes bytes to a file in the scratch folder and returns its path.
std::string write_scratch_file(const std::string& name, const std::vector<std::uint8_t>& bytes);

// The whole content of a file; empty when it cannot be read.
std::vector<std::uint8_t> read_whole_file(const std::string& path);
