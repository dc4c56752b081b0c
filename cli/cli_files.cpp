#include "cli/cli_files.h"

#include "base/file_io.h"
#include "cli/sdl_module.h"
#include "core/c64_formats.h"

#include <cstdio>

namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// Any other picture goes through SDL2_image, in a module loaded only now (see sdl_module.h).
bool load_other_picture(const std::string& path, std::vector<std::uint32_t>& pixels, std::string& reason)
{
    const sdl_functions* sdl = load_sdl_module(reason);
    return sdl != nullptr && sdl->read_picture(path, pixels, reason);
}

}  // namespace

bool load_grid_file(const std::string& path, fade_grid& grid, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!read_file_start(path, fade_cell_count, bytes, reason) || !parse_fadedata(bytes, grid, reason)) {
        error = "Cannot read fadedata " + quoted(path) + ": " + reason;
        return false;
    }
    return true;
}

bool load_picture_file(const std::string& path, loaded_picture& picture, std::string& error)
{
    picture.kind = picture_kind_for(path);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    switch (picture.kind) {
    case picture_kind::koala:
        if (!read_file_start(path, koala_read_size, bytes, reason) || !parse_koala(bytes, picture.c64, reason))
            break;
        picture.pixels.assign(c64_pixel_count, 0);
        decode_koala(picture.c64, std::span<std::uint32_t, c64_pixel_count>(picture.pixels));
        return true;
    case picture_kind::art_studio:
        if (!read_file_start(path, art_studio_min_size, bytes, reason) ||
            !parse_art_studio(bytes, picture.c64, reason))
            break;
        picture.pixels.assign(c64_pixel_count, 0);
        decode_art_studio(picture.c64, std::span<std::uint32_t, c64_pixel_count>(picture.pixels));
        return true;
    case picture_kind::other:
        if (load_other_picture(path, picture.pixels, reason))
            return true;
        break;
    }
    error = "Cannot read picture " + quoted(path) + ": " + reason;
    return false;
}

bool write_output(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0)
            return true;
        error = "Cannot write to standard output";
        return false;
    }
    std::string reason;
    if (!replace_file_contents(path, bytes, reason)) {
        error = "Cannot write " + quoted(path) + ": " + reason;
        return false;
    }
    return true;
}

bool write_output(const std::string& path, std::string_view text, std::string& error)
{
    return write_output(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}
