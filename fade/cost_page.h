// The cost page: what the fade costs the C64 program of `dusklet-fade prg`,
// frame by frame, drawn in the help page's style.  Three strips over the 272
// frames, two pixels a frame: the cells in their fade window; the cycles a
// step needs on PAL, and on NTSC (the show program's step and the worst play
// call of the dropped tune, editor/given_tune.h, in each of its video frames)
// against the step's budget at the preview's delay (the white line).  A step
// over its budget is drawn in yellow with a mark below it for every video
// frame by which the machine slows the fade there; the lines below name each
// machine's budget, the slowed frames and the slowest step.  The figures are
// the C64 library's (c64/program/fade_costs.h), worked out afresh whenever
// the picture, the grid, the direction, the delay, the fade table or the
// tune has changed since they were last worked out: the main loop works out
// the fade-in's and draws their page when the editor is idle after an edit
// (count_fade_costs_ahead), so that the page opened after a stroke or an
// edit key is only copied to the screen.
//
// A click on a strip opens the frame view at that frame; space and Return
// switch between the fade-in's and the fade-out's costs; Escape, k, another
// key or closing the window goes back.
#pragma once

#include "c64/program/fade_costs.h"
#include "fade/frame_view.h"

#include <optional>
#include <string>

// Where the strips lie: frame f (1..272) is the two pixel columns from cost_plot_x + 2 (f - 1).
inline constexpr int cost_plot_x = 80;
inline constexpr int cost_plot_width = 2 * 272;
inline constexpr SDL_Rect cost_cells_strip{cost_plot_x, 24, cost_plot_width, 50};
inline constexpr SDL_Rect cost_pal_strip{cost_plot_x, 96, cost_plot_width, 90};
inline constexpr SDL_Rect cost_ntsc_strip{cost_plot_x, 212, cost_plot_width, 90};
inline constexpr int cost_axis_y = cost_ntsc_strip.y + cost_ntsc_strip.h + 22;  // the frame numbers
inline constexpr int cost_lines_y = 348;  // the text lines below, one every 12 pixels

// The costs of the fade of the mode for the current picture, grid, fade table, delay and tune;
// false with the reason when they cannot be worked out (no C64 picture as the background).
// Kept until one of those changes.
bool current_fade_costs(preview_mode mode, const fade_costs*& costs, std::string& reason);

// Works out the fade-in's costs and draws their page ahead (into the page kept from then on) if
// what they depend on has changed since they were last worked out; the main loop calls it when
// the editor is idle after an edit. Only compares when nothing has changed.
void count_fade_costs_ahead();

// Frees the kept page (the next page is drawn in full); before the renderer goes.
void forget_cost_page();

// The frame under a click at screen (x, y) on the page, or nothing beside the strips.
std::optional<int> cost_frame_at(int x, int y);

// Draws the page for the mode without presenting it.
void draw_cost_page(preview_mode mode);

// Shows the page until the user goes back; the frame picked on it, if any, with its direction.
// Composes nothing afterwards.
std::optional<frame_view_place> show_cost_page(preview_mode mode);

// Key k: the cost page of the fade-in; a frame picked on it opens the frame view there.
void open_cost_page();
