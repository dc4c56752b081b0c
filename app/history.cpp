#include "app/history.h"

#include "editor/fadedata.h"
#include "core/grid_history.h"
#include "draw/cell_refresh.h"
#include "draw/main_screen.h"

namespace {

grid_history history;
fade_grid open_step_start{};
bool step_open = false;

void close_open_step()
{
    if (step_open)
        record_step(history, open_step_start, fadedata);
    step_open = false;
}

bool show_cells(const std::vector<int>& cells)
{
    if (cells.empty())
        return false;
    redraw_cells(cells);
    present_screen();
    return true;
}

}  // namespace

void history_record(const fade_grid& before)
{
    if (step_open) {
        // The stroke so far is its own step; what it paints after this action is the next one.
        record_step(history, open_step_start, before);
        open_step_start = fadedata;
    }
    record_step(history, before, fadedata);
}

void history_open_step()
{
    if (step_open)
        return;
    open_step_start = fadedata;
    step_open = true;
}

void history_close_step() { close_open_step(); }

bool history_undo()
{
    close_open_step();
    return show_cells(undo_step(history, fadedata));
}

bool history_redo()
{
    close_open_step();
    return show_cells(redo_step(history, fadedata));
}
