// The frame view: any frame of the fade, held still, for as long as one
// likes.  It stands where the preview plays (in the monitor at scale 1, over
// the picture area at scale 2) and shows the frame exactly as
// `dusklet-fade frame` writes it: the preview's model over the background's
// pixels (preview/fade_frame.h), or with the C64 colour preview on the
// core's C64 frame along the fade table in use (c64/fade/c64_fade.h); each
// frame is made whole and uploaded, so no frame depends on the one before.
// The status line names the frame, its direction and its number of 272.
//
// Keys while it shows: right / left one frame on or back, up / down sixteen,
// Home / End the first (0) and the last frame (272); space the fade-in and
// Return the fade-out of the same frame; c and l as in the editor (the C64
// colours, their next table), p the scale; k the cost page, from which a
// frame picked comes back here; the wheel steps one frame; holding the left
// button and moving the mouse across the window scrubs (the left edge of
// the picture area frame 0, its right edge 272).  Escape, v or closing the
// window goes back to editing.
#pragma once

#include "core/preview_rules.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

// The frame the view shows and its direction.
struct frame_view_place {
    preview_mode mode = fade_in;
    int frame = 0;  // 0..272
};

// What the frame view draws from: the background as the preview's model takes it (320x200
// ARGB8888, read back from background_texture once a session) and the texture frames go through.
struct frame_view_canvas {
    std::vector<std::uint32_t> picture;
    std::vector<std::uint32_t> frame;
    SDL_Texture* texture = nullptr;  // 320x200, streaming, opaque
};

// Makes the canvas for the current background; false (and nothing made) when its texture cannot be made.
bool make_frame_view_canvas(frame_view_canvas& canvas);
void free_frame_view_canvas(frame_view_canvas& canvas);

// Composes the ground the frames stand on: the main screen, and at scale 1 the monitor.
void draw_frame_view_ground();

// Draws the frame's pixels at the preview's place, its number in the preview field and its label
// on the status line, over the ground. Does not present.
void draw_frame_view_frame(frame_view_canvas& canvas, const frame_view_place& place);

// The frame for a mouse at screen x while scrubbing: the picture area's width spread over 0..272.
int frame_at_scrub_x(int x);

// Runs the frame view from place until the user goes back, then composes the main screen again.
void show_frame_view(frame_view_place place);

// Key v: the frame view of the fade-in's frame 0.
void open_frame_view();
