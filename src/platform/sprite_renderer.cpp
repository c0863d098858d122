/*
 * Works out a sprite's drawn size and binds the renderer's fields to their names.
 */
#include "platform/sprite_renderer.h"

#include "platform/assets.h"
#include "platform/registry.h"

namespace tc {

Vec2 SpriteRenderer::effectiveSize() const {
  // One non-zero axis is enough: (50, 0) is returned unchanged, without the sprite's height filled
  // in.
  if (drawSize.x != 0 || drawSize.y != 0) return drawSize;
  return sprite ? sprite->size : Vec2{0, 0};
}

void SpriteRenderer::bind(ClassBuilder<SpriteRenderer>& c) {
  c.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("sortingLayerName", &SpriteRenderer::sortingLayerName)
      .field("sortingOrder", &SpriteRenderer::sortingOrder)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("size", &SpriteRenderer::drawSize);
}

}  // namespace tc
