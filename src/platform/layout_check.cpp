#include "platform/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "platform/assets.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/hit_area.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace tc {

bool CanvasRect::overlaps(const CanvasRect& o, float inset) const {
  return std::min(x1, o.x1) - std::max(x0, o.x0) > 2 * inset && std::min(y1, o.y1) - std::max(y0, o.y0) > 2 * inset;
}

bool CanvasRect::contains(const CanvasRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }

void LayoutKey::bind(ClassBuilder<LayoutKey>& c) {
  c.field("decor", &LayoutKey::decor).field("grownUps", &LayoutKey::grownUps).field("overlaps", &LayoutKey::overlaps);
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

// A LayoutKey that only marks a screen for grown-ups names no rectangle of its own.
bool keyObject(const LayoutKey* lk) {
  return lk && lk->isActiveAndEnabled() && (lk->decor || !lk->grownUps || !lk->overlaps.empty());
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

// Canvas units a measure may fall short by in float arithmetic and still count.
constexpr float kRounding = 0.05f;

float gap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::max(b0 - a1, a0 - b1)); }

// Canvas units between two rectangles, 0 where they meet.
float distance(const CanvasRect& a, const CanvasRect& b) {
  return std::hypot(gap(a.x0, a.x1, b.x0, b.x1), gap(a.y0, a.y1, b.y0, b.y1));
}

CanvasRect boundsOf(const PressArea& a, bool picture) {
  float r[4];
  a.canvasBounds(r, picture);
  return {r[0], r[1], r[2], r[3]};
}

// The nearest banner to a target's rectangle, and the keep-clear rule.
void measureBanners(LayoutTarget& t, const CanvasRect& r, const std::vector<BannerArea>& banners,
                    std::vector<std::string>& problems) {
  for (auto& b : banners) {
    float d = distance(r, b.rect);
    if (d < t.bannerDistance) {
      t.bannerDistance = d;
      t.banner = b.name;
    }
  }
  if (t.bannerDistance < kBannerKeepClear - kRounding)
    problems.push_back(describe(t) + ": within the " + std::to_string(static_cast<int>(kBannerKeepClear)) +
                       " units kept clear round " + t.banner);
}

// Where presses round the centre of a pressable's hit area land on it: the
// run each way along the two axes, and whether a whole kMinHitArea square is its own.
struct Measured {
  float width = 0, height = 0;
  bool squareOwn = false;
  std::string takenBy;  // where presses on the square go instead ("nothing" off the screen or on a background)
};

Measured measure(const HitTester& hits, const SceneObject& o, bool box, const CanvasRect& area) {
  // The object a press at this canvas point goes to, null for none.
  auto goesTo = [&](Vec2 canvas) -> const SceneObject* {
    if (std::abs(canvas.x) > kReferenceWidth / 2 || std::abs(canvas.y) > kReferenceHeight / 2) return nullptr;
    PointerHit h = hits.at(canvas / kCanvasUnitsPerWorldUnit);
    if (box && h.box && &h.box->object() == &o) return &o;
    for (const SceneObject* u = h.ui; u; u = u->parent())
      if (answersUiHere(*u)) return u;
    if (h.box) return &h.box->object();
    return h.ui;
  };
  auto lands = [&](Vec2 canvas) { return goesTo(canvas) == &o; };
  Measured m;
  Vec2 c{(area.x0 + area.x1) / 2, (area.y0 + area.y1) / 2};
  if (!lands(c)) return m;
  constexpr float kStep = 2;
  auto run = [&](Vec2 dir, float most) {
    most -= 0.01f;  // the edge itself, short of rounding
    float d = 0;
    while (d < most) {
      float next = std::min(d + kStep, most);
      if (!lands(c + dir * next)) break;
      d = next;
    }
    return d + 0.01f;
  };
  float hw = (area.x1 - area.x0) / 2, hh = (area.y1 - area.y0) / 2;
  m.width = run({-1, 0}, hw) + run({1, 0}, hw);
  m.height = run({0, -1}, hh) + run({0, 1}, hh);
  m.squareOwn = true;
  constexpr int kGrid = 10;
  for (int i = 0; i <= kGrid && m.squareOwn; ++i)
    for (int j = 0; j <= kGrid && m.squareOwn; ++j) {
      const SceneObject* to = goesTo(c + Vec2{(i - kGrid / 2.0f), (j - kGrid / 2.0f)} * ((kMinHitArea - 0.02f) / kGrid));
      m.squareOwn = to == &o;
      if (!m.squareOwn) m.takenBy = to ? "\"" + to->name + "\"" : "nothing";
    }
  return m;
}

