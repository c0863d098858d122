// Headless screenshots: SDL's offscreen video driver (no display needed) with
// an accelerated renderer, else a software renderer on a plain surface.
#include <SDL.h>

#include "platform/engine.h"
#include "platform/render/capture.h"
#include "platform/render/renderer.h"
#include "platform/ui.h"
#include "platform/window/window.h"

namespace tc {

namespace {

constexpr int kW = static_cast<int>(kReferenceWidth);
constexpr int kH = static_cast<int>(kReferenceHeight);

class SdlOffscreenView : public OffscreenView {
 public:
  SdlOffscreenView(Engine& engine, bool ownVideo, SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer)
      : engine_(engine), ownVideo_(ownVideo), window_(window), surface_(surface), sdl_(renderer) {
    // A target texture keeps the frame at 1920 x 1080 whatever the window became.
    if (window_ && SDL_RenderTargetSupported(sdl_))
      target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    renderer_ = std::make_unique<Renderer>(sdl_, &engine.log());
  }

  ~SdlOffscreenView() override {
    renderer_.reset();
    if (target_) SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool screenshot(const std::string& file, std::string& error) override {
    if (target_) SDL_SetRenderTarget(sdl_, target_);
    renderer_->draw(engine_, kW, kH);
    bool ok = savePng(sdl_, kW, kH, file, error);
    if (target_) SDL_SetRenderTarget(sdl_, nullptr);
    return ok;
  }

 private:
  Engine& engine_;
  bool ownVideo_;
  SDL_Window* window_;
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
  SDL_Texture* target_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace

std::unique_ptr<OffscreenView> OffscreenView::create(Engine& engine, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  bool ownVideo = false;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Never a real display: headless runs happen where there is none.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ownVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_Window* w = SDL_CreateWindow("Tiny Chefs", 0, 0, kW, kH, SDL_WINDOW_HIDDEN)) {
      if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED))
        return std::make_unique<SdlOffscreenView>(engine, ownVideo, w, nullptr, r);
      SDL_DestroyWindow(w);
    }
  }
  // The software renderer needs no video subsystem at all.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    error = std::string("cannot make an off-screen renderer: ") + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    if (ownVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::make_unique<SdlOffscreenView>(engine, ownVideo, nullptr, s, r);
}

}  // namespace tc
