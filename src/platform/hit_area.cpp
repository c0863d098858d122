/*
 * Works out which object a press at a world point reaches. Building a HitTester walks the
 * drawables and box triggers once and stores a press area for each, made by makeArea in the
 * object's local units. at() then asks those areas, first for the pictures themselves and, when
 * nothing there answers, for the enlarged areas. The snapshot keeps raw object pointers and
 * transforms, so it must not outlive a change to the scene.
 */
#include "platform/hit_area.h"

#include <algorithm>
#include <cmath>

#include "platform/binding.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace tc {

void HitArea::bind(ClassBuilder<HitArea>& c) { c.field("size", &HitArea::size).field("offset", &HitArea::offset); }

namespace {

constexpr unsigned kAnyUiEvent = kUiPointerDown | kUiPointerUp | kUiClick | kUiBeginDrag | kUiDrag | kUiEndDrag;

// Climbs the parents, so a press on a button's label counts as answered by the button.
bool answersUiFrom(const SceneObject* o) {
  for (; o; o = o->parent())
    if (answersUiHere(*o)) return true;
  return false;
}

// The nearest HitArea at or above the object: a table's sets its pieces' and buttons'.
const HitArea* hitAreaOf(const SceneObject& o) {
  // A disabled HitArea is passed over, and the search goes on to the next one above it.
  for (const SceneObject* p = &o; p; p = p->parent())
    if (const HitArea* h = p->get<HitArea>(); h && h->isActiveAndEnabled()) return h;
  return nullptr;
}

// The picture (or box) at `centre` with half extents `half`, grown to the
// object's press area when `pressable`.
PressArea makeArea(const SceneObject& o, Vec2 centre, Vec2 half, bool pressable) {
  PressArea a;
  a.world = o.worldMatrix();
  // This also keeps the divisions by sx and sy below from dividing by zero.
  if (a.world.det() == 0) return a;  // shrunk to nothing (a scale of 0 on the way in): no press lands
  a.local = a.world.inverse();
  a.centre = a.areaCentre = centre;
  a.half = a.areaHalf = half;
  a.valid = true;
  if (!pressable) return a;
  // Canvas units per local unit along each axis.
  float sx = std::hypot(a.world.a, a.world.b) * kCanvasUnitsPerWorldUnit;
  float sy = std::hypot(a.world.c, a.world.d) * kCanvasUnitsPerWorldUnit;
  Vec2 want{kMinHitArea, kMinHitArea}, shift;
  if (const HitArea* h = hitAreaOf(o)) {
    want = {std::max(want.x, h->size.x), std::max(want.y, h->size.y)};
    // An inherited HitArea gives its size only; its offset would otherwise move each piece's area
    // on a table.
    if (&h->object() == &o) shift = {h->offset.x / sx, h->offset.y / sy};
  }
  // Sizes are asked in canvas units but kept in local ones. With sx 0.5, a picture 100 local units
  // wide covers 50 canvas units; the least width of 150 gives a half width of 75 / 0.5 = 150 local
  // units instead of 50.
  a.areaCentre = centre + shift;
  // Never smaller than the picture, wherever the offset puts it.
  a.areaHalf = {std::max(want.x * 0.5f / sx, half.x + std::abs(shift.x)),
                std::max(want.y * 0.5f / sy, half.y + std::abs(shift.y))};
  return a;
}

}  // namespace

bool PressArea::inPicture(Vec2 w) const {
  if (!valid) return false;
  Vec2 l = local.apply(w) - centre;
  return std::abs(l.x) <= half.x && std::abs(l.y) <= half.y;
}

bool PressArea::inArea(Vec2 w) const {
  if (!valid) return false;
  Vec2 l = local.apply(w) - areaCentre;
  return std::abs(l.x) <= areaHalf.x && std::abs(l.y) <= areaHalf.y;
}

float PressArea::distance(Vec2 w) const {
  if (!valid) return 1e9f;
  Vec2 l = local.apply(w) - centre;
  // Zero on an axis where the point lies within the picture: with half 50 by 50, a point at (80,
  // 40) is (30, 0) outside.
  Vec2 out{std::max(std::abs(l.x) - half.x, 0.0f), std::max(std::abs(l.y) - half.y, 0.0f)};
  return world.applyVector(out).length() * kCanvasUnitsPerWorldUnit;
}

void PressArea::canvasBounds(float out[4], bool picture) const {
  Vec2 c = picture ? centre : areaCentre, h = picture ? half : areaHalf;
  out[0] = out[1] = 1e9f;
  out[2] = out[3] = -1e9f;
  // All four corners are needed, since under a rotation any of them can be the outermost.
  for (Vec2 k : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
    Vec2 p = world.apply(c + k) * kCanvasUnitsPerWorldUnit;
    out[0] = std::min(out[0], p.x);
    out[1] = std::min(out[1], p.y);
    out[2] = std::max(out[2], p.x);
    out[3] = std::max(out[3], p.y);
  }
}

