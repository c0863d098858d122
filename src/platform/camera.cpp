/*
 * Holds the one shared screen size and converts between world units and screen pixels. Both
 * conversions use the same scale and the camera position, so they undo each other, including z,
 * which is measured from the camera. Sizes are read on every call, so a resize takes effect at
 * once.
 */
#include "platform/camera.h"

#include <algorithm>

#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace tc {

Screen& screen() {
  static Screen s;
  return s;
}

// The smaller ratio makes the whole reference area fit: 1920 x 1200 gives min(1, 1.11) = 1,
// leaving a border.
float Screen::canvasScale() const { return std::min(width / kReferenceWidth, height / kReferenceHeight); }

float Screen::pixelsPerWorldUnit() const { return canvasScale() * kCanvasUnitsPerWorldUnit; }

void Camera::awake() {
  // The camera stands in front of the scene, as scenes expect depth 10 to the z = 0 plane.
  if (object().localPosition().z == 0) {
    Vec3 p = object().localPosition();
    object().setLocalPosition({p.x, p.y, -10});
  }
}

// At 1920 x 1080 with orthographicSize 5 this is 1 * 1080 / 10 = 108 pixels per unit.
float Camera::pixelsPerWorldUnit() const {
  const Screen& s = screen();
  return std::min(s.width / kReferenceWidth, s.height / kReferenceHeight) * kReferenceHeight / (2 * orthographicSize);
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
  Vec3 c = object().position();
  float ppu = pixelsPerWorldUnit();
  const Screen& s = screen();
  return {(w.x - c.x) * ppu + s.width * 0.5f, (w.y - c.y) * ppu + s.height * 0.5f, w.z - c.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 p) const {
  Vec3 c = object().position();
  float ppu = pixelsPerWorldUnit();
  const Screen& s = screen();
  return {(p.x - s.width * 0.5f) / ppu + c.x, (p.y - s.height * 0.5f) / ppu + c.y, c.z + p.z};
}

void Camera::bind(ClassBuilder<Camera>& c) {
  c.field("orthographicSize", &Camera::orthographicSize).field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace tc
