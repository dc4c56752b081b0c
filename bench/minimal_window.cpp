// The floor for start-up and memory: initialise SDL's video, create a 680x500
// window with an accelerated renderer that has render targets, clear, present
// once and quit.  With --hold-ms N it stays N milliseconds after the present,
// so that its memory can be read from /proc.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const int hold_ms = argc == 3 && std::strcmp(argv[1], "--hold-ms") == 0 ? std::atoi(argv[2]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 680, 500,
                                          SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (renderer == nullptr)
        return 1;
    SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(hold_ms);
    while (SDL_GetTicks64() < end)
        SDL_WaitEventTimeout(nullptr, 50);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
