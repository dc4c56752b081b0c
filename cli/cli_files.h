// The files of dusklet-fade: the inputs read as the editor reads them (the
// same picture readers, the same fadedata rule) and outputs written
// atomically, so that a failed run never leaves a damaged file.
#pragma once

#include "core/c64_picture.h"
#include "core/fade_grid.h"
#include "core/picture_name.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct loaded_picture {
    picture_kind kind = picture_kind::other;
    c64_picture c64;                    // Koala and Art Studio only
    std::vector<std::uint32_t> pixels;  // 320x200 ARGB8888, as the editor's background holds it
};

// Reads a fadedata file. On failure returns false with a message naming the file and the reason.
[[nodiscard]] bool load_grid_file(const std::string& path, fade_grid& grid, std::string& error);

// Reads a picture: Koala and Art Studio by their extension, anything else through SDL2_image,
// stretched over a see-through light blue 320x200 ground as the editor does it.
[[nodiscard]] bool load_picture_file(const std::string& path, loaded_picture& picture, std::string& error);

// Makes bytes the whole content of path ("-" is standard output). On failure returns false with a
// message naming the file and the reason; a file that was there is then untouched.
[[nodiscard]] bool write_output(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
[[nodiscard]] bool write_output(const std::string& path, std::string_view text, std::string& error);
