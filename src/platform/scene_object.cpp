/*
 * Implements the object tree: activity, lookup by name, transforms, re-parenting and adding
 * components. World transforms and effective activity are not stored but worked out by walking the
 * parent chain, so a changed parent needs no update of its descendants. Changes that alter
 * effective activity are reported to the engine, while templates count as inactive and cause no
 * such calls.
 */
#include "platform/scene_object.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace tc {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}
SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return !template_;
}

void SceneObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  // Compares effective activity, not the flag. Under an inactive parent both values are false, so
  // the flag is stored and the engine is not told.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  bool now = activeInHierarchy();
  if (was == now || template_ || !Engine::exists()) return;
  if (now)
    engine().objectActivated(*this);
  else
    engine().objectDeactivated(*this);
}

SceneObject* SceneObject::child(int i) const {
  if (i < 0 || i >= childCount()) throw MissingReference(path() + " has no child " + std::to_string(i));
  return children_[i];
}

SceneObject* SceneObject::child(const std::string& n) const {
  if (SceneObject* c = findChild(n)) return c;
  throw MissingReference(path() + " has no child \"" + n + "\"");
}

SceneObject* SceneObject::findChild(const std::string& n) const {
  for (auto* c : children_)
    if (c->name == n) return c;
  return nullptr;
}

// Direct children win, then each subtree is searched in turn. With A/B/x and C/x below this
// object, "x" gives A/B/x, although C/x is nearer.
SceneObject* SceneObject::findDescendant(const std::string& n) const {
  for (auto* c : children_)
    if (c->name == n) return c;
  for (auto* c : children_)
    if (auto* d = c->findDescendant(n)) return d;
  return nullptr;
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return static_cast<int>(i);
  return -1;
}

// An object is not its own ancestor, which is why setParent() tests for itself separately.
bool SceneObject::isAncestorOf(const SceneObject* o) const {
  for (const SceneObject* p = o ? o->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

bool SceneObject::isPersistent() const {
  const SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  return r->persistent_;
}

Affine SceneObject::localMatrix() const {
  return Affine::trs(localPos_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
}

Affine SceneObject::worldMatrix() const {
  Affine m = localMatrix();
  // Each ancestor multiplies from the left, giving root * parent * local, so the local matrix is
  // applied first.
  for (const SceneObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

// Depth is a plain sum along the chain, untouched by scale or rotation; x and y go through the
// parent's matrix.
Vec3 SceneObject::position() const {
  float z = localPos_.z;
  for (const SceneObject* p = parent_; p; p = p->parent_) z += p->localPos_.z;
  Vec2 xy = parent_ ? parent_->worldMatrix().apply(localPos_.xy()) : localPos_.xy();
  return {xy.x, xy.y, z};
}

void SceneObject::setPosition(Vec3 w) {
  if (!parent_) {
    localPos_ = w;
    return;
  }
  Vec3 pw = parent_->position();
  // Undoes the parent's transform: under an unrotated parent at x 100 with scale 2, world x 140
  // becomes local 20.
  Vec2 xy = parent_->worldMatrix().inverse().apply(w.xy());
  localPos_ = {xy.x, xy.y, w.z - pw.z};
}

float SceneObject::rotationZ() const {
  float r = 0;
  for (const SceneObject* o = this; o; o = o->parent_) r += o->localEuler_.z;
  return r;
}

void SceneObject::setRotationZ(float worldDeg) { localEuler_.z = worldDeg - (parent_ ? parent_->rotationZ() : 0.0f); }

// Ignores rotation, so it is only approximate below a rotated parent with unequal x and y scales.
Vec2 SceneObject::lossyScale() const {
  Vec2 s{1, 1};
  for (const SceneObject* o = this; o; o = o->parent_) s = {s.x * o->localScale_.x, s.y * o->localScale_.y};
  return s;
}

void SceneObject::setParent(SceneObject* np, bool keepWorld) {
  if (np == parent_) return;
  // Checked before anything changes, since a cycle would make every walk up the parents endless.
  if (np == this || (np && isAncestorOf(np))) throw std::logic_error("cannot parent " + path() + " under itself");
  bool wasActive = activeInHierarchy();
  // World values must be read while the old parent is still linked.
  Vec3 wp = position();
  float wr = rotationZ();
  Vec2 ws = lossyScale();
  auto& from = parent_ ? parent_->children_ : engine().rootsMutable();
  std::erase(from, this);
  parent_ = np;
  engine().physics().hierarchyChanged();
  if (np)
    np->children_.push_back(this);
  else
    engine().rootsMutable().push_back(this);
  if (keepWorld) {
    Vec2 ps = np ? np->lossyScale() : Vec2{1, 1};
    // World scale 2 under a parent of scale 4 becomes 0.5. A parent scale of zero cannot be
    // divided out, so the world scale is used as it is.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, localScale_.z};
    setRotationZ(wr);
    setPosition(wp);
  }
  // Reported last, so the engine sees the new parent and the final transform.
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) {
    if (nowActive)
      engine().objectActivated(*this);
    else
      engine().objectDeactivated(*this);
  }
}

Component* SceneObject::addByType(const TypeInfo& type) {
  if (!type.create) throw std::logic_error("cannot add abstract type " + type.name);
  std::unique_ptr<Component> c = type.create();
  // Both links are set before the engine gets the component, as its methods follow them without a
  // null check. The type is kept by address and must outlive the component.
  c->object_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (!template_ && Engine::exists()) {
    engine().registerComponent(raw);
    // During a build waking is left out, because the loader has yet to fill in the fields.
    if (!engine().isBuilding() && activeInHierarchy()) engine().wakeComponent(*raw);
  }
  return raw;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_->isTemplate() && Engine::exists()) engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !dying_ && object_->activeInHierarchy(); }

const std::string& Component::typeName() const { return type_->name; }

}  // namespace tc
