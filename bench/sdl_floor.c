/* The floor the benchmarks measure the game against: the least a bare SDL2
 * program does for the same result, with the same window and renderer as the
 * game asks for.
 *
 *   sdl_floor                      open the window, present one frame, quit
 *                                  (bench/cold-start)
 *   sdl_floor --loop S [--picture FILE] [--frame-log FILE]
 *                                  a vsync loop for S seconds that draws the
 *                                  picture (a PNG, stretched over the window)
 *                                  every frame; when the present does not wait
 *                                  for the display (a virtual one), it sleeps
 *                                  out the 60 Hz frame as the game does
 *                                  (bench/idle-cpu, bench/scene-change)
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static double now(void) { return (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency(); }

int main(int argc, char** argv) {
  double loop = -1;
  const char* picture = NULL;
  const char* logFile = NULL;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--loop") && i + 1 < argc)
      loop = atof(argv[++i]);
    else if (!strcmp(argv[i], "--picture") && i + 1 < argc)
      picture = argv[++i];
    else if (!strcmp(argv[i], "--frame-log") && i + 1 < argc)
      logFile = argv[++i];
    else {
      fprintf(stderr, "sdl_floor: unknown option %s\n", argv[i]);
      return 2;
    }
  }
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
  if (loop < 0) {
    SDL_SetRenderDrawColor(r, 250, 237, 214, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  } else {
    SDL_Texture* tex = NULL;
    if (picture) {
      SDL_Surface* s = IMG_Load(picture);
      if (!s) {
        fprintf(stderr, "sdl_floor: %s: %s\n", picture, IMG_GetError());
        return 1;
      }
      tex = SDL_CreateTextureFromSurface(r, s);
      SDL_FreeSurface(s);
    }
    FILE* log = logFile ? fopen(logFile, "w") : NULL;
    double opened = now(), last = -1;
    int fast = 0, paced = 0;
    while (now() - opened < loop) {
      double start = now();
      while (SDL_PollEvent(&e)) {
      }
      SDL_SetRenderDrawColor(r, 250, 237, 214, 255);
      SDL_RenderClear(r);
      if (tex) SDL_RenderCopy(r, tex, NULL, NULL);
      SDL_RenderPresent(r);
      double spent = now() - start;
      if (log)
        fprintf(log, "%.6f %.3f %.3f 1 floor\n", start - opened, last < 0 ? 0.0 : (start - last) * 1000, spent * 1000);
      last = start;
      /* The same rule as the game's frame pacer: 30 frames in a row well under
       * the period mean the present does not wait. */
      if (!paced) {
        fast = spent < 0.7 / 60 ? fast + 1 : 0;
        paced = fast >= 30;
      }
      if (paced && spent < 1.0 / 60) SDL_Delay((Uint32)((1.0 / 60 - spent) * 1000));
    }
    if (log) fclose(log);
    if (tex) SDL_DestroyTexture(tex);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
