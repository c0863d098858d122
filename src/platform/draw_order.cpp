/*
 * Walks the active scene depth first, gives each drawable component a sort key, and sorts the list
 * back to front. One counter runs through all roots, so hierarchy order decides between equal
 * layers and orders.
 */
#include "platform/draw_order.h"

#include <algorithm>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace tc {

namespace {
void visit(Engine& e, SceneObject& o, int& seq, std::vector<Drawable>& out) {
  // Returns before the children are visited, so an inactive object hides its whole subtree.
  if (!o.activeSelf()) return;
  // Counted per object, so components on one object share a number; the stable sort then keeps
  // them in component order.
  ++seq;
  for (auto& up : o.components()) {
    Component* c = up.get();
    if (!c->enabled() || c->isBeingDestroyed()) continue;
    switch (c->kind()) {
      case ComponentKind::SpriteRenderer: {
        auto* s = static_cast<SpriteRenderer*>(c);
        if (!s->sprite) continue;
        out.push_back({c, DrawKind::Sprite, {e.assets().sortingLayerIndex(s->sortingLayerName), s->sortingOrder, seq}});
        break;
      }
      case ComponentKind::ParticleEffect: {
        auto* p = static_cast<ParticleEffect*>(c);
        out.push_back(
            {c, DrawKind::Particles, {e.assets().sortingLayerIndex(p->sortingLayerName), p->sortingOrder, seq}});
        break;
      }
      case ComponentKind::Image:
      case ComponentKind::Text: {
        Canvas* cv = sortingCanvasOf(o);
        if (!cv) continue;  // UI outside a canvas is not drawn
        // Layer and order come from the canvas, but seq is the element's own, which keeps elements
        // of one canvas in hierarchy order.
        SortKey k{e.assets().sortingLayerIndex(cv->sortingLayerName), cv->sortingOrder, seq};
        out.push_back({c, c->kind() == ComponentKind::Image ? DrawKind::Image : DrawKind::Text, k});
        break;
      }
      default:
        break;
    }
  }
  for (SceneObject* ch : o.children()) visit(e, *ch, seq, out);
}
}  // namespace

std::vector<Drawable> collectDrawables(Engine& engine) {
  std::vector<Drawable> out;
  int seq = 0;
  for (SceneObject* r : engine.roots()) visit(engine, *r, seq, out);
  std::stable_sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) { return a.key < b.key; });
  return out;
}

}  // namespace tc
