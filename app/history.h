// The undo history of the grid.  One step is one whole action (a stroke, a
// Delete, a loaded or dropped grid, a generator, a transform, a mouse tool);
// a step keeps only the cells the action changed.  A stroke is an open step:
// it begins at the button press and is recorded at the release, and an
// action that comes in between records the stroke so far first.
#pragma once

#include "core/fade_grid.h"

// Records the action that changed the grid from before to what fadedata holds now as one step,
// dropping any redo steps. An action that changed nothing records nothing.
void history_record(const fade_grid& before);

// A paint or erase stroke begins: the grid as it is now is where its step starts. Nothing
// happens while a stroke is already open.
void history_open_step();

// The stroke has ended: it becomes one step.
void history_close_step();

// Ctrl+Z: takes the last step back (an open stroke is closed first), redraws the cells it
// changed and presents once. False when there was nothing to undo.
bool history_undo();

// Ctrl+Y: applies the last undone step again, redraws and presents once. False when there was
// nothing to redo.
bool history_redo();
