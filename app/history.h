// The undo history of the grid.  One step is one whole action (a stroke, a
// Delete, a loaded or dropped grid, a generator, a transform, a mouse tool);
// a step keeps only the cells the action changed.
#pragma once

#include "core/fade_grid.h"

// Records the action that changed the grid from before to what fadedata holds now as one step,
// dropping any redo steps. An action that changed nothing records nothing.
void history_record(const fade_grid& before);
