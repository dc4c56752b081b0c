#include "draw/frames_help_page.h"

#include "draw/second_help_page.h"

void draw_frames_help_page()
{
    draw_help_style_page(frames_help_keys, frames_help_notes, more_help_notes_x, more_help_notes_y);
}

void show_frames_help() { show_help_style_page(draw_frames_help_page); }