bool answersUiHere(const SceneObject& o) {
  for (auto& c : o.components())
    if ((c->uiEvents() & kAnyUiEvent) && c->isActiveAndEnabled()) return true;
  return false;
}

bool answersBoxPress(const SceneObject& o) {
  for (auto& c : o.components())
    if (c->answersBoxPress() && c->isActiveAndEnabled()) return true;
  return false;
}

PressArea uiPressArea(const SceneObject& o) { return makeArea(o, {0, 0}, o.size() * 0.5f, answersUiHere(o)); }

PressArea boxPressArea(const BoxTrigger& b) {
  // A box without a size of its own takes its object's.
  Vec2 s = (b.size.x == 0 && b.size.y == 0) ? b.object().size() : b.size;
  return makeArea(b.object(), b.offset, s * 0.5f, answersBoxPress(b.object()));
}

HitTester::HitTester(Engine& engine) {
  std::vector<Drawable> drawables = collectDrawables(engine);
  std::map<const SceneObject*, SortKey> top;  // a box is as high as the highest drawable on its object
  for (auto& d : drawables) {
    SortKey& k = top.try_emplace(&d.component->object(), SortKey{-1000, 0, 0}).first->second;
    if (k < d.key) k = d.key;
  }
  // Walked backwards so that graphics_ runs from topmost down; at() relies on this order when it
  // stops at the first match.
  for (auto it = drawables.rbegin(); it != drawables.rend(); ++it) {
    if (it->kind != DrawKind::Image && it->kind != DrawKind::Text) continue;
    SceneObject& o = it->component->object();
    bool target = it->kind == DrawKind::Image ? static_cast<Image*>(it->component)->raycastTarget
                                              : static_cast<Text*>(it->component)->raycastTarget;
    if (!target || !o.activeInHierarchy() || !groupsBlockRaycasts(o)) continue;
    bool pressable = answersUiHere(o);
    graphics_.push_back({&o, it->key, makeArea(o, {0, 0}, o.size() * 0.5f, pressable), pressable});
  }
  for (BoxTrigger* b : engine.physics().boxes()) {
    auto k = top.find(&b->object());
    // Boxes that answer no press are kept too, at their plain size, so that at() can still return
    // a receiver's box.
    boxes_.push_back({b, k == top.end() ? SortKey{-1000, 0, 0} : k->second, boxPressArea(*b), answersBoxPress(b->object())});
  }
}

PointerHit HitTester::at(Vec2 world, bool nearest) const {
  // As a press always landed: the topmost graphic under it, the topmost box.
  PointerHit hit;
  const Graphic* solid = nullptr;
  for (auto& g : graphics_)
    if (g.area.inPicture(world)) {
      solid = &g;
      break;
    }
  const Box* top = nullptr;
  for (auto& b : boxes_)
    if (b.area.inPicture(world) && (!top || top->key < b.key || top->key == b.key)) top = &b;
  // A graphic on the box's own object or on a child of it never hides the box, as it is part of
  // the same piece.
  auto hiddenBox = [&](const Box& b) {
    return solid && b.key < solid->key && solid->object != &b.box->object() &&
           !b.box->object().isAncestorOf(solid->object);
  };
  if (solid) hit.ui = solid->object;
  if (top && !hiddenBox(*top)) hit.box = top->box;
  if (!nearest || (hit.box && answersBoxPress(hit.box->object())) || answersUiFrom(hit.ui)) return hit;

  // On nothing that answers: the nearest picture whose enlarged area holds the press.
  struct Near {
    float distance;
    SortKey key;
    SceneObject* object;
    BoxTrigger* box;
  };
  const Near none{1e9f, {-2000, 0, 0}, nullptr, nullptr};
  Near best = none;
  auto consider = [&](Near n) {
    // Distance outranks drawing order: 20 units from a lower picture beats 35 from a higher one.
    if (n.distance < best.distance || (n.distance == best.distance && best.key < n.key)) best = n;
  };
  for (auto& g : graphics_) {
    if (&g == solid) break;  // what is drawn below the graphic under the press is hidden by it
    if (g.enlarged && g.area.inArea(world)) consider({g.area.distance(world), g.key, g.object, nullptr});
  }
  for (auto& b : boxes_)
    if (b.enlarged && !hiddenBox(b) && b.area.inArea(world))
      consider({b.area.distance(world), b.key, &b.box->object(), b.box});
  if (!best.object) return hit;
  // Starts afresh, so a receiver's box under the press is dropped in favour of the winner. The
  // winner's graphic and box are both filled in where their areas hold the press, whichever of
  // them won.
  PointerHit near;
  near.ui = hit.ui;
  for (auto& g : graphics_) {
    if (&g == solid) break;
    if (g.object == best.object && g.area.inArea(world)) near.ui = g.object;
  }
  if (best.box) {
    near.box = best.box;
  } else {
    for (auto& b : boxes_)
      if (&b.box->object() == best.object && b.enlarged && !hiddenBox(b) && b.area.inArea(world)) near.box = b.box;
  }
  return near;
}

}  // namespace tc
