#include "picture/c64_loaders.h"

#include "base/console.h"
#include "base/file_io.h"
#include "editor/video.h"
#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_paint_files.h"

#include <SDL.h>

#include <vector>

namespace {

// Reads the start of the file once and parses it with parse (bytes, picture, reason, progress),
// writing the progress line as it goes; kind as in the error messages.
template <typename parser>
bool read_c64_file(std::string_view kind, std::string_view loading_text, std::size_t read_size, parser parse,
                   c64_picture& picture, const std::string& file_name, std::string& error_message)
{
    const std::string quoted = "\"" + file_name + "\"";
    // The missing-file message carries SDL's last error as it stands now.
    const std::string open_error =
        "ERROR: Cannot open " + std::string(kind) + " image " + quoted + ". (" + SDL_GetError() + ")";
    if (!file_exists(file_name)) {
        error_message = open_error;
        return false;
    }
    console_piece(std::string(loading_text) + " " + quoted + "... ");
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (read_file_start(file_name, read_size, bytes, reason) && parse(bytes, picture, reason, console_piece)) {
        console_line("done.");
        return true;
    }
    console_line("");
    error_message = "ERROR: Cannot read " + std::string(kind) + " image " + quoted + ". (" + reason + ")";
    return false;
}

}  // namespace

bool read_koala_file(c64_picture& picture, const std::string& file_name, std::string& error_message)
{
    return read_c64_file("koala", "Loading koala file", koala_read_size, parse_koala, picture, file_name,
                         error_message);
}

bool read_art_studio_file(c64_picture& picture, const std::string& file_name, std::string& error_message)
{
    return read_c64_file("art_studio", "Loading art studio file", art_studio_min_size, parse_art_studio, picture,
                         file_name, error_message);
}

bool read_paint_file(const paint_layout& layout, c64_picture& picture, const std::string& file_name,
                     std::string& error_message)
{
    const auto parse = [&layout](std::span<const std::uint8_t> bytes, c64_picture& read, std::string& reason,
                                 progress_sink progress) {
        std::uint8_t border = 0;
        return parse_paint_file(layout, bytes, read, border, reason, progress);
    };
    return read_c64_file(layout.program, "Loading " + std::string(layout.program) + " file", paint_read_size,
                         parse, picture, file_name, error_message);
}

void draw_picture_pixels(std::span<const std::uint32_t, c64_pixel_count> pixels)
{
    // Uploading replaces every pixel exactly as opaque points would; flushing first keeps any
    // queued drawing into the target (its clear) ahead of the upload.
    SDL_RenderFlush(renderer);
    SDL_UpdateTexture(SDL_GetRenderTarget(renderer), nullptr, pixels.data(), c64_width * 4);
}

void draw_koala(const c64_picture& picture)
{
    std::vector<std::uint32_t> pixels(c64_pixel_count);
    decode_koala(picture, std::span<std::uint32_t, c64_pixel_count>(pixels));
    draw_picture_pixels(std::span<const std::uint32_t, c64_pixel_count>(pixels));
}

void draw_art_studio(const c64_picture& picture)
{
    std::vector<std::uint32_t> pixels(c64_pixel_count);
    decode_art_studio(picture, std::span<std::uint32_t, c64_pixel_count>(pixels));
    draw_picture_pixels(std::span<const std::uint32_t, c64_pixel_count>(pixels));
}
