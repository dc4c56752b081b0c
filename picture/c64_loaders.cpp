#include "picture/c64_loaders.h"

#include "app/console.h"
#include "app/file_io.h"
#include "app/video.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {

struct c64_format {
    const char* kind;          // as in the error messages
    const char* article;       // "a koala image", "an art_studio image"
    const char* loading_text;  // first piece of the progress line
    std::size_t min_size;
    std::size_t read_size;
};

constexpr c64_format koala_format{"koala", "a", "Loading koala file", koala_min_size, koala_read_size};
constexpr c64_format art_studio_format{"art_studio", "an", "Loading art studio file", art_studio_min_size,
                                       art_studio_min_size};

// The part common to both readers: the existence test, the first pieces of the line, and the
// bitmap and screen. On success the bytes read are left in bytes for the caller's own parts.
bool read_c64_start(const c64_format& format, c64_picture& picture, const std::string& file_name,
                    std::vector<std::uint8_t>& bytes, std::string& error_message)
{
    const std::string quoted = "\"" + file_name + "\"";
    // The missing-file message carries SDL's last error as it stands now.
    const std::string open_error =
        std::string("ERROR: Cannot open ") + format.kind + " image " + quoted + ". (" + SDL_GetError() + ")";
    if (!file_exists(file_name)) {
        error_message = open_error;
        return false;
    }
    console_piece(std::string(format.loading_text) + " " + quoted + "... ");
    std::string reason;
    if (read_file_start(file_name, format.read_size, bytes, reason) && bytes.size() < format.min_size)
        reason = "it holds " + std::to_string(bytes.size()) + " bytes, " + format.article + " " + format.kind + " image needs at least " +
                 std::to_string(format.min_size);
    if (!reason.empty()) {
        console_line("");
        error_message = std::string("ERROR: Cannot read ") + format.kind + " image " + quoted + ". (" + reason + ")";
        return false;
    }
    console_piece("Skipping 2 bytes load address... ");
    console_piece("bitmap (8000 bytes), ");
    std::copy_n(bytes.begin() + 2, 8000, picture.bitmap.begin());
    console_piece("screen (1000 bytes), ");
    std::copy_n(bytes.begin() + 8002, 1000, picture.screen.begin());
    return true;
}

}  // namespace

bool read_koala_file(c64_picture& picture, const std::string& file_name, std::string& error_message)
{
    std::vector<std::uint8_t> bytes;
    if (!read_c64_start(koala_format, picture, file_name, bytes, error_message))
        return false;
    console_piece("colram (1000 bytes), ");
    std::copy_n(bytes.begin() + 9002, 1000, picture.colram.begin());
    console_piece("background (1 byte) ");
    if (bytes.size() == koala_min_size) {
        console_piece("None found: Setting background to 0 (black). ");
        picture.background = 0;
    } else {
        picture.background = bytes[koala_min_size];
    }
    console_line("done.");
    return true;
}

bool read_art_studio_file(c64_picture& picture, const std::string& file_name, std::string& error_message)
{
    std::vector<std::uint8_t> bytes;
    if (!read_c64_start(art_studio_format, picture, file_name, bytes, error_message))
        return false;
    console_line("done.");
    return true;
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
