// Text in the built-in 7x8 font, drawn into the current render target.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

inline constexpr int glyph_width = 7;
inline constexpr int glyph_height = 8;

// Copies glyph number glyph of font_texture to (x, y), blended; a number outside the font draws nothing.
void draw_glyph(int x, int y, int glyph);

// Draws text left to right from (x, y), in one draw call; a character without a glyph leaves a blank cell.
void draw_text(int x, int y, std::string_view text);

// Adds the glyph copies of a text at (x, y) to the lists, so that many texts can be drawn in one call.
void add_text_glyphs(int x, int y, std::string_view text, std::vector<SDL_Rect>& sources,
                     std::vector<SDL_Rect>& targets);
