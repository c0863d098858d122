#pragma once
// The orthographic camera and the screen. The camera sees 2 * orthographicSize
// world units vertically across the 16:9 area fitted into the screen; beyond
// that area the same mapping continues, so a scene's background can fill the
// border. Screen points are in pixels from the bottom-left corner, y up; their z
// is the distance in front of the camera.
#include "platform/component.h"
#include "platform/math.h"

namespace tc {

template <class T>
class ClassBuilder;

struct Screen {
  int width = 1920;
  int height = 1080;
  // Pixels per canvas unit of the fitted 1920 x 1080 reference area.
  float canvasScale() const;
  float pixelsPerWorldUnit() const;
};

Screen& screen();

class Camera : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Camera;
  Camera() : Component(kKind) {}
  float orthographicSize = 5;
  Color backgroundColor{0.98f, 0.93f, 0.84f, 1};

  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screenPoint) const;
  float pixelsPerWorldUnit() const;
  void awake() override;
  static void bind(ClassBuilder<Camera>& c);
};

}  // namespace tc
