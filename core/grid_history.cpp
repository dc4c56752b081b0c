#include "core/grid_history.h"

#include <algorithm>

bool record_step(grid_history& history, const fade_grid& before, const fade_grid& after)
{
    std::size_t changed = 0;
    for (int cell = 0; cell < fade_cell_count; ++cell)
        changed += before[cell] != after[cell];
    if (changed == 0)
        return false;

    // A new action makes the undone steps unreachable.
    history.changes.resize(history.done_changes);
    history.step_sizes.resize(history.done_steps);

    for (int cell = 0; cell < fade_cell_count; ++cell)
        if (before[cell] != after[cell])
            history.changes.push_back({static_cast<std::uint16_t>(cell), before[cell], after[cell]});
    history.step_sizes.push_back(static_cast<std::uint16_t>(changed));
    history.done_steps = history.step_sizes.size();
    history.done_changes = history.changes.size();

    while (history.step_sizes.size() > std::max<std::size_t>(history.step_limit, 1)) {
        const std::size_t oldest = history.step_sizes.front();
        history.changes.erase(history.changes.begin(), history.changes.begin() + static_cast<std::ptrdiff_t>(oldest));
        history.step_sizes.pop_front();
        --history.done_steps;
        history.done_changes -= oldest;
    }
    return true;
}

std::vector<int> undo_step(grid_history& history, fade_grid& grid)
{
    std::vector<int> cells;
    if (history.done_steps == 0)
        return cells;
    const std::size_t size = history.step_sizes[history.done_steps - 1];
    const std::size_t first = history.done_changes - size;
    for (std::size_t i = first; i < history.done_changes; ++i) {
        const cell_change& change = history.changes[i];
        grid[change.cell] = change.before;
        cells.push_back(change.cell);
    }
    --history.done_steps;
    history.done_changes = first;
    return cells;
}

std::vector<int> redo_step(grid_history& history, fade_grid& grid)
{
    std::vector<int> cells;
    if (history.done_steps == history.step_sizes.size())
        return cells;
    const std::size_t size = history.step_sizes[history.done_steps];
    for (std::size_t i = history.done_changes; i < history.done_changes + size; ++i) {
        const cell_change& change = history.changes[i];
        grid[change.cell] = change.after;
        cells.push_back(change.cell);
    }
    ++history.done_steps;
    history.done_changes += size;
    return cells;
}

std::size_t undo_steps_left(const grid_history& history) { return history.done_steps; }

std::size_t redo_steps_left(const grid_history& history) { return history.step_sizes.size() - history.done_steps; }
