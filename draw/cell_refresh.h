// Redrawing part of the picture area after the grid changed: the cells are
// drawn exactly as redraw_screen would compose them (the plain picture, and
// the marker of a non-zero cell while the values are shown), so that an undo
// or a fill costs what it changed and not a whole composition.  Also the
// preview of the cells a mouse tool is about to change.
#pragma once

#include "core/grid_tools.h"

#include <SDL_pixels.h>

#include <span>

// Draws the listed cells (grid indexes) from fadedata as the composed screen shows them. Does
// not present.
void redraw_cells(std::span<const int> cells);

// Shows what a mouse tool will write: each cell as its future marker, outlined in yellow.
// Does not present; redraw_cells of the same cells takes it away again.
void draw_tool_preview(std::span<const cell_value> cells);

// The colour of the tool preview's outline.
inline constexpr SDL_Color tool_outline_colour{255, 255, 0, 255};
