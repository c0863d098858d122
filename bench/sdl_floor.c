/* The floor for the cold-start benchmark: the least an SDL program does to
 * show a frame, with the same window and renderer as the game asks for. */
#include <SDL.h>
#include <stdio.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
  if (!r) {
    fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(r, 250, 237, 214, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
