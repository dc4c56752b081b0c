#include "draw/second_help_page.h"

#include "base/events.h"
#include "base/video.h"
#include "draw/font.h"
#include "draw/main_screen.h"

#include <string>

void draw_second_help_page()
{
    // The first page's ground, panel, logo and picture, with this page's texts.
    SDL_SetRenderDrawColor(renderer, 128, 128, 255, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
    const SDL_Rect panel{1, 220, 680, 280};
    SDL_RenderFillRect(renderer, &panel);
    for (std::size_t i = 0; i < more_help_keys.size(); ++i) {
        const std::string row =
            std::string(more_help_keys[i].key) + " - " + std::string(more_help_keys[i].description);
        draw_text(220, 26 + 12 * static_cast<int>(i), row);
    }
    for (std::size_t i = 0; i < more_help_notes.size(); ++i)
        draw_text(more_help_notes_x, more_help_notes_y + 12 * static_cast<int>(i), more_help_notes[i]);
    const SDL_Rect logo{23, 412, 634, 78};
    SDL_RenderCopy(renderer, logo_texture, nullptr, &logo);
    const SDL_Rect picture{30, 98, 176, 164};
    SDL_RenderCopy(renderer, help_texture, nullptr, &picture);
}

void show_second_help()
{
    SDL_ShowCursor(0);
    draw_second_help_page();
    present_screen();
    wait_for_key();
    SDL_ShowCursor(1);
    redraw_screen();
}
