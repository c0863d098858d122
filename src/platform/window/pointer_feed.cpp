/*
 * Filters SDL events down to one press at a time and passes it to Input in pixels. handle() picks
 * the event, fromWindow() or fromTouch() converts its position, and down(), move() or up()
 * delivers it. mouseDown_ and fingerDown_ are never both set, so whichever device presses first
 * owns the pointer until its release.
 */
#include "platform/window/pointer_feed.h"

#include "platform/input.h"

namespace tc {

namespace {
// Without a renderer, or when its size cannot be read, the window size stands in and fromWindow()
// scales by 1.
void outputSize(SDL_Window* w, int& ow, int& oh) {
  SDL_Renderer* r = SDL_GetRenderer(w);
  if (!r || SDL_GetRendererOutputSize(r, &ow, &oh) != 0) SDL_GetWindowSize(w, &ow, &oh);
}
}  // namespace

PointerFeed::Pixel PointerFeed::fromWindow(int x, int y) const {
  // Window coordinates are points; on a high-density screen pixels are more.
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  outputSize(window_, ow, oh);
  float sx = ww > 0 ? static_cast<float>(ow) / ww : 1, sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
  // The half aims at the middle of a point: in a 1280 x 720 window with 2560 x 1440 output, (0, 0)
  // becomes (1, 1439).
  return {(x + 0.5f) * sx, oh - (y + 0.5f) * sy};
}

PointerFeed::Pixel PointerFeed::fromTouch(float x, float y) const {
  int ow = 1, oh = 1;
  outputSize(window_, ow, oh);
  return {x * ow, (1 - y) * oh};
}

void PointerFeed::down(Input& input, Pixel p) {
  last_ = p;
  input.pointerDown({p.x, p.y});
}

void PointerFeed::move(Input& input, Pixel p) {
  last_ = p;
  input.pointerMove({p.x, p.y});
}

void PointerFeed::up(Input& input, Pixel p) {
  last_ = p;
  input.pointerUp({p.x, p.y});
}

bool PointerFeed::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as finger events; SDL's copies of them as mouse events are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) return true;
      mouseDown_ = true;
      down(input, fromWindow(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return true;
      move(input, fromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      // A release counts only if its press was taken, so Input gets no up for a press dropped
      // during a touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return true;
      mouseDown_ = false;
      up(input, fromWindow(e.button.x, e.button.y));
      return true;
    case SDL_FINGERDOWN:
      if (fingerDown_ || mouseDown_) return true;  // one pointer: other fingers are ignored
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      down(input, fromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == finger_) move(input, fromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      // Lifting an ignored finger must not end the press that finger_ holds.
      if (!fingerDown_ || e.tfinger.fingerId != finger_) return true;
      fingerDown_ = false;
      up(input, fromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    default:
      return false;
  }
}

}  // namespace tc
