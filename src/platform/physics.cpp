#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/engine.h"

namespace tc {

void BoxTrigger::corners(Vec2 out[4]) const {
  Vec2 s = (size.x == 0 && size.y == 0) ? object().size() : size;
  Affine m = object().worldMatrix();
  Vec2 h = s * 0.5f;
  out[0] = m.apply({offset.x - h.x, offset.y - h.y});
  out[1] = m.apply({offset.x + h.x, offset.y - h.y});
  out[2] = m.apply({offset.x + h.x, offset.y + h.y});
  out[3] = m.apply({offset.x - h.x, offset.y + h.y});
}

bool BoxTrigger::containsWorldPoint(Vec2 p) const {
  Vec2 s = (size.x == 0 && size.y == 0) ? object().size() : size;
  Affine inv = object().worldMatrix().inverse();
  Vec2 l = inv.apply(p) - offset;
  return std::abs(l.x) <= s.x * 0.5f && std::abs(l.y) <= s.y * 0.5f;
}

namespace {
// Separating axis test for two convex quads.
bool separated(const Vec2 a[4], const Vec2 b[4]) {
  for (int i = 0; i < 4; ++i) {
    Vec2 e = a[(i + 1) % 4] - a[i];
    Vec2 n{-e.y, e.x};
    float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
    for (int k = 0; k < 4; ++k) {
      float pa = a[k].x * n.x + a[k].y * n.y, pb = b[k].x * n.x + b[k].y * n.y;
      amin = std::min(amin, pa);
      amax = std::max(amax, pa);
      bmin = std::min(bmin, pb);
      bmax = std::max(bmax, pb);
    }
    if (amax < bmin || bmax < amin) return true;
  }
  return false;
}
}  // namespace

bool BoxTrigger::overlaps(const BoxTrigger& o) const {
  Vec2 a[4], b[4];
  corners(a);
  o.corners(b);
  return !separated(a, b) && !separated(b, a);
}

void BoxTrigger::bind(ClassBuilder<BoxTrigger>& c) {
  c.field("size", &BoxTrigger::size).field("offset", &BoxTrigger::offset).field("isTrigger", &BoxTrigger::isTrigger);
}

void Body2D::bind(ClassBuilder<Body2D>& c) { c.field("kinematic", &Body2D::kinematic); }

void BoxTrigger::awake() { engine().physics().add(this); }
void BoxTrigger::onDestroy() { engine().physics().remove(this); }
void Body2D::awake() { engine().physics().addBody(object()); }
void Body2D::onDestroy() { engine().physics().removeBody(object()); }

void Physics::add(BoxTrigger* b) {
  if (b->listed_) return;
  b->listed_ = true;
  b->slot_ = boxes_.size();
  boxes_.push_back(b);
}

void Physics::remove(BoxTrigger* b) {
  if (!b->listed_) return;
  b->listed_ = false;
  boxes_[b->slot_] = nullptr;
  // Leaving costs nothing; the list closes up once half of it is holes, so a
  // scene's teardown is linear too.
  if (++holes_ * 2 > boxes_.size()) compact();
}

void Physics::compact() {
  std::erase(boxes_, nullptr);
  for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->slot_ = i;
  holes_ = 0;
}

void Physics::addBody(SceneObject& o) {
  ++bodies_[&o];
  ++bodyVersion_;
}

void Physics::removeBody(SceneObject& o) {
  auto it = bodies_.find(&o);
  if (it == bodies_.end()) return;
  if (--it->second <= 0) bodies_.erase(it);
  ++bodyVersion_;
}

// A box belongs to the nearest body on its object or above it.
const SceneObject* Physics::bodyOwner(BoxTrigger& b) {
  if (b.bodyVersion_ == bodyVersion_) return b.body_;
  b.body_ = nullptr;
  for (const SceneObject* p = &b.object(); p; p = p->parent())
    if (bodies_.count(p)) {
      b.body_ = p;
      break;
    }
  b.bodyVersion_ = bodyVersion_;
  return b.body_;
}

namespace {

struct Box {
  BoxTrigger* box;
  Vec2 c[4];
  Vec2 lo, hi;
  const SceneObject* body;
};

// Whether the pair is reported, as the sweep below compares them (a before b in x order).
bool reportable(const Box& A, const Box& B) {
  if (!A.box->isTrigger && !B.box->isTrigger) return false;
  if (!A.body && !B.body) return false;
  if (A.body && A.body == B.body) return false;
  if (A.hi.x < B.lo.x || B.hi.x < A.lo.x) return false;
  if (A.hi.y < B.lo.y || B.hi.y < A.lo.y) return false;
  return !separated(A.c, B.c) && !separated(B.c, A.c);
}

// Candidate pairs (indices into live, i < j), in (i, j) order, from a uniform
// grid: each box is entered in the cells its bounds touch, and a pair is taken
// only in the cell holding the larger of their lower corners, so once. Boxes
// spanning very many cells are compared with every box instead.
void candidatePairs(const std::vector<Box>& live, std::vector<std::pair<uint32_t, uint32_t>>& out) {
  size_t n = live.size();
  if (n < 2) return;
  // Cells about as large as the typical box, so each box sits in a few.
  std::vector<float> extents;
  extents.reserve(n);
  for (const Box& b : live) {
    float e = std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y);
    extents.push_back(std::isfinite(e) ? e : 0.0f);
  }
  std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(n / 2), extents.end());
  float inv = 1.0f / std::max(extents[n / 2], 1e-3f);
  constexpr long kMaxCellsPerBox = 64;
  auto cellOf = [inv](float v) { return static_cast<long>(std::floor(v * inv)); };
  auto keyOf = [](long x, long y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  };
  struct Range {
    long x0, x1, y0, y1;
  };
  std::vector<Range> ranges(n);
  std::vector<uint32_t> large;
  std::vector<char> kind(n, 0);  // 0: in the grid, 1: large, 2: nowhere (not finite)
  size_t entries = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const Box& b = live[i];
    // A box at no finite place overlaps nothing (and has no cell).
    if (!std::isfinite(b.lo.x) || !std::isfinite(b.lo.y) || !std::isfinite(b.hi.x) || !std::isfinite(b.hi.y)) {
      kind[i] = 2;
      continue;
    }
    Range r{cellOf(b.lo.x), cellOf(b.hi.x), cellOf(b.lo.y), cellOf(b.hi.y)};
    if ((r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > kMaxCellsPerBox) {
      kind[i] = 1;
      large.push_back(i);
      continue;
    }
    ranges[i] = r;
    entries += static_cast<size_t>((r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1));
  }
  // Cells in an open-addressed table; each cell's boxes in one run of `members`, ascending.
  size_t cap = 16;
  while (cap < entries * 2) cap <<= 1;
  std::vector<uint64_t> keys(cap);
  std::vector<uint32_t> slotCount(cap, 0), slotStart(cap);
  std::vector<char> used(cap, 0);
  auto slotOf = [&](uint64_t key) {
    size_t h = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (cap - 1);
    while (used[h] && keys[h] != key) h = (h + 1) & (cap - 1);
    return h;
  };
  auto eachCell = [&](uint32_t i, auto&& fn) {
    const Range& r = ranges[i];
    for (long x = r.x0; x <= r.x1; ++x)
      for (long y = r.y0; y <= r.y1; ++y) fn(keyOf(x, y));
  };
  for (uint32_t i = 0; i < n; ++i)
    if (kind[i] == 0)
      eachCell(i, [&](uint64_t key) {
        size_t h = slotOf(key);
        used[h] = 1;
        keys[h] = key;
        ++slotCount[h];
      });
  uint32_t total = 0;
  for (size_t h = 0; h < cap; ++h) {
    slotStart[h] = total;
    total += slotCount[h];
    slotCount[h] = 0;
  }
  std::vector<uint32_t> members(total);
  for (uint32_t i = 0; i < n; ++i)
    if (kind[i] == 0)
      eachCell(i, [&](uint64_t key) {
        size_t h = slotOf(key);
        members[slotStart[h] + slotCount[h]++] = i;
      });
  std::vector<uint32_t> partners;
  for (uint32_t i = 0; i < n; ++i) {
    if (kind[i] == 2) continue;
    partners.clear();
    if (kind[i] == 0) {
      const Box& A = live[i];
      eachCell(i, [&](uint64_t key) {
        size_t h = slotOf(key);
        const uint32_t* m = members.data() + slotStart[h];
        for (uint32_t k = 0; k < slotCount[h]; ++k) {
          uint32_t j = m[k];
          if (j <= i) continue;
          const Box& B = live[j];
          if (keyOf(cellOf(std::max(A.lo.x, B.lo.x)), cellOf(std::max(A.lo.y, B.lo.y))) == key) partners.push_back(j);
        }
      });
      for (uint32_t j : large)
        if (j > i) partners.push_back(j);
    } else {
      for (uint32_t j = i + 1; j < n; ++j)
        if (kind[j] != 2) partners.push_back(j);
    }
    std::sort(partners.begin(), partners.end());
    for (uint32_t j : partners) out.push_back({i, j});
  }
}

}  // namespace

