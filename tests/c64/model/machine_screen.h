// What the model's VIC-II shows, in the record that tests/c64/vic_view
// decodes: its registers as last written, CIA 2's port A (the bank), colour
// memory and the 16 KiB bank, read as the chip reads them.
#pragma once

#include "c64/fade/c64_fade.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/vic_view.h"

#include <map>
#include <string>

// The VIC-II's view of the machine now (carry is left at -1).
vic_record machine_vic_record(const c64_machine& m);

// The 320x200 colour numbers the VIC-II shows now; false with vic_colours' reason for a state
// it does not decode.
[[nodiscard]] bool machine_screen_colours(const c64_machine& m, std::span<std::uint8_t, c64_pixel_count> colours,
                                          std::string& reason);

// The screen the machine shows now against the core's frame of picture (by kind), grid and
// settings: "" when they agree, else the first pixel that differs or why there is no screen.
std::string machine_screen_difference(const c64_machine& m, picture_kind kind, const c64_picture& picture,
                                      const fade_grid& grid, const c64_fade_settings& settings, int frame);

// The labels of a VICE monitor label file ("al C:080d .start" lines) by name.
std::map<std::string, std::uint16_t> read_vice_label_file(const std::string& path);
