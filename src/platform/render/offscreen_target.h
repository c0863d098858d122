#pragma once
// An SDL renderer that draws without a display: SDL's offscreen video driver
// with an accelerated renderer (Mesa's llvmpipe where there is no GPU) into a
// target texture, else the software renderer on a plain surface.
#include <SDL.h>

#include <memory>
#include <string>

namespace tc {

class OffscreenTarget {
 public:
  static std::unique_ptr<OffscreenTarget> create(int width, int height, std::string& error);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool accelerated() const { return window_ != nullptr; }
  // Drawing between begin and end goes to the width x height frame.
  void begin();
  void end();

 private:
  OffscreenTarget() = default;
  int width_ = 0, height_ = 0;
  bool ownVideo_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
};

}  // namespace tc
