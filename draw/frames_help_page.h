// The third help page, shown by F3: the keys of the frame view (key v) and
// the cost page (key k), in the first page's style, until a key or a mouse
// button is pressed.  The first two pages stay exactly as they are.
#pragma once

#include "draw/help_screen.h"

#include <array>
#include <string_view>

inline constexpr std::array<help_key_type, 15> frames_help_keys{{
    {"F3", "frame view and cost page (this page)"},
    {"v", "frame view: any frame of the fade, held still"},
    {"right / left", "frame view: next / previous frame"},
    {"up / down", "frame view: 16 frames on / back"},
    {"home / end", "frame view: frame 0 / frame 272"},
    {"left drag", "frame view: scrub across the window"},
    {"mouse wheel", "frame view: next / previous frame"},
    {"space / enter", "frame view: fade-in / fade-out"},
    {"c / l / p", "frame view: C64 colours / fade table / scale"},
    {"ESC / v", "frame view: back to editing"},
    {"k", "cost page: cycles a frame on PAL and NTSC"},
    {"left click", "cost page: view that frame"},
    {"space / enter", "cost page: fade-in / fade-out"},
    {"ESC / k", "cost page: back"},
    {"k in the frame view", "cost page of its direction"},
}};

inline constexpr std::array<std::string_view, 5> frames_help_notes{
    "The frame view shows each frame as dusklet-fade frame writes it (with --c64 when the C64",
    "colours are on). The cost page draws the cells fading and the cycles each step of the C64",
    "program needs on PAL and NTSC against its budget at the preview delay (the white line):",
    "yellow steps slow the fade down, by a video frame for each mark below them. It needs a",
    "C64 picture (Koala or Art Studio) as the background.",
};

// Draws the third help page without presenting it.
void draw_frames_help_page();

// Shows the third help page with the mouse cursor hidden until a key or button is pressed,
// then composes the main screen again.
void show_frames_help();
