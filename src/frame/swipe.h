#pragma once
// A finger's swipe across something, as the carousel and the album read it.
#include "platform/input.h"

namespace tc {

// -1 to the left, +1 to the right; 0 when the finger moved less than
// `distance` canvas units sideways, or more up or down than sideways.
int sidewaysSwipe(const UiPointerEvent& ev, float distance);

}  // namespace tc
