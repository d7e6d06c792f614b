// The yardstick for the game's windowed CPU share: the least an SDL program does that shows a
// window at 60 frames a second, one hundred filled rectangles a frame, paced the way the game is
// (vertical sync when the renderer has it, a sleep otherwise).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_trivial: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("trivial", 0, 0, 450, 800, 0);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (!renderer && window) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (!renderer) {
        std::fprintf(stderr, "sdl_trivial: %s\n", SDL_GetError());
        return 2;
    }
    SDL_RendererInfo info;
    bool vsync =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const Uint64 start = SDL_GetTicks64();
    const Uint64 end = start + static_cast<Uint64>(seconds * 1000);
    long frames = 0;
    for (bool running = true; running && SDL_GetTicks64() < end; ++frames) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            running = running && event.type != SDL_QUIT;
        }
        SDL_SetRenderDrawColor(renderer, 20, 23, 31, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < 100; ++i) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(i * 2), 120, 200, 255);
            SDL_Rect rect{(i % 10) * 45 + static_cast<int>(frames % 5), (i / 10) * 80, 40, 70};
            SDL_RenderFillRect(renderer, &rect);
        }
        SDL_RenderPresent(renderer);
        if (!vsync) {
            SDL_Delay(16);
        }
    }
    std::printf("frames %ld in %.1f s, vsync %d\n", frames,
                static_cast<double>(SDL_GetTicks64() - start) / 1000.0, vsync ? 1 : 0);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
