#include "draw/help_screen.h"

#include "editor/events.h"
#include "editor/video.h"
#include "draw/font.h"
#include "draw/main_screen.h"

#include <string>

void draw_help_style_page(std::span<const help_key_type> keys, std::span<const std::string_view> notes, int notes_x,
                          int notes_y)
{
    // Cleared with alpha 0: the window shows the colour, the alpha does not matter there.
    SDL_SetRenderDrawColor(renderer, 128, 128, 255, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
    const SDL_Rect panel{1, 220, 680, 280};
    SDL_RenderFillRect(renderer, &panel);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string row = std::string(keys[i].key) + " - " + std::string(keys[i].description);
        draw_text(220, 26 + 12 * static_cast<int>(i), row);
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
        draw_text(notes_x, notes_y + 12 * static_cast<int>(i), notes[i]);
    const SDL_Rect logo{23, 412, 634, 78};
    SDL_RenderCopy(renderer, logo_texture, nullptr, &logo);
    const SDL_Rect picture{30, 98, 176, 164};
    SDL_RenderCopy(renderer, help_texture, nullptr, &picture);
}

void show_help_style_page(void (*draw_page)())
{
    SDL_ShowCursor(0);
    draw_page();
    present_screen();
    wait_for_key();
    SDL_ShowCursor(1);
    redraw_screen();
}

void draw_help_page() { draw_help_style_page(help_keys, help_picture_types, 25, 360); }

void show_help() { show_help_style_page(draw_help_page); }
