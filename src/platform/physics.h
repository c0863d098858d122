#pragma once
// 2D box triggers and kinematic bodies. On each fixed step every pair of
// enabled boxes on active objects that overlap, where at least one is a trigger
// and at least one belongs to a 2D body (on its object or an ancestor), is
// reported: enter and stay on the first overlapping step, stay on each later
// one, exit when they part. Boxes are oriented rectangles in world space.
//
// A step costs about linear time in the number of boxes: candidate pairs come
// from a uniform grid over the boxes' bounds, and each box remembers its body
// until a body or the hierarchy changes.
#include <cstdint>
#include <unordered_map>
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
  static constexpr ComponentKind kKind = ComponentKind::BoxTrigger;
  BoxTrigger() : Component(kKind) {}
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

 private:
  friend class Physics;
  size_t slot_ = 0;  // index in the physics' list, while listed
  bool listed_ = false;
  uint64_t bodyVersion_ = 0;  // the physics' body version that body_ was found at
  const SceneObject* body_ = nullptr;
};

class Body2D : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Body2D;
  Body2D() : Component(kKind) {}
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
  // Every enabled box on an active object, in registration order.
  std::vector<BoxTrigger*> boxes() const;
  // Boxes and bodies register themselves when first woken and leave when destroyed,
  // so a step never searches the scene.
  void add(BoxTrigger* b);
  void remove(BoxTrigger* b);
  void addBody(SceneObject& o);
  void removeBody(SceneObject& o);
  // An object moved to another parent: the boxes under it may belong to another body.
  void hierarchyChanged() { ++bodyVersion_; }

 private:
  Engine& engine_;
  using Key = std::pair<uint64_t, uint64_t>;  // the two boxes' ids, packed
  static uint64_t pack(EntityId id) { return (static_cast<uint64_t>(id.index) << 32) | id.gen; }
  static EntityId unpack(uint64_t v) { return {static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)}; }
  std::vector<Key> contacts_;       // sorted
  std::vector<BoxTrigger*> boxes_;  // registration order; null where a box left (compacted now and then)
  size_t holes_ = 0;
  std::unordered_map<const SceneObject*, int> bodies_;  // objects carrying 2D bodies, with their count
  uint64_t bodyVersion_ = 1;
  const SceneObject* bodyOwner(BoxTrigger& b);
  void compact();
  std::vector<Component*> receivers_;  // scratch of step()
};

}  // namespace tc
