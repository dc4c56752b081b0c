// The C64 colour preview: the preview plays the fade as a C64 shows it
// (c64/fade/c64_fade.h, along one of the fade tables, the ladder by default)
// instead of blending each cell with black.  The c key switches between the
// two, and the l key, while the C64 colours are on, to the next table: the
// built-in ones, then the one of the last dropped table file; C64 colours
// need a C64 picture as the background (a Koala or Art Studio file, or an
// image that obeys the C64's rules), whose colour numbers
// picture/c64_background.h keeps.
//
// A C64 frame is not an overlay on the frame before: every frame is the
// whole picture in C64 colours, made by the core and uploaded into a
// streaming texture of the picture's size, then copied without blending to
// the preview's place (in the monitor at scale 1, over the picture area at
// scale 2).  So the screen holds exactly the core's frames, the same as
// `dusklet-fade render --c64`, and no colour but the 16 of the palette.
#pragma once

#include "c64/colour/fade_tables.h"

#include <SDL.h>

#include <cstdint>
#include <string>

// Key c: switches the preview between blending and C64 colours and composes the main screen.
// With a background that is no C64 picture, reports that in an error box and changes nothing.
void toggle_c64_preview();

// Key l: while the preview plays in C64 colours, takes the next fade table (after the last the
// first again) and composes the main screen, which names it; otherwise does nothing.
void next_c64_fade_table();

// A dropped table file: its paths become the given table, in place of an earlier one, and the
// table the C64 colours follow, whether they are on or not. Composes nothing.
void take_given_fade_table(const std::string& file_name, const colour_paths& paths);

// The texture a preview run draws its C64 frames through (320x200, streaming, opaque), or null
// while the preview blends. When it cannot be made, says so in an error box and gives null.
// The caller destroys it at the end of the run.
SDL_Texture* create_c64_frame_texture();

// Draws the picture area of frame (0..272; 0 is the start) of the mode's C64 colour fade of the
// background and the grid, at the preview's place for scale, through texture.
void draw_c64_preview_frame(SDL_Texture* texture, std::int16_t mode, int frame, int scale);
