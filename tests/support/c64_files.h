// Building C64 picture files and pictures for tests.
#pragma once

#include "core/c64_picture.h"

#include <cstdint>
#include <vector>

// The bytes of a Koala file holding picture, with the given load address; without the
// background byte when with_background is false.
std::vector<std::uint8_t> koala_file_bytes(const c64_picture& picture, std::uint16_t load_address = 0x6000,
                                           bool with_background = true);

// The bytes of an Advanced Art Studio file holding picture's bitmap and screen.
std::vector<std::uint8_t> art_studio_file_bytes(const c64_picture& picture, std::uint16_t load_address = 0x2000);

// A picture filled with pseudo-random bytes; each variant gives other bytes.
c64_picture random_picture(unsigned variant);
