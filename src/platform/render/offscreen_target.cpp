/*
 * Builds a renderer by trying an accelerated one first, then falling back to software drawing on a
 * surface in memory. The pointers left non-null tell which path won, and the destructor, begin and
 * end go by them. On the software path begin and end do nothing, as the surface is already the
 * frame.
 */
#include "platform/render/offscreen_target.h"

#include "platform/render/driver_pin.h"

namespace tc {

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height, std::string& error) {
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget);
  t->width_ = width;
  t->height_ = height;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Never a real display: headless runs happen where there is none.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Remembered so that the destructor shuts down only a video subsystem started here, not one
    // the program already had.
    t->ownVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    t->window_ = SDL_CreateWindow("Tiny Chefs", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (t->window_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED);
    if (t->renderer_) keepGraphicsDriverLoaded();
    // A target texture keeps the frame at its size whatever the window became.
    if (t->renderer_ && SDL_RenderTargetSupported(t->renderer_))
      t->target_ = SDL_CreateTexture(t->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    // All or nothing: without the target texture the window and renderer go too, so accelerated()
    // can rely on window_ alone.
    if (!t->target_) {
      if (t->renderer_) SDL_DestroyRenderer(t->renderer_);
      if (t->window_) SDL_DestroyWindow(t->window_);
      t->renderer_ = nullptr;
      t->window_ = nullptr;
    }
  }
  if (!t->renderer_) {
    // The software renderer needs no video subsystem at all.
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    t->renderer_ = t->surface_ ? SDL_CreateSoftwareRenderer(t->surface_) : nullptr;
    if (!t->renderer_) {
      error = std::string("cannot make an off-screen renderer: ") + SDL_GetError();
      return nullptr;
    }
  }
  return t;
}

OffscreenTarget::~OffscreenTarget() {
  // The texture goes before its renderer, and the renderer before the window or surface it draws
  // on.
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (ownVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenTarget::begin() {
  if (target_) SDL_SetRenderTarget(renderer_, target_);
}

void OffscreenTarget::end() {
  if (target_) SDL_SetRenderTarget(renderer_, nullptr);
}

}  // namespace tc
