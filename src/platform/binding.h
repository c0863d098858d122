#pragma once
// A method bound in data: a target component, a method name and a fixed
// argument, as buttons and UI events carry them.
//   "onClick": ["SettingPopup.HomeBtn",
//               {"target": "Main Camera", "call": "SelectionManager.nextScene", "arg": 2}]
// The short form names a type on the object that owns the field.
#include <string>

#include "platform/registry.h"

namespace tc {

struct Binding {
  Ref<Component> target;
  std::string method;
  Arg arg;
  void fire() const;  // calls the method; an empty target does nothing
};

template <>
struct FieldCodec<Binding> {
  static void load(Binding& v, const json& j, FieldContext& c);
  static void remap(Binding& v, const CloneMap& m) {
    if (Component* p = v.target.get()) v.target = m.remap(p);
  }
  static SceneObject* object(const Binding& v) { return objectOfEntity(v.target.get()); }
};

void fireAll(const std::vector<Binding>& bindings);

}  // namespace tc
