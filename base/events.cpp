#include "base/events.h"

#include <SDL.h>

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
    }
    return true;
}

void drain_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}
