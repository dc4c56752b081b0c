// Text in the built-in 7x8 font, drawn into the current render target.
#pragma once

#include <string_view>

inline constexpr int glyph_width = 7;
inline constexpr int glyph_height = 8;

// Copies glyph number glyph of font_texture to (x, y), blended; a number outside the font draws nothing.
void draw_glyph(int x, int y, int glyph);

// Draws text left to right from (x, y); a character without a glyph leaves a blank cell.
void draw_text(int x, int y, std::string_view text);
