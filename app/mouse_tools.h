// The mouse beyond plain painting: a paint or erase stroke that fills in the
// cells between two motion events far apart, and the two drag tools of the
// left button, Shift for a ramp of values along a line and Ctrl for a
// rectangle of the current value.  While a tool is dragged the cells it will
// change show as outlined markers; the release writes them as one undo step,
// Escape (or any key but the value keys) takes the preview away unwritten.
#pragma once

#include "core/grid_tools.h"

#include <SDL_keyboard.h>

// The paint and erase step of one cell, as the held buttons say: the marker with the current
// value, or the plain picture and 0; both, painting first, when both buttons are held.
void paint_and_erase_cell(grid_cell cell);

// Paints or erases, as the held buttons say, every cell on the line between two cells the
// mouse passed in a stroke, the two ends left out (the main loop paints the cell under the mouse).
void paint_stroke_between(grid_cell from, grid_cell to);

// A left press at cell with these modifiers: starts the ramp (Shift) or the rectangle (Ctrl)
// and shows its preview; false, with nothing started, for a plain press.
bool start_tool_drag(SDL_Keymod modifiers, grid_cell at);

bool tool_drag_active();

// Shows the preview again for the cell now under the mouse and the current value; with
// force also when neither changed (the screen may have been composed anew).
void update_tool_drag(grid_cell to, bool force);

// The left button came up: the tool writes its cells as one undo step.
void finish_tool_drag(grid_cell to);

// Ends the drag without writing anything and takes its preview away.
void cancel_tool_drag();
