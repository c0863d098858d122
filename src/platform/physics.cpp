#include "platform/physics.h"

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

void Physics::remove(BoxTrigger* b) { std::erase(boxes_, b); }

void Physics::addBody(SceneObject& o) {
  for (auto& [obj, n] : bodies_)
    if (obj == &o) {
      ++n;
      return;
    }
  bodies_.push_back({&o, 1});
}

void Physics::removeBody(SceneObject& o) {
  for (auto& [obj, n] : bodies_)
    if (obj == &o) --n;
  std::erase_if(bodies_, [](const auto& b) { return b.second <= 0; });
}

// A box belongs to the nearest body on its object or above it.
const SceneObject* Physics::bodyOwner(const SceneObject& o) const {
  for (const SceneObject* p = &o; p; p = p->parent())
    for (auto& [obj, n] : bodies_)
      if (obj == p) return p;
  return nullptr;
}

void Physics::step() {
  if (bodies_.empty() && contacts_.empty()) return;  // nothing can be reported
  struct Box {
    BoxTrigger* box;
    Vec2 c[4];
    Vec2 lo, hi;
    const SceneObject* body;
  };
  std::vector<Box> live;
  live.reserve(boxes_.size());
  for (BoxTrigger* b : boxes_) {
    if (!b->enabled() || b->isBeingDestroyed() || !b->object().activeInHierarchy()) continue;
    Box x{b, {}, {}, {}, bodyOwner(b->object())};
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
  std::set<Key> now;
  // Sweep along x: only boxes whose x ranges meet are compared.
  std::stable_sort(live.begin(), live.end(), [](const Box& a, const Box& b) { return a.lo.x < b.lo.x; });
  for (size_t i = 0; i < live.size(); ++i) {
    for (size_t j = i + 1; j < live.size() && live[j].lo.x <= live[i].hi.x; ++j) {
      const Box& A = live[i];
      const Box& B = live[j];
      if (!A.box->isTrigger && !B.box->isTrigger) continue;
      if (!A.body && !B.body) continue;
      if (A.body && A.body == B.body) continue;
      if (A.hi.y < B.lo.y || B.hi.y < A.lo.y) continue;
      if (separated(A.c, B.c) || separated(B.c, A.c)) continue;
      Key key{pack(A.box->id()), pack(B.box->id())};
      now.insert(key);
      hits.push_back({A.box, B.box, !contacts_.count(key)});
    }
  }
  std::vector<std::pair<Ref<BoxTrigger>, Ref<BoxTrigger>>> exits;
  for (auto& k : contacts_)
    if (!now.count(k))
      exits.push_back({Ref<BoxTrigger>(static_cast<BoxTrigger*>(EntityTable::current().resolve(unpack(k.first)))),
                       Ref<BoxTrigger>(static_cast<BoxTrigger*>(EntityTable::current().resolve(unpack(k.second))))});
  contacts_ = std::move(now);

  // Tell the behaviours of both objects. A handler may hide or destroy either
  // side, so each call re-checks what is still live and active.
  auto tell = [&](BoxTrigger* self, BoxTrigger* other, int what) {
    std::vector<Component*> comps;
    for (auto& c : self->object().components()) comps.push_back(c.get());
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
  for (BoxTrigger* b : boxes_)
    if (b->enabled() && !b->isBeingDestroyed() && b->object().activeInHierarchy() && b->containsWorldPoint(world))
      out.push_back(b);
  return out;
}

}  // namespace tc
