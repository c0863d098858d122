#pragma once
// Presents only the part of the window that changed, where the screen is
// drawn by a software rasteriser: there every pixel drawn costs the CPU (a
// full-screen picture is most of a frame's work), so a hand moving over a still
// kitchen should cost the hand, not the kitchen. On an X11 window whose GL is
// Mesa's software rasteriser, GLX_MESA_copy_sub_buffer copies a rectangle of
// the back buffer to the window and leaves the back buffer as it is: the
// next frame draws only where it differs from it. Elsewhere (a GPU, another
// window system, a browser) there is no such presenter and every present is
// whole.
#include <SDL.h>

#include <memory>
#include <string>

namespace tc {

class PartPresent {
 public:
  // Null where the window cannot present a part (why, for the debug log).
  static std::unique_ptr<PartPresent> create(SDL_Window* window, SDL_Renderer* renderer, std::string& why);
  // Shows the rectangle (window pixels, y down) of what was drawn; the rest
  // of the window keeps what it showed.
  void present(const SDL_Rect& part);

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  PartPresent(SDL_Renderer* renderer, void* display, unsigned long drawable, CopySubBuffer copy)
      : renderer_(renderer), display_(display), drawable_(drawable), copy_(copy) {}
  SDL_Renderer* renderer_;
  void* display_;
  unsigned long drawable_;
  CopySubBuffer copy_;
};

}  // namespace tc
