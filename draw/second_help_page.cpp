#include "draw/second_help_page.h"

void draw_second_help_page()
{
    draw_help_style_page(more_help_keys, more_help_notes, more_help_notes_x, more_help_notes_y);
}

void show_second_help() { show_help_style_page(draw_second_help_page); }
