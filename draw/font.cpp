#include "draw/font.h"

#include "editor/video.h"
#include "draw/batched_copy.h"
#include "draw/text_format.h"

#include <vector>

void draw_glyph(int x, int y, int glyph)
{
    if (glyph < 0 || glyph >= static_cast<int>(font_charset.size()))
        return;
    const SDL_Rect source{glyph_width * glyph, 0, glyph_width, glyph_height};
    const SDL_Rect target{x, y, glyph_width, glyph_height};
    SDL_RenderCopy(renderer, font_texture, &source, &target);
}

void add_text_glyphs(int x, int y, std::string_view text, std::vector<SDL_Rect>& sources,
                     std::vector<SDL_Rect>& targets)
{
    int pen = x;
    for (const char character : text) {
        const int glyph = glyph_number(character);
        if (glyph >= 0) {
            sources.push_back({glyph_width * glyph, 0, glyph_width, glyph_height});
            targets.push_back({pen, y, glyph_width, glyph_height});
        }
        pen += glyph_width;
    }
}

void draw_text(int x, int y, std::string_view text)
{
    std::vector<SDL_Rect> sources;
    std::vector<SDL_Rect> targets;
    add_text_glyphs(x, y, text, sources, targets);
    copy_rects(font_texture, sources, targets);
}