bool forGrownUps(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (const LayoutKey* k = p->get<LayoutKey>(); k && k->grownUps) return true;
  return false;
}

std::string units(float v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.0f", std::floor(v + 0.5f));
  return b;
}

std::string mm(float v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.1f", v * kMmPerCanvasUnit);
  return b;
}

// The screen as it stands: what is drawn, each object's drawing key, and the
// interactive and key objects a child can reach (less those off the screen or
// covered), in drawing order.
struct Scan {
  std::vector<Drawable> drawables;
  std::map<const SceneObject*, SortKey> top;     // highest showing image per object
  std::map<const SceneObject*, SortKey> placed;  // the key of an object without a picture
  std::vector<Item> items;

  explicit Scan(Engine& engine) : drawables(collectDrawables(engine)) {
    for (auto& d : drawables) {
      if (d.kind != DrawKind::Image || !shows(*static_cast<Image*>(d.component))) continue;
      SortKey& k = top[&d.component->object()];
      if (k < d.key) k = d.key;
    }
    for (auto& [o, key] : top) {
      auto* obj = const_cast<SceneObject*>(o);
      const LayoutKey* lk = obj->get<LayoutKey>();
      if (!interactive(*obj) && !keyObject(lk)) continue;
      items.push_back({obj, rectOf(*obj), key, lk && lk->decor, lk});
    }
    // Key objects and decor without a picture of their own: rectangles the scene names.
    int seq = 0;
    for (SceneObject* r : engine.roots()) hierarchyKeys(engine, *r, seq, placed);
    for (LayoutKey* lk : engine.findObjectsOfType<LayoutKey>()) {
      if (!keyObject(lk) || top.count(&lk->object())) continue;
      items.push_back({&lk->object(), rectOf(lk->object()), placed[&lk->object()], lk->decor, lk});
    }
    items.erase(std::remove_if(items.begin(), items.end(), [&](const Item& i) { return !reachable(i); }), items.end());
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  }

  // Left out: off the screen, or covered whole by an image drawn above it that
  // takes the press, or by one that fills the screen (the next table's
  // background, a loading panel).
  bool reachable(const Item& i) const {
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
  }
};

}  // namespace

std::vector<PressableArea> pressableAreas(Engine& engine) {
  std::vector<PressableArea> out;
  for (const Item& i : Scan(engine).items)
    if (interactive(*i.object)) out.push_back({i.object->name, i.rect});
  return out;
}

std::string describe(const LayoutTarget& t) {
  std::string s = t.label + ": " + (t.drop ? "drop area " : "hit area ") + units(t.width) + " x " + units(t.height) +
                  " (" + mm(t.width) + " x " + mm(t.height) + " mm)" + (t.grownUps ? " for grown-ups" : "");
  if (!t.banner.empty())
    s += ", " + units(t.bannerDistance) + " (" + mm(t.bannerDistance) + " mm) from " + t.banner;
  return s;
}

std::vector<std::string> checkLayout(Engine& engine, const std::vector<BannerArea>& banners) {
  return layoutReport(engine, banners).problems;
}

