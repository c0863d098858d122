/*
 * svg2png - render an SVG exactly the way Tiny Chefs draws it.
 *
 * The game loads its SVG sprites through SDL2_image (which uses nanosvg),
 * so this tool uses the very same call, IMG_LoadSizedSVG_RW, and saves the
 * result with IMG_SavePNG. What you see in the PNG is what the game shows.
 *
 * Usage:  svg2png in.svg out.png [W H]
 *   Without W H the sprite is rendered at its own width/height attributes
 *   (its size in canvas units on the 1920x1080 reference screen).
 *   With W H it is scaled to fit W x H, keeping its proportions; a 0 for
 *   W or H means "follow the other one" (e.g. 720 0 = 720 wide).
 *
 * Build:  gcc -O2 -Wall -o /tmp/svg2png tools/svg2png/svg2png.c \
 *             $(pkg-config --cflags --libs sdl2 SDL2_image)
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

static int parse_size(const char* s, int* out) {
  char* end = NULL;
  long v = strtol(s, &end, 10);
  if (end == s || *end != '\0' || v < 0 || v > 16384) {
    return 0;
  }
  *out = (int)v;
  return 1;
}

int main(int argc, char** argv) {
  int w = 0, h = 0;
  if (argc != 3 && argc != 5) {
    fprintf(stderr, "usage: %s in.svg out.png [W H]\n", argv[0]);
    return 2;
  }
  if (argc == 5 && (!parse_size(argv[3], &w) || !parse_size(argv[4], &h))) {
    fprintf(stderr, "svg2png: W and H must be whole numbers 0..16384\n");
    return 2;
  }

  SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
  if (!rw) {
    fprintf(stderr, "svg2png: cannot open %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!surf) {
    fprintf(stderr, "svg2png: cannot render %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  if (IMG_SavePNG(surf, argv[2]) != 0) {
    fprintf(stderr, "svg2png: cannot write %s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(surf);
    return 1;
  }
  printf("%s -> %s (%dx%d)\n", argv[1], argv[2], surf->w, surf->h);
  SDL_FreeSurface(surf);
  return 0;
}