void Physics::step() {
  if (bodies_.empty() && contacts_.empty()) return;  // nothing can be reported
  std::vector<Box> live;
  live.reserve(boxes_.size());
  for (BoxTrigger* b : boxes_) {
    if (!b || !b->enabled() || b->isBeingDestroyed() || !b->object().activeInHierarchy()) continue;
    Box x{b, {}, {}, {}, bodyOwner(*b)};
    b->corners(x.c);
    x.lo = x.hi = x.c[0];
    for (const Vec2& p : x.c) {
      x.lo = {std::min(x.lo.x, p.x), std::min(x.lo.y, p.y)};
      x.hi = {std::max(x.hi.x, p.x), std::max(x.hi.y, p.y)};
    }
    live.push_back(x);
  }
  struct Hit {
    Ref<BoxTrigger> a, b;
    bool entered;
  };
  std::vector<Hit> hits;
  std::vector<Key> now;
  // Ordered along x (ties in registration order): pairs are reported in that
  // order, the first of each pair being the one further left.
  std::stable_sort(live.begin(), live.end(), [](const Box& a, const Box& b) { return a.lo.x < b.lo.x; });
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  candidatePairs(live, pairs);
  for (auto [i, j] : pairs) {
    const Box& A = live[i];
    const Box& B = live[j];
    if (!reportable(A, B)) continue;
    Key key{pack(A.box->id()), pack(B.box->id())};
    now.push_back(key);
    hits.push_back({A.box, B.box, !std::binary_search(contacts_.begin(), contacts_.end(), key)});
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  std::vector<std::pair<Ref<BoxTrigger>, Ref<BoxTrigger>>> exits;
  for (auto& k : contacts_)
    if (!std::binary_search(now.begin(), now.end(), k))
      exits.push_back({Ref<BoxTrigger>(static_cast<BoxTrigger*>(EntityTable::current().resolve(unpack(k.first)))),
                       Ref<BoxTrigger>(static_cast<BoxTrigger*>(EntityTable::current().resolve(unpack(k.second))))});
  contacts_ = std::move(now);

  // Tell the behaviours of both objects. A handler may hide or destroy either
  // side, so each call re-checks what is still live and active. The engine's
  // own components (drawing, boxes, bodies) have no trigger hooks.
  auto tell = [&](BoxTrigger* self, BoxTrigger* other, int what) {
    std::vector<Component*>& comps = receivers_;
    comps.clear();
    for (auto& c : self->object().components())
      if (c->kind() == ComponentKind::Other) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!self->object().activeInHierarchy()) return;
      if (!c->isActiveAndEnabled()) continue;
      engine_.guarded(*c,
                      what == 0   ? "onTriggerEnter"
                      : what == 1 ? "onTriggerStay"
                                  : "onTriggerExit",
                      [&] {
                        if (what == 0)
                          c->onTriggerEnter(*other);
                        else if (what == 1)
                          c->onTriggerStay(*other);
                        else
                          c->onTriggerExit(*other);
                      });
    }
  };
  for (auto& h : hits) {
    if (!h.entered) continue;
    if (h.a && h.b) tell(h.a.get(), h.b.get(), 0);
    if (h.a && h.b) tell(h.b.get(), h.a.get(), 0);
  }
  for (auto& h : hits) {
    if (h.a && h.b && h.a->isActiveAndEnabled() && h.b->isActiveAndEnabled()) tell(h.a.get(), h.b.get(), 1);
    if (h.a && h.b && h.a->isActiveAndEnabled() && h.b->isActiveAndEnabled()) tell(h.b.get(), h.a.get(), 1);
  }
  for (auto& [a, b] : exits) {
    if (a && b) {
      tell(a.get(), b.get(), 2);
      tell(b.get(), a.get(), 2);
    }
  }
}

std::vector<BoxTrigger*> Physics::boxesAt(Vec2 world) const {
  std::vector<BoxTrigger*> out;
  for (BoxTrigger* b : boxes())
    if (b->containsWorldPoint(world)) out.push_back(b);
  return out;
}

std::vector<BoxTrigger*> Physics::boxes() const {
  std::vector<BoxTrigger*> out;
  for (BoxTrigger* b : boxes_)
    if (b && b->enabled() && !b->isBeingDestroyed() && b->object().activeInHierarchy()) out.push_back(b);
  return out;
}

}  // namespace tc
