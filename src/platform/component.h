#pragma once
// Components: the unit of behaviour attached to a scene object. Every hook the
// engine calls is a virtual here with an empty default; game behaviours derive
// from Behaviour (behaviour.h) and override what they use.
#include <string>

#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

class SceneObject;
class BoxTrigger;
struct TypeInfo;
struct UiPointerEvent;

// Which UI pointer events a component answers; the event system sends an event
// to the nearest object (the hit one or an ancestor) with a component that answers it.
enum UiEventMask : unsigned {
  kUiPointerDown = 1u << 0,
  kUiPointerUp = 1u << 1,
  kUiClick = 1u << 2,
  kUiBeginDrag = 1u << 3,
  kUiDrag = 1u << 4,
  kUiEndDrag = 1u << 5,
};

// The engine's own kinds of component, which the per-frame walks (drawing,
// hit tests, the main camera) tell apart by this tag rather than by casts.
enum class ComponentKind : unsigned char {
  Other,
  SpriteRenderer,
  Image,
  Text,
  ParticleEffect,
  Camera,
  Canvas,
  Button,
  BoxTrigger,
  Body2D,
};

class Component : public Entity {
 public:
  ~Component() override = default;
  ComponentKind kind() const { return kind_; }

  SceneObject& object() const { return *object_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool isStarted() const { return started_; }
  bool isBeingDestroyed() const { return dying_; }
  const TypeInfo& typeInfo() const { return *type_; }
  const std::string& typeName() const;

  // Lifecycle, in the engine's order: awake (first activation of the object),
  // onEnable, start (once, before the first frame update while enabled), update,
  // onDisable, onDestroy.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDestroy() {}
  // True for types that override update(); only those are visited each frame.
  virtual bool hasUpdate() const { return false; }

  // Pointer press, hold (every frame while pressed) and release on this object's box trigger.
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}
  // A piece that follows the pointer while held: with tap-to-carry on, a tap on
  // it and then a tap elsewhere drag it there (Input).
  virtual bool carriedByTap() const { return false; }
  // Answers presses on its box (a piece): its box takes presses over an
  // enlarged area (platform/hit_area.h).
  virtual bool answersBoxPress() const { return false; }
  // A piece that lands by coming near a place rather than by its box meeting a
  // receiver's (a coin into its outline): the world square its centre must
  // reach, for the layout check. False for every other component.
  virtual bool landingSquare(Vec2& centre, float& halfSide) const { return false; }
  // A UI tool worked by rubbing it: with tap-to-carry on, a tap on it rubs it
  // for a second (Input). Other things dragged (a carousel's swipe) are not.
  virtual bool rubbedByTap() const { return false; }
  // Trigger overlap: first physics step of an overlap, every step while it lasts, its end.
  virtual void onTriggerEnter(BoxTrigger& other) {}
  virtual void onTriggerStay(BoxTrigger& other) {}
  virtual void onTriggerExit(BoxTrigger& other) {}
  virtual void onApplicationFocus(bool focused) {}

  virtual unsigned uiEvents() const { return 0; }
  virtual void onUiPointerDown(const UiPointerEvent&) {}
  virtual void onUiPointerUp(const UiPointerEvent&) {}
  virtual void onUiClick(const UiPointerEvent&) {}
  virtual void onUiBeginDrag(const UiPointerEvent&) {}
  virtual void onUiDrag(const UiPointerEvent&) {}
  virtual void onUiEndDrag(const UiPointerEvent&) {}

 protected:
  explicit Component(ComponentKind kind = ComponentKind::Other) : kind_(kind) {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class SceneLoader;
  ComponentKind kind_;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool reportedEnabled_ = false;  // onEnable sent and not yet matched by onDisable
  bool dying_ = false;
};

// The component as a T, or null: by the kind tag for the engine's own kinds
// (no cast chain in per-frame walks), else by dynamic_cast.
template <class T>
T* componentAs(Component* c) {
  if constexpr (requires { T::kKind; })
    return c->kind() == T::kKind ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

}  // namespace tc
