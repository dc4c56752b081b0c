// The fade preview: plays the grid's fade-in or fade-out over the picture,
// 272 frames, each presented and followed by a wait of preview_delay.  At
// scale 1 it plays inside the monitor frame with a glass reflection, at
// scale 2 over the picture area.  Escape, a click or closing the window
// stops it; another key pauses until the next key or click.  With the C64
// colour preview on (fade/c64_preview.h) each frame is the whole picture in
// C64 colours instead, without the glass reflection.
#pragma once

#include <SDL.h>

#include <cstdint>

// Draws one frame's cells: every cell inside its fade window, its picture under black of the
// step's alpha, at the preview's place for the scale (in the monitor at 1, the picture area at 2).
void draw_preview_cells(std::int16_t mode, int frame, int scale);

// Draws one frame's cells (or, given a C64 frame texture, the frame in C64 colours) and its number
// and presents it, with the glass reflection laid over it when a backup texture (140x86) is given
// to take it off again afterwards.
void show_preview_frame(std::int16_t mode, int frame, int scale, SDL_Texture* backup_texture,
                        SDL_Texture* c64_texture = nullptr);

// Plays the fade of the given mode (0 fade-in, 1 fade-out), then composes the main screen again.
void preview_fade(std::int16_t mode);
