/*
 * Turns the pointer's travel since its press, rescaled to canvas units, into a direction; an exact
 * diagonal counts as sideways.
 */
#include "frame/swipe.h"

#include <cmath>

#include "platform/camera.h"

namespace tc {

int sidewaysSwipe(const UiPointerEvent& ev, float distance) {
  Vec2 moved = (ev.position - ev.pressPosition) * (1 / screen().canvasScale());
  if (std::abs(moved.x) < distance || std::abs(moved.x) < std::abs(moved.y)) return 0;
  return moved.x < 0 ? -1 : 1;
}

}  // namespace tc
