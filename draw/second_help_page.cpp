#include "draw/second_help_page.h"

#include "draw/font.h"

#include <string>

void draw_second_help_page()
{
    draw_help_style_page(more_help_keys, more_help_notes, more_help_notes_x, more_help_notes_y);
    for (std::size_t i = 0; i < more_help_program_keys.size(); ++i) {
        const help_key_type& row = more_help_program_keys[i];
        draw_text(220, more_help_program_keys_y + 12 * static_cast<int>(i),
                  std::string(row.key) + " - " + std::string(row.description));
    }
}

void show_second_help() { show_help_style_page(draw_second_help_page); }
