#include "draw/cell_markers.h"

#include "app/video.h"
#include "draw/font.h"
#include "draw/screen_layout.h"
#include "draw/text_format.h"
#include "fade/fadedata.h"

namespace {

// Builds the cell's picture, doubled, in cell_texture (darkened when asked) and copies it to the marker box.
void copy_cell_to_marker_box(int x, int y, bool darken)
{
    const SDL_Rect source{x / 2, y / 2, 8, 8};
    SDL_SetRenderTarget(renderer, cell_texture);
    SDL_RenderSetScale(renderer, 2.0f, 2.0f);
    SDL_RenderCopy(renderer, background_texture, &source, nullptr);
    if (darken) {
        const SDL_Rect whole{0, 0, 8, 8};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
        SDL_RenderFillRect(renderer, &whole);
    }
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_SetRenderTarget(renderer, screen_texture);
    const SDL_Rect box{picture_area.x + x + 1, picture_area.y + y + 1, 15, 15};
    SDL_RenderCopy(renderer, cell_texture, nullptr, &box);
}

}  // namespace

void draw_cell_marker(int x, int y, std::uint8_t value)
{
    copy_cell_to_marker_box(x, y, true);
    draw_text(picture_area.x + x + 2, picture_area.y + y + 4, byte_to_short_hex(value));
}

void erase_cell_marker(int x, int y) { copy_cell_to_marker_box(x, y, false); }

void draw_all_cell_markers()
{
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            const std::uint8_t value = fadedata[fade_cell_index(column, row)];
            if (value != 0)
                draw_cell_marker(cell_size_on_screen * column, cell_size_on_screen * row, value);
        }
}
