#include "tests/support/c64_files.h"

#include <algorithm>
#include <random>

std::vector<std::uint8_t> art_studio_file_bytes(const c64_picture& picture, std::uint16_t load_address)
{
    std::vector<std::uint8_t> bytes(9002);
    bytes[0] = static_cast<std::uint8_t>(load_address & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(load_address >> 8);
    std::copy(picture.bitmap.begin(), picture.bitmap.end(), bytes.begin() + 2);
    std::copy(picture.screen.begin(), picture.screen.end(), bytes.begin() + 8002);
    return bytes;
}

std::vector<std::uint8_t> koala_file_bytes(const c64_picture& picture, std::uint16_t load_address,
                                           bool with_background)
{
    std::vector<std::uint8_t> bytes = art_studio_file_bytes(picture, load_address);
    bytes.insert(bytes.end(), picture.colram.begin(), picture.colram.end());
    if (with_background)
        bytes.push_back(picture.background);
    return bytes;
}

c64_picture random_picture(unsigned variant)
{
    std::mt19937 random(variant);
    auto next = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    c64_picture picture;
    for (auto& b : picture.bitmap)
        b = next();
    for (auto& b : picture.screen)
        b = next();
    for (auto& b : picture.colram)
        b = next();
    picture.background = next();
    return picture;
}
