#include "cli/cli_files.h"

#include "base/file_io.h"
#include "cli/sdl_module.h"
#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_image.h"
#include "c64/picture/c64_paint_files.h"
#include "core/printable_text.h"

#include <cstdio>

namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

std::string cannot_read_picture(const std::string& path, const std::string& reason)
{
    return "Cannot read picture " + quoted(path) + ": " + reason;
}

// Any other picture goes through SDL2_image, in a module loaded only now (see sdl_module.h).
bool read_other_picture(const std::string& path, std::vector<std::uint32_t>* shown, sdl_image* own,
                        std::string& reason)
{
    const sdl_functions* sdl = load_sdl_module(reason);
    return sdl != nullptr && sdl->read_picture(path, shown, own, reason);
}

// What a file's name makes it: a Koala or Art Studio file (their extensions exactly, as the
// editor takes them), a paint program's file (layout set; its extension in any case, as files
// copied off C64 disks often have upper-case names), or neither (kind other).
struct c64_file_name {
    picture_kind kind = picture_kind::other;
    const paint_layout* layout = nullptr;
};

c64_file_name c64_file_named(const std::string& path)
{
    if (const picture_kind kind = picture_kind_for(path); kind != picture_kind::other)
        return {kind, nullptr};
    if (const paint_layout* layout = paint_layout_for(path))
        return {layout->multicolour ? picture_kind::koala : picture_kind::art_studio, layout};
    return {};
}

bool is_c64_file(const std::string& path) { return c64_file_named(path).kind != picture_kind::other; }

// A Koala, Art Studio or paint program's file by its name; false with the message when it cannot
// be read.
bool read_named_c64_file(const std::string& path, c64_picture_file& picture, std::string& error)
{
    const c64_file_name named = c64_file_named(path);
    picture.kind = named.kind;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    bool parsed = false;
    if (named.layout != nullptr) {
        parsed = read_file_start(path, paint_read_size, bytes, reason) &&
                 parse_paint_file(*named.layout, bytes, picture.picture, picture.border, reason);
    } else if (picture.kind == picture_kind::koala) {
        parsed = read_file_start(path, koala_read_size, bytes, reason) && parse_koala(bytes, picture.picture, reason);
        picture.border = 0;
    } else {
        parsed = read_file_start(path, art_studio_border_offset + 1, bytes, reason) &&
                 parse_art_studio(bytes, picture.picture, reason);
        picture.border = bytes.size() > art_studio_border_offset ? bytes[art_studio_border_offset] & 15 : 0;
    }
    if (!parsed)
        error = cannot_read_picture(path, reason);
    return parsed;
}

constexpr std::string_view palette_hint = "the palette it was drawn in with --palette FILE (a VICE .vpl or GIMP .gpl file)";

// An image that obeys the C64's rules, as read; false with the reason when it does not, which
// for colours that no published palette holds says how to give the palette. A picture read
// in the palette that fits best though none holds its colours gets a warning line on
// standard error, naming path.
bool convert_image(const std::string& path, const sdl_image& image, image_conversion& converted, std::string& reason,
                   const published_palette* palette)
{
    image_fault fault = image_fault::none;
    if (image_to_c64({image.width, image.height, image.pixels}, converted, reason, palette, &fault,
                     unknown_palettes::read_when_clear)) {
        if (!converted.warning.empty())
            std::fprintf(stderr, "WARNING: %s: %s; if that is not its palette, give %s\n",
                         printable_text(quoted(path)).c_str(), converted.warning.c_str(),
                         std::string(palette_hint).c_str());
        return true;
    }
    if (fault == image_fault::colour && palette == nullptr)
        reason += "; give " + std::string(palette_hint);
    return false;
}

bool c64_from_image(const std::string& path, const sdl_image& image, c64_picture_file& picture, std::string& reason,
                    const published_palette* palette)
{
    image_conversion converted;
    if (!convert_image(path, image, converted, reason, palette))
        return false;
    picture.kind = converted.kind;
    picture.picture = converted.picture;
    picture.border = converted.border;
    return true;
}

std::string no_c64_picture(std::string_view need, const std::string& path, const std::string& reason)
{
    return std::string(need) +
           " a Koala (.koa) or Advanced Art Studio (.art) file or an image that obeys the C64's rules; " +
           quoted(path) + " is not one: " + reason;
}

std::vector<std::uint32_t> decoded_pixels(const c64_picture_file& picture)
{
    std::vector<std::uint32_t> pixels(c64_pixel_count);
    const std::span<std::uint32_t, c64_pixel_count> out(pixels.data(), c64_pixel_count);
    if (picture.kind == picture_kind::koala)
        decode_koala(picture.picture, out);
    else
        decode_art_studio(picture.picture, out);
    return pixels;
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
    picture.kind = c64_file_named(path).kind;
    if (picture.kind != picture_kind::other) {
        c64_picture_file c64;
        if (!read_named_c64_file(path, c64, error))
            return false;
        picture.c64 = c64.picture;
        picture.pixels = decoded_pixels(c64);
        return true;
    }
    std::string reason;
    if (!read_other_picture(path, &picture.pixels, nullptr, reason)) {
        error = cannot_read_picture(path, reason);
        return false;
    }
    return true;
}

bool load_c64_picture_file(const std::string& path, c64_picture_file& picture, std::string_view need,
                           std::string& error, const published_palette* palette)
{
    if (is_c64_file(path))
        return read_named_c64_file(path, picture, error);
    if (!file_exists(path)) {
        error = cannot_read_picture(path, "there is no such file");
        return false;
    }
    sdl_image image;
    std::string reason;
    if (!read_other_picture(path, nullptr, &image, reason))
        reason = "SDL2_image cannot read it (" + reason + ")";
    else if (c64_from_image(path, image, picture, reason, palette))
        return true;
    error = no_c64_picture(need, path, reason);
    return false;
}

bool load_c64_image_facts(const std::string& path, image_conversion& facts, std::string& error,
                          const published_palette* palette)
{
    const std::string_view need = "info-picture reads";
    std::string reason;
    sdl_image image;
    const c64_file_name named = c64_file_named(path);
    if (named.layout != nullptr)
        reason = "it is " + program_with_article(*named.layout) + " file, whose colours are numbers already";
    else if (named.kind != picture_kind::other)
        reason = "it is a Koala or Art Studio file, whose colours are numbers already";
    else if (!file_exists(path))
        reason = "there is no such file";
    else if (!read_other_picture(path, nullptr, &image, reason))
        reason = "SDL2_image cannot read it (" + reason + ")";
    else if (convert_image(path, image, facts, reason, palette))
        return true;
    error = std::string(need) + " an image that obeys the C64's rules; " + quoted(path) + " is not one: " + reason;
    return false;
}

bool load_cell_pixels(const std::string& path, std::vector<std::uint32_t>& pixels, std::string& error,
                      const published_palette* palette)
{
    c64_picture_file c64;
    if (is_c64_file(path)) {
        if (!read_named_c64_file(path, c64, error))
            return false;
        pixels = decoded_pixels(c64);
        return true;
    }
    // One read gives both: the picture as the editor shows it, and its own pixels.
    sdl_image image;
    std::string reason;
    if (!read_other_picture(path, &pixels, &image, reason)) {
        error = cannot_read_picture(path, reason);
        return false;
    }
    if (c64_from_image(path, image, c64, reason, palette))
        pixels = decoded_pixels(c64);
    return true;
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
