// Build tool: reads the PNG sources of the built-in pictures, checks each
// against its size and pixel format, and writes them as C++ byte arrays.
//
//   embed_artwork OUTPUT.cpp ASSET_DIR     writes the generated source
//   embed_artwork --check NAME FILE.png    only checks one picture
//
// A picture that does not fit makes the tool fail with a message naming it,
// so a wrong edit stops the build instead of reaching the program.
#include "artwork.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct rgba {
    std::uint8_t r, g, b, a;
};

// Loads a PNG as RGBA bytes; returns nothing and explains why on failure.
std::optional<std::vector<rgba>> load_rgba(const std::string& path, int& width, int& height, std::string& why)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        why = std::string("cannot read it: ") + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        why = std::string("cannot convert it: ") + SDL_GetError();
        return std::nullopt;
    }
    width = converted->w;
    height = converted->h;
    std::vector<rgba> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch;
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    SDL_FreeSurface(converted);
    return pixels;
}

// Checks one picture and converts it to its stored bytes; on failure returns nothing and sets why.
std::optional<std::vector<std::uint8_t>> convert(const artwork_spec& art, const std::string& path, std::string& why)
{
    int width = 0;
    int height = 0;
    auto pixels = load_rgba(path, width, height, why);
    if (!pixels)
        return std::nullopt;
    if (width != art.width || height != art.height) {
        std::ostringstream out;
        out << "it is " << width << "x" << height << " pixels, " << art.name << " must be " << art.width << "x"
            << art.height;
        why = out.str();
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < width * height; ++i) {
        const rgba p = (*pixels)[static_cast<size_t>(i)];
        const int x = i % width;
        const int y = i / width;
        auto refuse = [&](const char* what) {
            std::ostringstream out;
            out << "pixel (" << x << ", " << y << ") " << what;
            why = out.str();
        };
        if (art.format == artwork_format::rgba32) {
            if (p.a > 127) {
                refuse("has alpha above 127; this picture must stay at most half opaque");
                return std::nullopt;
            }
            bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
            continue;
        }
        if (p.a != 0 && p.a != 255) {
            refuse("is partly transparent; 16-bit pictures have one-bit alpha (0 or 255)");
            return std::nullopt;
        }
        if (art.name == "FONT" && p.a == 255 && (p.r != 255 || p.g != 255 || p.b != 255)) {
            refuse("is neither opaque white nor fully transparent");
            return std::nullopt;
        }
        std::uint16_t word = 0;
        if (p.a == 255)
            word = static_cast<std::uint16_t>(0x8000 | (p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

int fail(const artwork_spec& art, const std::string& path, const std::string& why)
{
    std::fprintf(stderr, "embed_artwork: %s (%s) is refused: %s\n", std::string(art.name).c_str(), path.c_str(),
                 why.c_str());
    return 1;
}

const artwork_spec* find_spec(const std::string& name)
{
    for (const auto& art : artwork_specs)
        if (art.name == name)
            return &art;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--check") {
        const artwork_spec* art = find_spec(argv[2]);
        if (art == nullptr) {
            std::fprintf(stderr, "embed_artwork: no picture named %s\n", argv[2]);
            return 2;
        }
        std::string why;
        if (!convert(*art, argv[3], why))
            return fail(*art, argv[3], why);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: embed_artwork OUTPUT.cpp ASSET_DIR | --check NAME FILE.png\n");
        return 2;
    }
    const std::string output = argv[1];
    const std::string asset_dir = argv[2];

    std::ostringstream source;
    source << "// Generated by embed_artwork from the PNG files in assets/. Do not edit.\n"
           << "#include \"artwork.h\"\n\nnamespace {\n";
    for (const auto& art : artwork_specs) {
        const std::string path = asset_dir + "/" + std::string(art.file);
        std::string why;
        auto bytes = convert(art, path, why);
        if (!bytes)
            return fail(art, path, why);
        source << "alignas(4) const std::uint8_t " << art.file.substr(0, art.file.find('.')) << "_pixels["
               << bytes->size() << "] = {";
        for (size_t i = 0; i < bytes->size(); ++i)
            source << ((i % 32) == 0 ? "\n" : "") << static_cast<int>((*bytes)[i]) << ',';
        source << "\n};\n";
    }
    source << "}  // namespace\n\nconst std::array<const std::uint8_t*, 6> artwork_pixels{";
    for (const auto& art : artwork_specs)
        source << art.file.substr(0, art.file.find('.')) << "_pixels, ";
    source << "};\n";

    std::ofstream out(output, std::ios::binary);
    out << source.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "embed_artwork: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
