// The editing keys' actions on the whole grid: a fill with a generator
// shape, a transform, a flood fill under the mouse.  Each is one undo step
// and redraws only the cells it changed.
#pragma once

#include "core/fade_grid.h"
#include "core/generators.h"
#include "core/grid_tools.h"
#include "core/transforms.h"

#include <vector>

// Makes new_grid the grid as one undo step and shows the cells that changed (presented by the
// main loop).
void change_grid_as_one_step(const fade_grid& new_grid);

// Writes the cells' values as one undo step and shows them.
void change_cells_as_one_step(const std::vector<cell_value>& cells);

// Fills the grid with a shape that ends at the current value, centred on the cell under the
// mouse (or the middle cell when the mouse is not over the picture); dissolve takes a new seed
// every time, brightness the current background picture.
void fill_with_shape(fade_shape shape, bool reversed);

// Transforms the grid; a stretch goes to the current value.
void transform_grid(grid_transform transform);

// Gives the region of equal value under the mouse the current value; nothing when the mouse is
// not over the picture.
void flood_fill_under_mouse();

// The cell under the mouse while the mouse is over the picture.
bool mouse_cell(grid_cell& cell);
