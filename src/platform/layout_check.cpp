#include "platform/layout_check.h"

#include <algorithm>
#include <map>

#include "platform/assets.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace tc {

bool CanvasRect::overlaps(const CanvasRect& o, float inset) const {
  return std::min(x1, o.x1) - std::max(x0, o.x0) > 2 * inset && std::min(y1, o.y1) - std::max(y0, o.y0) > 2 * inset;
}

bool CanvasRect::contains(const CanvasRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }

void LayoutKey::bind(ClassBuilder<LayoutKey>& c) {
  c.field("decor", &LayoutKey::decor).field("overlaps", &LayoutKey::overlaps);
}

namespace {

constexpr CanvasRect kScreen{-kReferenceWidth / 2, -kReferenceHeight / 2, kReferenceWidth / 2, kReferenceHeight / 2};

CanvasRect rectOf(const SceneObject& o) {
  Affine m = o.worldMatrix();
  Vec2 h = o.size() * 0.5f;
  CanvasRect r{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
    Vec2 w = m.apply(c) * kCanvasUnitsPerWorldUnit;
    r.x0 = std::min(r.x0, w.x);
    r.y0 = std::min(r.y0, w.y);
    r.x1 = std::max(r.x1, w.x);
    r.y1 = std::max(r.y1, w.y);
  }
  return r;
}

// An image that shows something: enabled, not faded out, not filled to nothing.
bool shows(const Image& img) {
  if (!img.isActiveAndEnabled()) return false;
  if (img.color.a * groupAlphaOf(img.object()) < 0.02f) return false;
  return img.type != ImageType::Filled || img.fillAmount() > 0.001f;
}

bool interactive(const SceneObject& o) {
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->uiEvents() != 0 || dynamic_cast<BoxTrigger*>(c.get())) return true;
  }
  return false;
}

struct Item {
  SceneObject* object;
  CanvasRect rect;
  SortKey key;  // the highest drawable of the object; none for rectangles without a picture
  bool decor = false;
  const LayoutKey* layout = nullptr;
};

std::string label(const Item& i) {
  return (i.decor ? "decor \"" : "\"") + i.object->name + "\" (" + i.object->path() + ")";
}

bool meant(const Item& a, const Item& b) {
  if (a.decor && b.decor) return true;
  if (a.object->isAncestorOf(b.object) || b.object->isAncestorOf(a.object)) return true;
  auto names = [](const Item& x, const Item& y) {
    return x.layout &&
           std::find(x.layout->overlaps.begin(), x.layout->overlaps.end(), y.object->name) != x.layout->overlaps.end();
  };
  return names(a, b) || names(b, a);
}

// The drawing key an object without a picture would have: its canvas's layer
// and order, and its place in the hierarchy (as draw_order.cpp counts it).
void hierarchyKeys(Engine& e, SceneObject& o, int& seq, std::map<const SceneObject*, SortKey>& out) {
  if (!o.activeSelf()) return;
  ++seq;
  Canvas* cv = sortingCanvasOf(o);
  out[&o] =
      cv ? SortKey{e.assets().sortingLayerIndex(cv->sortingLayerName), cv->sortingOrder, seq} : SortKey{-1, 0, seq};
  for (SceneObject* ch : o.children()) hierarchyKeys(e, *ch, seq, out);
}

// What a child can reach on the screen as it stands: the interactive and key
// objects, less those off the screen or covered.
std::vector<Item> reachableItems(Engine& engine) {
  std::vector<Drawable> drawables = collectDrawables(engine);
  std::map<const SceneObject*, SortKey> top;  // highest showing image per object
  for (auto& d : drawables) {
    if (d.kind != DrawKind::Image || !shows(*static_cast<Image*>(d.component))) continue;
    SortKey& k = top[&d.component->object()];
    if (k < d.key) k = d.key;
  }

  std::vector<Item> items;
  for (auto& [o, key] : top) {
    auto* obj = const_cast<SceneObject*>(o);
    const LayoutKey* lk = obj->get<LayoutKey>();
    if (!interactive(*obj) && !(lk && lk->isActiveAndEnabled())) continue;
    items.push_back({obj, rectOf(*obj), key, lk && lk->decor, lk});
  }
  // Key objects and decor without a picture of their own: rectangles the scene names.
  std::map<const SceneObject*, SortKey> placed;
  int seq = 0;
  for (SceneObject* r : engine.roots()) hierarchyKeys(engine, *r, seq, placed);
  for (LayoutKey* lk : engine.findObjectsOfType<LayoutKey>()) {
    if (!lk->isActiveAndEnabled() || top.count(&lk->object())) continue;
    items.push_back({&lk->object(), rectOf(lk->object()), placed[&lk->object()], lk->decor, lk});
  }

  // Left out: off the screen, or covered whole by an image drawn above it that
  // takes the press, or by one that fills the screen (the next table's
  // background, a loading panel).
  auto reachable = [&](const Item& i) {
    if (!i.rect.overlaps(kScreen)) return false;
    for (auto& d : drawables) {
      if (d.kind != DrawKind::Image || !(i.key < d.key)) continue;
      auto* img = static_cast<Image*>(d.component);
      SceneObject& c = img->object();
      if (&c == i.object || i.object->isAncestorOf(&c) || !shows(*img)) continue;
      CanvasRect cover = rectOf(c);
      bool takesPress = img->raycastTarget && groupsBlockRaycasts(c);
      if ((takesPress && cover.contains(i.rect)) || cover.contains(kScreen)) return false;
    }
    return true;
  };
  items.erase(std::remove_if(items.begin(), items.end(), [&](const Item& i) { return !reachable(i); }), items.end());
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  return items;
}

}  // namespace

std::vector<PressableArea> pressableAreas(Engine& engine) {
  std::vector<PressableArea> out;
  for (const Item& i : reachableItems(engine))
    if (interactive(*i.object)) out.push_back({i.object->name, i.rect});
  return out;
}

std::vector<std::string> checkLayout(Engine& engine, const std::vector<BannerArea>& banners) {
  std::vector<Item> items = reachableItems(engine);
  std::vector<std::string> problems;
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j)
      if (items[i].rect.overlaps(items[j].rect, kLayoutInset) && !meant(items[i], items[j]))
        problems.push_back(label(items[j]) + " overlaps " + label(items[i]));
  for (auto& i : items) {
    if (i.decor) continue;
    for (auto& b : banners)
      if (i.rect.overlaps(b.rect, kLayoutInset)) problems.push_back(label(i) + " lies under " + b.name);
  }
  return problems;
}

}  // namespace tc
