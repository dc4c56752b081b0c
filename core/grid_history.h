// The undo history of a fade grid.  A step is one whole action; it keeps
// only the cells the action changed, each as (index, old value, new value),
// so that a one-cell stroke costs a few bytes and a whole new grid 4000.
// All steps' changes sit in one deque, oldest step first, with the size of
// each step beside them; the first done_steps steps are applied to the grid,
// the ones after them can be redone.  Past the step limit the oldest step is
// forgotten.
#pragma once

#include "core/fade_grid.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct cell_change {
    std::uint16_t cell;  // index into the grid, 0..999
    std::uint8_t before;
    std::uint8_t after;
};

inline constexpr std::size_t default_history_steps = 1000;

struct grid_history {
    std::deque<cell_change> changes;        // the changes of every step, oldest step first
    std::deque<std::uint16_t> step_sizes;   // how many changes each step holds (1..1000)
    std::size_t done_steps = 0;             // steps applied to the grid; the rest can be redone
    std::size_t done_changes = 0;           // the changes those steps hold
    std::size_t step_limit = default_history_steps;
};

// Records the change from before to after as one step, dropping every step that could be
// redone. False, and nothing recorded, when the two grids are equal.
bool record_step(grid_history& history, const fade_grid& before, const fade_grid& after);

// Takes the last applied step back out of grid; the cells it changed, or none when there is
// nothing to undo.
std::vector<int> undo_step(grid_history& history, fade_grid& grid);

// Applies the first step that was undone to grid again; the cells it changed, or none when
// there is nothing to redo.
std::vector<int> redo_step(grid_history& history, fade_grid& grid);

// How many steps can be undone, and how many redone.
std::size_t undo_steps_left(const grid_history& history);
std::size_t redo_steps_left(const grid_history& history);
