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

void Physics::step() {
  std::vector<BoxTrigger*> boxes = engine_.findObjectsOfType<BoxTrigger>();
  std::erase_if(boxes, [](BoxTrigger* b) { return !b->enabled(); });
  struct Hit {
    Ref<BoxTrigger> a, b;
    bool entered;
  };
  std::vector<Hit> hits;
  std::set<Key> now;
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      BoxTrigger* a = boxes[i];
      BoxTrigger* b = boxes[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      Body2D* ba = a->object().getInParent<Body2D>();
      Body2D* bb = b->object().getInParent<Body2D>();
      if (!ba && !bb) continue;
      if (ba && ba == bb) continue;
      if (!a->overlaps(*b)) continue;
      Key key{pack(a->id()), pack(b->id())};
      now.insert(key);
      hits.push_back({a, b, !contacts_.count(key)});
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
      engine_.guarded(*c, what == 0 ? "onTriggerEnter" : what == 1 ? "onTriggerStay" : "onTriggerExit", [&] {
        if (what == 0) c->onTriggerEnter(*other);
        else if (what == 1) c->onTriggerStay(*other);
        else c->onTriggerExit(*other);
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
  for (BoxTrigger* b : engine_.findObjectsOfType<BoxTrigger>())
    if (b->enabled() && b->containsWorldPoint(world)) out.push_back(b);
  return out;
}

}  // namespace tc
