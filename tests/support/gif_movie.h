// Reading an animated GIF back for tests: giflib decodes it, and every image
// is composited onto the canvas as a viewer shows it (its rectangle, its
// transparent colour, its disposal), giving the pictures a viewer shows in
// turn with how long each stays.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct gif_image_area {
    int x, y, width, height;
    bool operator==(const gif_image_area&) const = default;
};

struct gif_shown_frame {
    std::vector<std::uint32_t> pixels;  // the whole canvas, 0x00RRGGBB
    int delay = 0;                      // hundredths of a second
    gif_image_area area{};              // the rectangle the image stored
};

struct gif_movie {
    int width = 0;
    int height = 0;
    int loop_count = -1;       // from the NETSCAPE2.0 extension; -1 without one, 0 for forever
    int palette_colours = 0;   // entries of the global colour map
    std::vector<std::uint32_t> palette;  // those entries, 0x00RRGGBB
    std::vector<gif_shown_frame> frames;
};

// Decodes the GIF. On failure returns false with the reason.
bool decode_gif(std::span<const std::uint8_t> bytes, gif_movie& movie, std::string& error);
