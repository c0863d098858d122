#pragma once
// Where the main camera puts world units on a render target: pixels from the
// top-left corner, y down, as SDL draws. The same fit as Camera (the 16:9
// reference area fitted into the target, the mapping continuing past it).
#include "platform/math.h"

namespace tc {

class Camera;

struct View {
  Affine worldToPixel;
  float pixelsPerWorldUnit = 1;
};

// A null camera sees as a default camera at the origin does.
View viewFor(const Camera* camera, int width, int height);

}  // namespace tc
