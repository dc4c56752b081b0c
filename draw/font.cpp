#include "draw/font.h"

#include "app/video.h"
#include "draw/text_format.h"

void draw_glyph(int x, int y, int glyph)
{
    if (glyph < 0 || glyph >= static_cast<int>(font_charset.size()))
        return;
    const SDL_Rect source{glyph_width * glyph, 0, glyph_width, glyph_height};
    const SDL_Rect target{x, y, glyph_width, glyph_height};
    SDL_RenderCopy(renderer, font_texture, &source, &target);
}

void draw_text(int x, int y, std::string_view text)
{
    int pen = x;
    for (const char character : text) {
        draw_glyph(pen, y, glyph_number(character));
        pen += glyph_width;
    }
}
