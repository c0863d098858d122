#pragma once
// Scene objects: name, active flag, parent and ordered children, a transform and
// the components attached. Objects are created and destroyed through the Engine.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tc {

class SceneObject : public Entity {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  std::string name;

  // Active flag of the object itself, and whether it and all its ancestors are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool on);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int i) const;
  SceneObject* findChild(const std::string& childName) const;  // direct child by name
  // The direct child of that name, or a MissingReference naming the object and
  // the child: code that uses a child names it, so reordering a scene's
  // children changes nothing.
  SceneObject* child(const std::string& childName) const;
  SceneObject* findDescendant(const std::string& childName) const;
  int siblingIndex() const;
  // Re-parent. With keepWorld the world position, rotation and scale are kept.
  void setParent(SceneObject* newParent, bool keepWorld = true);
  bool isAncestorOf(const SceneObject* o) const;
  std::string path() const;  // "Root/Child/Leaf", for messages

  // Transform. Local values are relative to the parent; world values use the
  // whole chain. Rotation is euler degrees; 2D uses z.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p) { localPos_ = p; }
  Vec3 localEuler() const { return localEuler_; }
  void setLocalEuler(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  // Size of the object's rectangle in local units (UI images, texts, default trigger size).
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }

  Vec3 position() const;
  void setPosition(Vec3 world);
  float rotationZ() const;  // world rotation in degrees
  void setRotationZ(float worldDeg);
  Vec2 lossyScale() const;
  Affine worldMatrix() const;
  Affine localMatrix() const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->isBeingDestroyed())
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  // The component of type T, or a MissingReference naming the object and the
  // type: one broken reference costs one error-log line (the engine catches it
  // around every hook), not a crash at a null pointer.
  template <class T>
  T& need() const;
  template <class T>
  void getAll(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->isBeingDestroyed())
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
  }
  // Depth first, this object first; inactive descendants only when asked.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    getAll(out);
    for (auto* ch : children_) ch->getAllInChildren(out, includeInactive);
  }
  template <class T>
  T* getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  // Add a component of a registered type; it is woken and enabled at once when
  // the object is active (as a created component is).
  template <class T>
  T* add();
  Component* addByType(const TypeInfo& type);

  bool isPersistent() const;
  bool isTemplate() const { return template_; }
  bool isBeingDestroyed() const { return dying_; }

 private:
  friend class Engine;
  friend class SceneLoader;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<SceneObject*> children_;
  SceneObject* parent_ = nullptr;
  Vec3 localPos_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  Vec2 size_{100, 100};
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool template_ = false;
  bool dying_ = false;
  bool doomed_ = false;  // destruction asked for; happens at the end of the frame
};

}  // namespace tc

#include "platform/registry.h"

template <class T>
T* tc::SceneObject::add() {
  return static_cast<T*>(addByType(Registry::get().typeOf<T>()));
}

template <class T>
T& tc::SceneObject::need() const {
  if (T* c = get<T>()) return *c;
  throw MissingReference(
      "no " +
      std::string(Registry::get().has<T>() ? Registry::get().typeOf<T>().name.c_str() : "component of that kind") +
      " on " + path());
}
