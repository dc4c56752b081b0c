// Files dropped on the window.  SDL reports a drop as DROPBEGIN, one
// DROPFILE per file and DROPCOMPLETE; the files are collected and used when
// the drop is complete: the first picture becomes the background, as through
// the b dialog, the first fadedata file the grid, as through the o dialog
// (one undo step), the first fade table file the table of the C64
// colours, and the first .sid file the tune of the C64 program.  A drop with nothing usable shows an error box and changes
// nothing.
#pragma once

#include <SDL_events.h>

#include <string>
#include <vector>

// Takes one drop event (SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPTEXT or SDL_DROPCOMPLETE) and
// frees what SDL allocated for it.
void handle_drop_event(const SDL_Event& event);

// Uses the files of one drop, in the order they were dropped. Unless none of them is usable,
// the screen is redrawn afterwards (an error box of a failed load may have covered it).
void use_dropped_files(const std::vector<std::string>& files);
