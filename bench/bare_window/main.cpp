// The least a game can do before its first frame: open an SDL window as the game's does, draw one frame and say when
// it was shown. The start-up benchmark holds the game's own start against this.
#include <chrono>
#include <cstdio>

#include <SDL.h>

int main() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    SDL_SetRenderDrawColor(renderer, 27, 18, 51, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const auto shown = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("shown %lld\n", static_cast<long long>(std::chrono::nanoseconds(shown).count()));
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
