// Animated GIF of a sequence of frames, written to memory over giflib.
//
// Two passes over the frames, each painted by the caller.  The first finds
// what every frame changes against the one before (the bounding rectangle;
// a frame that changes nothing is merged into the one before, which then
// shows longer) and counts the colours that appear.  Up to 256 colours make
// the palette exactly; more are cut down to 255 by median cut (see
// median_cut.h), one palette for all frames.  A palette entry left over is
// the transparent one: inside a frame's rectangle a pixel that did not change
// is stored transparent, so that it shows the frame before and the LZW codes
// compress such runs well.  The second pass writes the first frame whole and
// every later one as its rectangle over the last (disposal "leave in place"),
// and the animation loops forever (the NETSCAPE2.0 extension).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Paints frame index (0-based) as width x height pixels, row by row, 0x..RRGGBB (the top byte is
// ignored); the same frame each time it is asked for.
using frame_painter = std::function<void(int index, std::span<std::uint32_t> pixels)>;

struct gif_animation {
    int width = 0;        // of the painted frames, 1..4096
    int height = 0;
    int scale = 1;        // each painted pixel becomes a scale x scale block of the GIF (1..8)
    int frame_count = 0;  // frames 0..frame_count - 1: each painted in order, then each stored one again
    int frame_delay = 4;  // hundredths of a second each frame shows (1..65535 in all for merged frames)
    frame_painter paint;
};

struct gif_summary {
    int palette_colours = 0;  // colours in the palette, the transparent entry not counted
    bool exact = true;        // every colour of the frames is in the palette
    int stored_frames = 0;    // frames written after merging unchanged ones
};

// The GIF frame delay, in hundredths of a second, for a delay in milliseconds: the nearest
// multiple of 10 ms, at least 10 ms.
constexpr int gif_delay_for(int milliseconds) { return milliseconds < 15 ? 1 : (milliseconds + 5) / 10; }

// Encodes the animation into gif. On failure (bad sizes, a delay past GIF's limit, giflib's
// error) returns false with the reason, leaving gif empty.
[[nodiscard]] bool encode_gif(const gif_animation& animation, std::vector<std::uint8_t>& gif, std::string& error,
                              gif_summary* summary = nullptr);
