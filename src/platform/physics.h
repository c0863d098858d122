#pragma once
// 2D box triggers and kinematic bodies. On each fixed step every pair of
// enabled boxes on active objects that overlap, where at least one is a trigger
// and at least one belongs to a 2D body (on its object or an ancestor), is
// reported: enter and stay on the first overlapping step, stay on each later
// one, exit when they part. Boxes are oriented rectangles in world space.
#include <set>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

class Engine;
template <class T>
class ClassBuilder;

class BoxTrigger : public Component {
 public:
  Vec2 size;    // local units; (0, 0) means the object's size
  Vec2 offset;  // local units
  bool isTrigger = true;
  // The four world corners, counter-clockwise.
  void corners(Vec2 out[4]) const;
  bool containsWorldPoint(Vec2 p) const;
  bool overlaps(const BoxTrigger& other) const;
  void awake() override;
  void onDestroy() override;
  static void bind(ClassBuilder<BoxTrigger>& c);
};

class Body2D : public Component {
 public:
  bool kinematic = true;
  void awake() override;
  void onDestroy() override;
  static void bind(ClassBuilder<Body2D>& c);
};

class Physics {
 public:
  explicit Physics(Engine& e) : engine_(e) {}
  void step();
  void reset() { contacts_.clear(); }
  // Enabled boxes on active objects under a world point.
  std::vector<BoxTrigger*> boxesAt(Vec2 world) const;
  // Boxes and bodies register themselves when first woken and leave when destroyed,
  // so a step never searches the scene.
  void add(BoxTrigger* b) { boxes_.push_back(b); }
  void remove(BoxTrigger* b);
  void addBody(SceneObject& o);
  void removeBody(SceneObject& o);

 private:
  Engine& engine_;
  using Key = std::pair<uint64_t, uint64_t>;  // the two boxes' ids, packed
  static uint64_t pack(EntityId id) { return (static_cast<uint64_t>(id.index) << 32) | id.gen; }
  static EntityId unpack(uint64_t v) { return {static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)}; }
  std::set<Key> contacts_;
  std::vector<BoxTrigger*> boxes_;
  std::vector<std::pair<SceneObject*, int>> bodies_;  // objects carrying 2D bodies, with their count
  const SceneObject* bodyOwner(const SceneObject& o) const;
};

}  // namespace tc
