// The fade preview as pixels, without a window: the 320x200 picture area
// exactly as the editor's preview shows it after a given frame.
//
// The editor draws each frame over the last one: a cell inside its fade
// window gets its piece of the picture copied over it (a plain copy that
// replaces every pixel) and black of its step's alpha blended on top; every
// other cell keeps what it shows.  Since a copy replaces what lies beneath,
// a cell's look depends only on its last step, so this model derives each
// cell straight from its value and the frame number: before its window the
// starting state (black for a fade-in, the picture for a fade-out), inside it
// the current step, past it the last step.
//
// The black overlay is computed as SDL's software renderer blends a filled
// rectangle: each of red, green and blue becomes c * (255 - a) / 255, rounded
// down.  The pixel alpha never changes red, green or blue, and the screen is
// shown without blending, so frames here are opaque.
#pragma once

#include "c64/picture/c64_picture.h"
#include "core/fade_grid.h"
#include "core/preview_rules.h"

#include <cstdint>
#include <span>

inline constexpr int last_preview_frame = preview_frame_count;  // frames run 1..272; 0 is the start

// Red, green and blue of an ARGB8888 pixel under black of alpha (0..255), opaque.
constexpr std::uint32_t under_black(std::uint32_t pixel, int alpha)
{
    const auto darken = [alpha](std::uint32_t channel) {
        return channel * static_cast<std::uint32_t>(255 - alpha) / 255u;
    };
    return 0xFF000000u | darken(pixel >> 16 & 0xFF) << 16 | darken(pixel >> 8 & 0xFF) << 8 | darken(pixel & 0xFF);
}

// The step (0..15) a cell with fade value v shows after frame (0..272); -1 while it still shows
// the starting state (before its window, and always in frame 0).
constexpr int shown_step(int value, int frame)
{
    if (frame < 1 || frame < value)
        return -1;
    return frame - value < fade_length ? frame - value : fade_length - 1;
}

// Draws the picture area after frame (0..272, clamped) of the mode's preview of grid over picture
// (320x200 ARGB8888, as the editor's background holds it) into out, opaque 0xFFRRGGBB.
void draw_fade_frame(std::span<const std::uint32_t, c64_pixel_count> picture, const fade_grid& grid,
                     preview_mode mode, int frame, std::span<std::uint32_t, c64_pixel_count> out);
