#include "draw/cell_markers.h"

#include "editor/fadedata.h"
#include "editor/video.h"
#include "draw/batched_copy.h"
#include "draw/font.h"
#include "draw/screen_layout.h"
#include "draw/text_format.h"

#include <vector>

// A marker box takes the cell's 8x8 picture enlarged to 15x15 (which row and column the
// renderer's nearest-pixel scaling leaves out is its own business), darkened by black at alpha
// 128 when marked. All markers of a screen are drawn with three draw calls: the picture pieces,
// the darkening, and the value texts.

namespace {

struct marker_batch {
    std::vector<SDL_Rect> cells;  // in background_texture
    std::vector<SDL_Rect> boxes;  // in screen_texture
    std::vector<SDL_Rect> glyph_sources;
    std::vector<SDL_Rect> glyph_targets;
};

void add_marker(marker_batch& batch, int x, int y, const std::uint8_t* value)
{
    batch.cells.push_back({x / 2, y / 2, 8, 8});
    batch.boxes.push_back({picture_area.x + x + 1, picture_area.y + y + 1, 15, 15});
    if (value != nullptr)
        add_text_glyphs(picture_area.x + x + 2, picture_area.y + y + 4, byte_to_short_hex(*value),
                        batch.glyph_sources, batch.glyph_targets);
}

void draw_markers(const marker_batch& batch, bool darken)
{
    copy_rects(background_texture, batch.cells, batch.boxes);
    if (darken) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
        SDL_RenderFillRects(renderer, batch.boxes.data(), static_cast<int>(batch.boxes.size()));
    }
    copy_rects(font_texture, batch.glyph_sources, batch.glyph_targets);
}

}  // namespace

void draw_cell_marker(int x, int y, std::uint8_t value)
{
    marker_batch batch;
    add_marker(batch, x, y, &value);
    draw_markers(batch, true);
}

void erase_cell_marker(int x, int y)
{
    marker_batch batch;
    add_marker(batch, x, y, nullptr);
    draw_markers(batch, false);
}

void draw_cell_markers(std::span<const marked_cell> cells)
{
    marker_batch batch;
    for (const marked_cell& cell : cells)
        add_marker(batch, cell.x, cell.y, &cell.value);
    draw_markers(batch, true);
}

void draw_all_cell_markers()
{
    marker_batch batch;
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            const std::uint8_t value = fadedata[fade_cell_index(column, row)];
            if (value != 0)
                add_marker(batch, cell_size_on_screen * column, cell_size_on_screen * row, &value);
        }
    draw_markers(batch, true);
}
