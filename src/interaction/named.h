#pragma once
// The children a kitchen's code uses, each found by its name under one of the
// manager's reference fields, never by its place among its siblings: a scene
// edit that reorders children changes nothing, and one that renames or drops a
// child the code uses is caught by the scene contract.
//
//   // beside the manager, once:
//   inline const kit::Named<CakeManager> kBowlStars{&CakeManager::Main_Bowl, "starPoint"};
//   inline const kit::Named<CakeManager, Button> kDoorOpen{&CakeManager::oven, "doorOpen"};
//   inline const kit::NamedEach<IceCream_Manager> kCupTick{&IceCream_Manager::gridBtns, "tick"};
//   // in the code:
//   kit::starBurst(starParticles.get(), &kBowlStars(*this));
//   kDoorOpen(*this).setEnabled(true);
//   kit::show(&kCupTick(*this, i));
//
// Each declaration adds itself to the scene contract (sceneContract()): a test
// loads every kitchen's scene and checks that each child named for its
// managers is there, with the component named. A path may go down more than
// one level ("door/hint").
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/registry.h"
#include "platform/scene_object.h"

namespace tc::kit {

// One entry of the scene contract, as the test reads it.
struct ContractEntry {
  std::function<bool(const Component&)> ofManager;            // the component is the manager that names it
  std::function<std::vector<SceneObject*>(Component&)> from;  // the objects the path starts at
  std::string path;                                           // names below them, "/" between levels
  std::function<std::string()> component;                     // the component the code uses there ("" for none)
  std::function<bool(const SceneObject&)> has;                // that component is there
};
// Every child named by a kitchen, in the order declared.
const std::vector<ContractEntry>& sceneContract();

// The object at path below o, or a MissingReference naming o and the path.
SceneObject& childAt(const SceneObject* o, const char* path);

namespace detail {
void addToContract(ContractEntry e);
template <class T>
std::string componentName() {
  if constexpr (std::is_same_v<T, SceneObject>)
    return "";
  else
    return Registry::get().typeOf<T>().name;
}
template <class T>
bool hasComponent(const SceneObject& o) {
  if constexpr (std::is_same_v<T, SceneObject>)
    return true;
  else
    return o.get<T>() != nullptr;
}
template <class T>
T& as(SceneObject& o) {
  if constexpr (std::is_same_v<T, SceneObject>)
    return o;
  else
    return o.need<T>();
}
template <class M, class T>
void declare(std::function<std::vector<SceneObject*>(Component&)> from, const char* path) {
  addToContract({[](const Component& c) { return dynamic_cast<const M*>(&c) != nullptr; }, std::move(from), path,
                 &componentName<T>, &hasComponent<T>});
}
}  // namespace detail

// A child (or its component T) of the object a reference field holds.
template <class M, class T = SceneObject>
class Named {
 public:
  template <class R>
  Named(Ref<R> M::*field, const char* path)
      : parent_([field](const M& m) { return objectOfEntity((m.*field).get()); }), path_(path) {
    detail::declare<M, T>(
        [field](Component& c) { return std::vector<SceneObject*>{objectOfEntity((static_cast<M&>(c).*field).get())}; },
        path);
  }
  T& operator()(const M& m) const { return detail::as<T>(childAt(parent_(m), path_)); }
  // The child, or null once it is gone (renamed: a cut piece that became a chopped one).
  SceneObject* find(const M& m) const {
    SceneObject* at = parent_(m);
    for (std::string rest = path_; at;) {
      size_t slash = rest.find('/');
      at = at->findChild(rest.substr(0, slash));
      if (slash == std::string::npos) break;
      rest = rest.substr(slash + 1);
    }
    return at;
  }

 private:
  std::function<SceneObject*(const M&)> parent_;
  const char* path_;
};

// Several children of the object a reference field holds (the pictures of
// the ingredients lying in a bowl).
template <class M>
class NamedSet {
 public:
  NamedSet(Ref<SceneObject> M::*field, std::vector<const char*> paths) : field_(field), paths_(std::move(paths)) {
    for (const char* path : paths_)
      detail::declare<M, SceneObject>(
          [field](Component& c) { return std::vector<SceneObject*>{(static_cast<M&>(c).*field).get()}; }, path);
  }
  std::vector<Ref<SceneObject>> operator()(const M& m) const {
    std::vector<Ref<SceneObject>> out;
    for (const char* path : paths_) out.push_back(&childAt((m.*field_).get(), path));
    return out;
  }

 private:
  Ref<SceneObject> M::*field_;
  std::vector<const char*> paths_;
};

// The same child of each object of a list field (the tick of each cup button).
template <class M, class T = SceneObject>
class NamedEach {
 public:
  NamedEach(std::vector<Ref<SceneObject>> M::*field, const char* path) : field_(field), path_(path) {
    detail::declare<M, T>(
        [field](Component& c) {
          std::vector<SceneObject*> out;
          for (auto& r : static_cast<M&>(c).*field) out.push_back(r.get());
          return out;
        },
        path);
  }
  T& operator()(const M& m, int i) const {
    return detail::as<T>(childAt((m.*field_).at(static_cast<size_t>(i)).get(), path_));
  }

 private:
  std::vector<Ref<SceneObject>> M::*field_;
  const char* path_;
};

}  // namespace tc::kit
