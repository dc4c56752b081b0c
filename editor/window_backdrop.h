// What an X11 window shows the moment it maps.  The server maps a window
// with whatever lay beneath it (black on a bare server) and keeps no pixels
// drawn into it before, so the program's first present always comes a
// moment too late.  A background picture is different: the server paints it
// as part of the mapping itself.  So the first screen becomes the window's
// background just before the window is shown, and is taken off again after
// the first present, so that a resized window is never tiled with it.  Other
// video drivers show a window only with its first frame and need none of it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

// True when the window's system maps windows before their first frame (X11) and a backdrop can help.
bool window_takes_backdrop(SDL_Window* window);

// Makes pixels (width x height, ARGB8888 as 32-bit values, row by row) the background the window
// shows where nothing is drawn yet; they may be changed on the way. Does nothing where the
// window cannot take it; true when it did.
bool set_window_backdrop(SDL_Window* window, std::span<std::uint32_t> pixels, int width, int height);

// Takes the background off again: parts of the window that come into view keep what they show
// until they are drawn.
void clear_window_backdrop(SDL_Window* window);
