#include "editor/events.h"

#include "editor/video.h"

#include <SDL.h>

void discard_event(SDL_Event& event)
{
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT)
        SDL_free(event.drop.file);
}

bool wait_for_key()
{
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_KEYDOWN)
            return event.key.keysym.sym != SDLK_ESCAPE;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            return true;
        if (window_size_changed(event))  // what waits keeps showing, at the window's new size
            present_screen_texture();
        discard_event(event);
    }
    return true;
}

void drain_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        discard_event(event);
}
