#include "app/mouse_tools.h"

#include "app/edit_actions.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "draw/cell_markers.h"
#include "draw/cell_refresh.h"
#include "draw/screen_layout.h"

#include <vector>

namespace {

enum class tool_kind { ramp, rectangle };

struct tool_drag {
    bool active = false;
    tool_kind kind = tool_kind::ramp;
    grid_cell from{};
    grid_cell shown_to{};
    std::uint8_t shown_value = 0;
    std::vector<int> shown_cells;  // what the preview covers on the screen now
};

tool_drag drag;

std::vector<cell_value> planned_cells(grid_cell to)
{
    if (drag.kind == tool_kind::ramp)
        return ramp_cells(drag.from, to, editor_state.current_value);
    return rectangle_cells(drag.from, to, editor_state.current_value);
}

void take_preview_away()
{
    redraw_cells(drag.shown_cells);
    drag.shown_cells.clear();
    editor_state.screen_dirty = true;
}

void show_preview(grid_cell to)
{
    take_preview_away();
    const std::vector<cell_value> planned = planned_cells(to);
    draw_tool_preview(planned);
    for (const cell_value& c : planned)
        drag.shown_cells.push_back(c.cell);
    drag.shown_to = to;
    drag.shown_value = editor_state.current_value;
}

}  // namespace

void paint_and_erase_cell(grid_cell cell)
{
    const int x = cell_size_on_screen * cell.column;
    const int y = cell_size_on_screen * cell.row;
    const int index = fade_cell_index(cell.column, cell.row);
    if (editor_state.painting) {
        draw_cell_marker(x, y, editor_state.current_value);
        fadedata[index] = editor_state.current_value;
        editor_state.screen_dirty = true;
    }
    if (editor_state.erasing) {
        erase_cell_marker(x, y);
        fadedata[index] = 0;
        editor_state.screen_dirty = true;
    }
}

void paint_stroke_between(grid_cell from, grid_cell to)
{
    const std::vector<grid_cell> line = line_cells(from, to);
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
        paint_and_erase_cell(line[i]);
}

bool start_tool_drag(SDL_Keymod modifiers, grid_cell at)
{
    if ((modifiers & KMOD_SHIFT) != 0)
        drag.kind = tool_kind::ramp;
    else if ((modifiers & KMOD_CTRL) != 0)
        drag.kind = tool_kind::rectangle;
    else
        return false;
    drag.active = true;
    drag.from = at;
    show_preview(at);
    return true;
}

bool tool_drag_active() { return drag.active; }

void update_tool_drag(grid_cell to, bool force)
{
    if (drag.active && (force || !(to == drag.shown_to) || drag.shown_value != editor_state.current_value))
        show_preview(to);
}

void finish_tool_drag(grid_cell to)
{
    if (!drag.active)
        return;
    take_preview_away();
    drag.active = false;
    change_cells_as_one_step(planned_cells(to));
}

void cancel_tool_drag()
{
    if (!drag.active)
        return;
    take_preview_away();
    drag.active = false;
}