LayoutReport layoutReport(Engine& engine, const std::vector<BannerArea>& banners) {
  Scan scan(engine);
  const std::vector<Item>& items = scan.items;

  LayoutReport report;
  std::vector<std::string>& problems = report.problems;
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j)
      if (items[i].rect.overlaps(items[j].rect, kLayoutInset) && !meant(items[i], items[j]))
        problems.push_back(label(items[j]) + " overlaps " + label(items[i]));
  for (auto& i : items) {
    if (i.decor) continue;
    for (auto& b : banners)
      if (i.rect.overlaps(b.rect, kLayoutInset)) problems.push_back(label(i) + " lies under " + b.name);
  }

  // Hit areas and drop areas, where the finger lands: every object that takes
  // presses or drops, seen or not (a clear press area takes presses too), within
  // reach as above.
  std::map<const SceneObject*, SortKey> drawnTop;  // highest drawable per object, shown or not
  for (auto& d : scan.drawables) {
    SortKey& k = drawnTop.try_emplace(&d.component->object(), SortKey{-1000, 0, 0}).first->second;
    if (k < d.key) k = d.key;
  }
  std::vector<Item> targets;
  std::set<const SceneObject*> taken;
  auto target = [&](SceneObject& o) {
    if (!taken.insert(&o).second) return;
    auto k = drawnTop.find(&o);
    Item it{&o, rectOf(o), k != drawnTop.end() ? k->second : scan.placed[&o], false, o.get<LayoutKey>()};
    if (auto* b = o.get<BoxTrigger>(); b && b->isActiveAndEnabled()) {
      CanvasRect r = boundsOf(boxPressArea(*b), true);
      it.rect = {std::min(it.rect.x0, r.x0), std::min(it.rect.y0, r.y0), std::max(it.rect.x1, r.x1),
                 std::max(it.rect.y1, r.y1)};
    }
    if (scan.reachable(it)) targets.push_back(it);
  };
  for (auto& d : scan.drawables) {
    if (d.kind != DrawKind::Image && d.kind != DrawKind::Text) continue;
    SceneObject& o = d.component->object();
    bool ray = d.kind == DrawKind::Image ? static_cast<Image*>(d.component)->raycastTarget
                                         : static_cast<Text*>(d.component)->raycastTarget;
    if (ray && o.activeInHierarchy() && groupsBlockRaycasts(o) && answersUiHere(o)) target(o);
  }
  for (BoxTrigger* b : engine.physics().boxes()) target(b->object());
  std::sort(targets.begin(), targets.end(), [](const Item& a, const Item& b) { return a.key < b.key; });

  HitTester hits(engine);
  for (auto& i : targets) {
    SceneObject& o = *i.object;
    auto* box = o.get<BoxTrigger>();
    bool boxOn = box && box->isActiveAndEnabled();
    bool piece = boxOn && answersBoxPress(o);
    if (piece || answersUiHere(o)) {
      PressArea a = piece ? boxPressArea(*box) : uiPressArea(o);
      if (!a.valid) continue;
      CanvasRect area = boundsOf(a, false);
      Measured m = measure(hits, o, piece, area);
      LayoutTarget t{label(i), false, m.width, m.height};
      t.area = area;
      t.grownUps = forGrownUps(o);
      measureBanners(t, area, banners, problems);
      if (t.grownUps) {
        // A grown-up's finger: reported, not held to a child's sizes.
      } else if (std::min(m.width, m.height) < kMinHitArea - kRounding)
        problems.push_back(describe(t) + ": under " + units(kMinHitArea) + " x " + units(kMinHitArea));
      else if (!m.squareOwn)
        problems.push_back(describe(t) + ": presses on part of its " + units(kMinHitArea) + " x " +
                           units(kMinHitArea) + " square go to " + m.takenBy);
      report.targets.push_back(t);
    } else if (boxOn) {
      // A drop receiver: the box a carried piece's box must meet.
      PressArea a = boxPressArea(*box);
      if (!a.valid) continue;
      float sx = std::hypot(a.world.a, a.world.b) * kCanvasUnitsPerWorldUnit;
      float sy = std::hypot(a.world.c, a.world.d) * kCanvasUnitsPerWorldUnit;
      LayoutTarget t{label(i), true, 2 * a.half.x * sx, 2 * a.half.y * sy};
      t.area = boundsOf(a, true);
      measureBanners(t, boundsOf(a, true), banners, problems);
      if (std::min(t.width, t.height) < kMinDropArea - kRounding)
        problems.push_back(describe(t) + ": under " + units(kMinDropArea) + " across");
      report.targets.push_back(t);
    }
    for (auto& c : o.components()) {
      Vec2 at;
      float half = 0;
      if (!c->isActiveAndEnabled() || !c->landingSquare(at, half)) continue;
      float side = 2 * half * kCanvasUnitsPerWorldUnit;
      Vec2 mid = at * kCanvasUnitsPerWorldUnit;
      LayoutTarget t{label(i) + " into its place", true, side, side};
      t.area = {mid.x - side / 2, mid.y - side / 2, mid.x + side / 2, mid.y + side / 2};
      measureBanners(t, {mid.x - side / 2, mid.y - side / 2, mid.x + side / 2, mid.y + side / 2}, banners, problems);
      if (side < kMinDropArea - kRounding) problems.push_back(describe(t) + ": under " + units(kMinDropArea) + " across");
      report.targets.push_back(t);
    }
  }
  return report;
}

}  // namespace tc
