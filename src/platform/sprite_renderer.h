#pragma once
// A sprite drawn in the world, sorted by its own sorting layer and order.
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace tc {

struct Sprite;
template <class T>
class ClassBuilder;

class SpriteRenderer : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::SpriteRenderer;
  SpriteRenderer() : Component(kKind) {}
  const Sprite* sprite = nullptr;
  Color color;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  // Drawn size in canvas units; (0, 0) means the sprite's natural size.
  Vec2 drawSize;
  Vec2 effectiveSize() const;
  static void bind(ClassBuilder<SpriteRenderer>& c);
};

}  // namespace tc
