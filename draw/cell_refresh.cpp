#include "draw/cell_refresh.h"

#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "draw/batched_copy.h"
#include "draw/cell_markers.h"
#include "draw/screen_layout.h"

#include <vector>

namespace {

// From this many cells on, one copy of the whole picture is cheaper than a copy per cell.
constexpr std::size_t whole_picture_from = 600;

// The cell's 16x16 area of the screen, and where that area comes from in the picture texture
// redraw_screen copies: grid_texture one to one, or background_texture doubled.
SDL_Rect cell_area(int column, int row)
{
    return {picture_area.x + cell_size_on_screen * column, picture_area.y + cell_size_on_screen * row,
            cell_size_on_screen, cell_size_on_screen};
}

SDL_Rect cell_source(int column, int row)
{
    if (editor_state.grid_visible)
        return {cell_size_on_screen * column, cell_size_on_screen * row, cell_size_on_screen, cell_size_on_screen};
    return {8 * column, 8 * row, 8, 8};
}

SDL_Texture* picture_texture() { return editor_state.grid_visible ? grid_texture : background_texture; }

}  // namespace

void redraw_cells(std::span<const int> cells)
{
    if (cells.empty())
        return;
    if (cells.size() >= whole_picture_from) {
        SDL_RenderCopy(renderer, picture_texture(), nullptr, &picture_area);
        if (editor_state.values_visible)
            draw_all_cell_markers();
        return;
    }
    std::vector<SDL_Rect> sources;
    std::vector<SDL_Rect> targets;
    std::vector<marked_cell> markers;
    for (const int cell : cells) {
        const int column = cell % fade_columns;
        const int row = cell / fade_columns;
        sources.push_back(cell_source(column, row));
        targets.push_back(cell_area(column, row));
        const std::uint8_t value = fadedata[static_cast<std::size_t>(cell)];
        if (editor_state.values_visible && value != 0)
            markers.push_back({cell_size_on_screen * column, cell_size_on_screen * row, value});
    }
    copy_rects(picture_texture(), sources, targets);
    draw_cell_markers(markers);
}

void draw_tool_preview(std::span<const cell_value> cells)
{
    std::vector<marked_cell> markers;
    std::vector<SDL_Rect> outlines;
    for (const cell_value& c : cells) {
        const int x = cell_size_on_screen * (c.cell % fade_columns);
        const int y = cell_size_on_screen * (c.cell / fade_columns);
        markers.push_back({x, y, c.value});
        // The marker box, where the marker's own darkening shows the outline best.
        outlines.push_back({picture_area.x + x + 1, picture_area.y + y + 1, 15, 15});
    }
    draw_cell_markers(markers);
    SDL_SetRenderDrawColor(renderer, tool_outline_colour.r, tool_outline_colour.g, tool_outline_colour.b,
                           tool_outline_colour.a);
    SDL_RenderDrawRects(renderer, outlines.data(), static_cast<int>(outlines.size()));
}
