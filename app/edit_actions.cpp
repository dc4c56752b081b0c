#include "app/edit_actions.h"

#include "app/history.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "draw/cell_refresh.h"

#include <SDL.h>

#include <random>

namespace {

// The background picture as 320x200 ARGB8888 pixels; empty when it cannot be read back.
std::vector<std::uint32_t> background_pixels()
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture_pixel_count));
    SDL_SetRenderTarget(renderer, background_texture);
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                           picture_width * static_cast<int>(sizeof(std::uint32_t))) == 0;
    SDL_SetRenderTarget(renderer, screen_texture);
    if (!read)
        pixels.clear();
    return pixels;
}

std::uint32_t new_seed()
{
    static std::mt19937 seeds{std::random_device{}()};
    return static_cast<std::uint32_t>(seeds());
}

}  // namespace

bool mouse_cell(grid_cell& cell)
{
    // mouse_in_image tells where the last motion inside the window ended; a mouse that has left
    // the window since then is not over the picture either.
    if (!editor_state.mouse_in_image || SDL_GetMouseFocus() != main_window)
        return false;
    cell = {editor_state.cursor_cell_x, editor_state.cursor_cell_y};
    return true;
}

void change_grid_as_one_step(const fade_grid& new_grid)
{
    const fade_grid before = fadedata;
    fadedata = new_grid;
    history_record(before);
    std::vector<int> changed;
    for (int cell = 0; cell < fade_cell_count; ++cell)
        if (before[cell] != fadedata[cell])
            changed.push_back(cell);
    if (changed.empty())
        return;
    redraw_cells(changed);
    editor_state.screen_dirty = true;
}

void change_cells_as_one_step(const std::vector<cell_value>& cells)
{
    fade_grid changed = fadedata;
    apply_cells(changed, cells);
    change_grid_as_one_step(changed);
}

void fill_with_shape(fade_shape shape, bool reversed)
{
    shape_settings settings;
    settings.shape = shape;
    settings.last_frame = editor_state.current_value;
    settings.reverse = reversed;
    grid_cell centre{fade_columns / 2, fade_rows / 2};
    mouse_cell(centre);
    settings.centre_column = centre.column;
    settings.centre_row = centre.row;
    settings.seed = new_seed();
    std::vector<std::uint32_t> pixels;
    if (shape == fade_shape::brightness) {
        pixels = background_pixels();
        if (pixels.empty())
            return;  // without the picture the shape would be a wiped grid
        settings.picture_pixels = pixels;
    }
    change_grid_as_one_step(generate_shape(settings));
}

void transform_grid(grid_transform transform)
{
    if (transform.kind == transform_kind::stretch)
        transform.amount = editor_state.current_value;
    change_grid_as_one_step(apply_transform(fadedata, transform));
}

void flood_fill_under_mouse()
{
    grid_cell cell{};
    if (mouse_cell(cell))
        change_cells_as_one_step(flood_cells(fadedata, cell, editor_state.current_value));
}
