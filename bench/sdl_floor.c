/* The floor the benchmarks measure the game against: the least a bare SDL2
 * program does for the same result, with the same window and renderer as the
 * game asks for.
 *
 *   sdl_floor [--window WxH] [--replay DIR] [--frame-log FILE]
 *                                  open the window, present one frame, quit: an
 *                                  empty one, or the first presented frame of
 *                                  the game's recorded draw calls (see below),
 *                                  its textures read from their PNGs
 *                                  (bench/cold-start)
 *   sdl_floor [--window WxH] --loop S [--picture FILE | --replay DIR] [--frame-log FILE]
 *                                  a vsync loop for S seconds that draws every
 *                                  frame the picture (a PNG, stretched over the
 *                                  window), or replays the game's own draw calls
 *                                  written by tiny-chefs --draw-record DIR, frame
 *                                  by frame from its first (the same textures,
 *                                  places, colours, blending and filtering, and
 *                                  no drawing where the game presented nothing);
 *                                  when the present does not wait for the
 *                                  display (a virtual one), it sleeps out the
 *                                  60 Hz frame as the game does (bench/idle-cpu,
 *                                  bench/scene-change)
 *
 * The window is 1280 x 720 pixels unless --window says otherwise.
 *
 * Built twice: sdl_floor, and sdl_window, which links SDL alone (no picture
 * loader) and so is the bare SDL window of bench/cold-start.
 */
#include <SDL.h>
#ifndef SDL_FLOOR_WINDOW_ONLY
#include <SDL_image.h>
#endif
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* A PNG as a surface, or NULL after saying why. */
static SDL_Surface* loadPicture(const char* path) {
#ifdef SDL_FLOOR_WINDOW_ONLY
  fprintf(stderr, "sdl_floor: %s: this build reads no pictures (use sdl_floor)\n", path);
  return NULL;
#else
  SDL_Surface* s = IMG_Load(path);
  if (!s) fprintf(stderr, "sdl_floor: %s: %s\n", path, IMG_GetError());
  return s;
#endif
}

