// The arithmetic of the fade preview, kept apart from its drawing.
#pragma once

#include <cstdint>

inline constexpr int preview_frame_count = 272;
inline constexpr int fade_length = 16;

enum preview_mode : std::int16_t { fade_in = 0, fade_out = 1 };

// True when a cell with fade value v is drawn in this frame: v <= frame <= v + 15.
constexpr bool in_fade_window(int value, int frame) { return value <= frame && frame <= value + fade_length - 1; }

// Alpha of the black laid over a cell at step 0..15 of its fade:
// fade-in 240 down to 0, fade-out 15 up to 255; 0 for an unknown mode.
constexpr int overlay_alpha(int mode, int step)
{
    if (mode == fade_in)
        return 240 - 16 * step;
    if (mode == fade_out)
        return 15 + 16 * step;
    return 0;
}

struct preview_layout {
    int origin_x;  // picture origin in units of the render scale
    int origin_y;
    bool reflection;  // draw the monitor's glass highlight over the picture
    bool monitor;     // draw the monitor frame first
    bool valid;       // false for a scale other than 1 or 2
};

// Layout of the preview at scale 1 (in the monitor) or 2 (over the picture area).
constexpr preview_layout preview_layout_for(int scale)
{
    if (scale == 1)
        return {179, 156, true, true, true};
    if (scale == 2)
        return {20 / 2, 80 / 2, false, false, true};
    return {0, 0, true, false, false};
}
