#include "draw/main_screen.h"

#include "editor/editor_state.h"
#include "editor/video.h"
#include "draw/cell_markers.h"
#include "draw/font.h"
#include "draw/screen_layout.h"
#include "draw/text_format.h"

#include <string>

namespace {

void set_grey() { SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255); }

void draw_field(const SDL_Rect& erase_box, const SDL_Point& position, const std::string& text)
{
    set_grey();
    SDL_RenderFillRect(renderer, &erase_box);
    draw_text(position.x, position.y, text);
}

}  // namespace

void draw_value_field()
{
    draw_field(value_field_erase, value_field_position, value_field_text(editor_state.current_value));
}

void draw_preview_field(std::int16_t frame)
{
    draw_field(preview_field_erase, preview_field_position, preview_field_text(frame));
}

void draw_speed_field(std::int16_t delay)
{
    draw_field(speed_field_erase, speed_field_position, speed_field_text(delay));
}

void draw_scale_field(std::int16_t scale)
{
    draw_field(scale_field_erase, scale_field_position, scale_field_text(scale));
}

void redraw_screen()
{
    compose_screen();
    present_screen();
}

void compose_screen()
{
    set_grey();
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, editor_state.grid_visible ? grid_texture : background_texture, nullptr, &picture_area);
    SDL_RenderCopy(renderer, logo_texture, nullptr, &logo_rect);
    draw_text(title_position.x, title_position.y, "Dusklet v1.0");
    draw_text(key_hint_position.x, key_hint_position.y, "F1=help");
    draw_value_field();
    draw_preview_field(0);
    draw_speed_field(editor_state.preview_delay);
    draw_scale_field(editor_state.preview_scale);
    if (editor_state.c64_colours) {
        draw_text(c64_indicator_position.x, c64_indicator_position.y, c64_indicator_text);
        const std::string name = fitted_text(c64_fade_table_name(), c64_table_name_room);
        if (!name.empty())
            draw_text(c64_table_name_x(name.size()), c64_indicator_position.y, name);
    }
    if (editor_state.values_visible)
        draw_all_cell_markers();
}

void present_screen()
{
    // At the window's size: 1:1 as the window opens, else scaled and centred on black.
    present_screen_texture();
}
