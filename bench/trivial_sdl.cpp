// The trivial SDL2 program bench/window compares pembol with: a 1280 x 960
// window on SDL's software renderer, cleared to the colouring bar's green; each
// click clears it to the next of red and blue. It sleeps in SDL_WaitEvent.
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("trivial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return 1;
    const SDL_Colour colours[] = {{0, 170, 0, 255}, {170, 0, 0, 255}, {0, 0, 170, 255}};
    int shown = 0;
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, colours[shown].r, colours[shown].g, colours[shown].b, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    };
    draw();
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_MOUSEBUTTONUP) {
            shown = shown == 1 ? 2 : 1;
            draw();
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
