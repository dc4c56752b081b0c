// Many copies from one texture in a single draw call.  Drawing cell by cell
// costs one draw call per copy, which software GL drivers pay dearly for.
#pragma once

#include <SDL.h>

#include <span>

// Copies each source rectangle of texture to its target rectangle (in units of the render scale),
// as SDL_RenderCopy would copy them one by one.
void copy_rects(SDL_Texture* texture, std::span<const SDL_Rect> sources, std::span<const SDL_Rect> targets);