static double now(void) { return (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency(); }

/* Seconds on the system's monotonic clock, as tiny-chefs --frame-log writes them. */
static double monotonic(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The game's frame pacer's rule: sleep to one period after the last deadline
 * (never rounded to whole milliseconds); a frame more than half a period late
 * starts the count again. */
static void sleepToDeadline(double* deadline, double start) {
  const double period = 1.0 / 60;
  if (*deadline < 0) *deadline = start;
  *deadline += period;
  double t = monotonic();
  if (t >= *deadline) {
    if (t - *deadline > period / 2) *deadline = t;
    return;
  }
  struct timespec until = {(time_t)*deadline, (long)((*deadline - (double)(time_t)*deadline) * 1e9)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, NULL) == EINTR) {
  }
}

/* ---- a recorded game: its frames and their calls, its textures ---- */

enum { CLEAR, COPY, GEOMETRY };
typedef struct {
  int kind, tex, flip, blend, nearest;
  SDL_Color color;
  SDL_FRect dst;
  double angle;
  int nv, ni;
  SDL_Vertex* v;
  int* idx;
} Call;
typedef struct {
  int presented, first, count; /* calls[first .. first + count) */
} Frame;
typedef struct {
  Frame* frames;
  int nframes;
  Call* calls;
  int ncalls;
  SDL_Texture** textures;
  int ntextures;
} Record;

static void* grow(void* p, int n, int* cap, size_t size) {
  if (n < *cap) return p;
  *cap = *cap ? *cap * 2 : 256;
  p = realloc(p, (size_t)*cap * size);
  if (!p) {
    fprintf(stderr, "sdl_floor: out of memory\n");
    exit(1);
  }
  return p;
}

static int bad(const char* dir, int line) {
  fprintf(stderr, "sdl_floor: %s/frames:%d: not a line tiny-chefs --draw-record writes\n", dir, line);
  return 0;
}

static int readRecord(const char* dir, SDL_Renderer* r, Record* rec) {
  char path[4096];
  snprintf(path, sizeof path, "%s/frames", dir);
  FILE* f = fopen(path, "r");
  if (!f) {
    fprintf(stderr, "sdl_floor: cannot read %s\n", path);
    return 0;
  }
  memset(rec, 0, sizeof *rec);
  int fcap = 0, ccap = 0, line = 0, maxTex = -1;
  char word[16];
  while (fscanf(f, "%15s", word) == 1) {
    ++line;
    if (!strcmp(word, "frame")) {
      rec->frames = grow(rec->frames, rec->nframes, &fcap, sizeof(Frame));
      Frame* fr = &rec->frames[rec->nframes++];
      fr->first = rec->ncalls;
      fr->count = 0;
      if (fscanf(f, "%d", &fr->presented) != 1) return bad(dir, line);
      continue;
    }
    if (rec->nframes == 0) return bad(dir, line);
    rec->calls = grow(rec->calls, rec->ncalls, &ccap, sizeof(Call));
    Call* c = &rec->calls[rec->ncalls];
    memset(c, 0, sizeof *c);
    int cr, cg, cb, ca = 255;
    if (!strcmp(word, "clear")) {
      c->kind = CLEAR;
      if (fscanf(f, "%d %d %d", &cr, &cg, &cb) != 3) return bad(dir, line);
    } else if (!strcmp(word, "copy")) {
      c->kind = COPY;
      if (fscanf(f, "%d %f %f %f %f %lf %d %d %d %d %d %d %d", &c->tex, &c->dst.x, &c->dst.y, &c->dst.w, &c->dst.h,
                 &c->angle, &c->flip, &cr, &cg, &cb, &ca, &c->blend, &c->nearest) != 13)
        return bad(dir, line);
    } else if (!strcmp(word, "geometry")) {
      c->kind = GEOMETRY;
      cr = cg = cb = 255;
      if (fscanf(f, "%d %d %d %d", &c->tex, &c->blend, &c->nv, &c->ni) != 4 || c->nv < 0 || c->ni < 0)
        return bad(dir, line);
      c->v = malloc(sizeof(SDL_Vertex) * (size_t)(c->nv + 1));
      c->idx = malloc(sizeof(int) * (size_t)(c->ni + 1));
      for (int i = 0; i < c->nv; ++i) {
        int vr, vg, vb, va;
        SDL_Vertex* v = &c->v[i];
        if (fscanf(f, "%f %f %d %d %d %d %f %f", &v->position.x, &v->position.y, &vr, &vg, &vb, &va, &v->tex_coord.x,
                   &v->tex_coord.y) != 8)
          return bad(dir, line);
        v->color = (SDL_Color){(Uint8)vr, (Uint8)vg, (Uint8)vb, (Uint8)va};
      }
      for (int i = 0; i < c->ni; ++i)
        if (fscanf(f, "%d", &c->idx[i]) != 1) return bad(dir, line);
    } else {
      return bad(dir, line);
    }
    c->color = (SDL_Color){(Uint8)cr, (Uint8)cg, (Uint8)cb, (Uint8)ca};
    if (c->tex > maxTex) maxTex = c->tex;
    rec->ncalls++;
    rec->frames[rec->nframes - 1].count++;
  }
  fclose(f);
  if (rec->nframes == 0) {
    fprintf(stderr, "sdl_floor: %s/frames holds no frame\n", dir);
    return 0;
  }
  /* Every texture up front: loading is not what the loop measures. */
  rec->ntextures = maxTex + 1;
  rec->textures = calloc((size_t)rec->ntextures + 1, sizeof(SDL_Texture*));
  for (int i = 0; i < rec->ncalls; ++i) {
    int t = rec->calls[i].tex;
    if (t < 0 || rec->textures[t]) continue;
    snprintf(path, sizeof path, "%s/t%d.png", dir, t);
    SDL_Surface* s = loadPicture(path);
    if (!s) return 0;
    rec->textures[t] = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
  }
  return 1;
}

/* The calls as the game's renderer issues them (render/quad.cpp DrawList::submit). */
static void replay(SDL_Renderer* r, const Record* rec, const Frame* fr) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (int i = fr->first; i < fr->first + fr->count; ++i) {
    const Call* c = &rec->calls[i];
    SDL_Texture* t = c->tex >= 0 ? rec->textures[c->tex] : NULL;
    if (c->kind == CLEAR) {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, c->color.r, c->color.g, c->color.b, 255);
      SDL_RenderClear(r);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    } else if (c->kind == COPY) {
      SDL_SetTextureColorMod(t, c->color.r, c->color.g, c->color.b);
      SDL_SetTextureAlphaMod(t, c->color.a);
      SDL_SetTextureBlendMode(t, c->blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(t, c->nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_RenderCopyExF(r, t, NULL, &c->dst, c->angle, NULL, (SDL_RendererFlip)c->flip);
    } else {
      if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      }
      SDL_RenderGeometry(r, t, c->v, c->nv, c->idx, c->ni);
    }
  }
}

