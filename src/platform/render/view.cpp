#include "platform/render/view.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace tc {

View viewFor(const Camera* camera, int width, int height) {
  float ortho = camera ? camera->orthographicSize : 5.0f;
  Vec3 c = camera ? camera->object().position() : Vec3{};
  float fit = std::min(width / kReferenceWidth, height / kReferenceHeight);
  float ppu = fit * kReferenceHeight / (2 * ortho);
  View v;
  v.pixelsPerWorldUnit = ppu;
  // y flips here, at the edge: the engine is y up, SDL is y down.
  v.worldToPixel = {ppu, 0, 0, -ppu, width * 0.5f - c.x * ppu, height * 0.5f + c.y * ppu};
  return v;
}

}  // namespace tc
