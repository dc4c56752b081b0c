#include "c64/picture/c64_formats.h"

#include <algorithm>

namespace {

void report(progress_sink progress, std::string_view piece)
{
    if (progress != nullptr)
        progress(piece);
}

std::string short_file_reason(std::size_t size, std::string_view article_and_kind, std::size_t min_size)
{
    return "it holds " + std::to_string(size) + " bytes, " + std::string(article_and_kind) + " image needs at least " +
           std::to_string(min_size);
}

// The part common to both formats after the size check: load address, bitmap and screen.
void parse_bitmap_and_screen(std::span<const std::uint8_t> bytes, c64_picture& picture, progress_sink progress)
{
    report(progress, "Skipping 2 bytes load address... ");
    report(progress, "bitmap (8000 bytes), ");
    std::copy_n(bytes.begin() + 2, 8000, picture.bitmap.begin());
    report(progress, "screen (1000 bytes), ");
    std::copy_n(bytes.begin() + 8002, 1000, picture.screen.begin());
}

}  // namespace

bool parse_koala(std::span<const std::uint8_t> bytes, c64_picture& picture, std::string& reason,
                 progress_sink progress)
{
    if (bytes.size() < koala_min_size) {
        reason = short_file_reason(bytes.size(), "a koala", koala_min_size);
        return false;
    }
    parse_bitmap_and_screen(bytes, picture, progress);
    report(progress, "colram (1000 bytes), ");
    std::copy_n(bytes.begin() + 9002, 1000, picture.colram.begin());
    report(progress, "background (1 byte) ");
    if (bytes.size() == koala_min_size) {
        report(progress, "None found: Setting background to 0 (black). ");
        picture.background = 0;
    } else {
        picture.background = bytes[koala_min_size];
    }
    return true;
}

bool parse_art_studio(std::span<const std::uint8_t> bytes, c64_picture& picture, std::string& reason,
                      progress_sink progress)
{
    if (bytes.size() < art_studio_min_size) {
        reason = short_file_reason(bytes.size(), "an art_studio", art_studio_min_size);
        return false;
    }
    parse_bitmap_and_screen(bytes, picture, progress);
    return true;
}

namespace {

std::vector<std::uint8_t> file_start(std::size_t size, std::uint16_t load_address, const c64_picture& picture)
{
    std::vector<std::uint8_t> bytes(size, 0);
    bytes[0] = static_cast<std::uint8_t>(load_address & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(load_address >> 8);
    std::copy(picture.bitmap.begin(), picture.bitmap.end(), bytes.begin() + 2);
    std::copy(picture.screen.begin(), picture.screen.end(), bytes.begin() + 8002);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> encode_koala_file(const c64_picture& picture)
{
    std::vector<std::uint8_t> bytes = file_start(koala_file_size, koala_load_address, picture);
    std::copy(picture.colram.begin(), picture.colram.end(), bytes.begin() + 9002);
    bytes[koala_min_size] = static_cast<std::uint8_t>(picture.background & 15);
    return bytes;
}

std::vector<std::uint8_t> encode_art_studio_file(const c64_picture& picture, std::uint8_t border)
{
    std::vector<std::uint8_t> bytes = file_start(art_studio_file_size, art_studio_load_address, picture);
    bytes[art_studio_border_offset] = static_cast<std::uint8_t>(border & 15);
    return bytes;
}
