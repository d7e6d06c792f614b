// The yardstick for the game's windowed CPU share: the least an SDL program does that shows a
// window at 60 frames a second, one hundred filled rectangles a frame. It paces itself: vertical
// sync when the renderer has it, and a sleep to the next frame's time whenever the present came
// back early, so that vertical sync that is reported but not delivered (a virtual display) does
// not make it spin. With 0 seconds it draws one frame and ends, which measures its start-up.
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
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / 60;
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 end = start + static_cast<Uint64>(seconds * static_cast<double>(frequency));
    Uint64 due = start;
    long frames = 0;
    for (bool running = true; running && (frames == 0 || SDL_GetPerformanceCounter() < end);
         ++frames) {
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
        due += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < due) {
            SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
        } else if (now > due + period) {
            due = now;
        }
    }
    std::printf(
        "frames %ld in %.1f s, vsync %d\n", frames,
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency),
        vsync ? 1 : 0);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