int main(int argc, char** argv) {
  double loop = -1;
  const char* picture = NULL;
  const char* replayDir = NULL;
  const char* logFile = NULL;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--window") && i + 1 < argc) {
      if (sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        fprintf(stderr, "sdl_floor: --window WxH, found %s\n", argv[i]);
        return 2;
      }
    } else if (!strcmp(argv[i], "--loop") && i + 1 < argc)
      loop = atof(argv[++i]);
    else if (!strcmp(argv[i], "--picture") && i + 1 < argc)
      picture = argv[++i];
    else if (!strcmp(argv[i], "--replay") && i + 1 < argc)
      replayDir = argv[++i];
    else if (!strcmp(argv[i], "--frame-log") && i + 1 < argc)
      logFile = argv[++i];
    else {
      fprintf(stderr, "sdl_floor: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (picture && replayDir) {
    fprintf(stderr, "sdl_floor: --picture or --replay, not both\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1"); /* as the game */
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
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
    double start = now();
    if (replayDir) {
      Record rec;
      if (!readRecord(replayDir, r, &rec)) return 1;
      int f = 0;
      while (f + 1 < rec.nframes && !rec.frames[f].presented) ++f;
      replay(r, &rec, &rec.frames[f]);
    } else {
      SDL_SetRenderDrawColor(r, 250, 237, 214, 255);
      SDL_RenderClear(r);
    }
    SDL_RenderPresent(r);
    FILE* log = logFile ? fopen(logFile, "w") : NULL;
    if (log) {
      fprintf(log, "0.000000 0.000 %.3f 1 floor %.6f\n", (now() - start) * 1000, monotonic());
      fclose(log);
    }
  } else {
    SDL_Texture* tex = NULL;
    Record rec;
    if (picture) {
      SDL_Surface* s = loadPicture(picture);
      if (!s) return 1;
      tex = SDL_CreateTextureFromSurface(r, s);
      SDL_FreeSurface(s);
    }
    if (replayDir && !readRecord(replayDir, r, &rec)) return 1;
    FILE* log = logFile ? fopen(logFile, "w") : NULL;
    double opened = now(), last = -1;
    int fast = 0, paced = 0, pacedFrames = 0;
    double deadline = -1, pacedSum = 0;
    for (long n = 0; now() - opened < loop; ++n) {
      double start = now(), startMonotonic = monotonic();
      while (SDL_PollEvent(&e)) {
      }
      int presented = 1;
      if (replayDir) {
        const Frame* fr = &rec.frames[n % rec.nframes];
        presented = fr->presented;
        if (presented) replay(r, &rec, fr);
      } else {
        SDL_SetRenderDrawColor(r, 250, 237, 214, 255);
        SDL_RenderClear(r);
        if (tex) SDL_RenderCopy(r, tex, NULL, NULL);
      }
      if (presented) SDL_RenderPresent(r);
      double spent = now() - start;
      if (log)
        fprintf(log, "%.6f %.3f %.3f %d floor %.6f\n", start - opened, last < 0 ? 0.0 : (start - last) * 1000,
                spent * 1000, presented, monotonic());
      last = start;
      /* The same rule as the game's frame pacer: 30 frames in a row well under
       * the period, or 60 whose mean is under it, mean the present does not
       * wait at 60 Hz; a frame that presents nothing waits on no display. */
      if (presented && !paced) {
        fast = spent < 0.7 / 60 ? fast + 1 : 0;
        pacedSum += spent;
        if (++pacedFrames == 60) {
          if (pacedSum / 60 < (1 - 0.015) / 60) fast = 30; /* waits, but on a faster clock of its own */
          pacedSum = 0;
          pacedFrames = 0;
        }
        paced = fast >= 30;
      }
      if (paced || !presented)
        sleepToDeadline(&deadline, startMonotonic);
      else
        deadline = -1; /* the display paces this frame */
    }
    if (log) fclose(log);
    if (tex) SDL_DestroyTexture(tex);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
