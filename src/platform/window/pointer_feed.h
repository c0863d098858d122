#pragma once
// Turns SDL mouse and touch events into the engine's single pointer: screen
// pixels from the bottom-left, y up. Touch drives it with its first finger only.
#include <SDL.h>

namespace tc {

class Input;

class PointerFeed {
 public:
  explicit PointerFeed(SDL_Window* window) : window_(window) {}
  // True when the event was a pointer event.
  bool handle(const SDL_Event& e, Input& input);

 private:
  struct Pixel {
    float x, y;
  };
  Pixel fromWindow(int x, int y) const;     // window coordinates, y down
  Pixel fromTouch(float x, float y) const;  // 0..1 of the window, y down
  void down(Input& input, Pixel p);
  void move(Input& input, Pixel p);
  void up(Input& input, Pixel p);

  SDL_Window* window_;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  Pixel last_{0, 0};
};

}  // namespace tc
