/*
 * Turns a method binding from JSON into a target, method name and typed argument, then calls it on
 * demand. Loading has two stages: type, method and argument are checked at once, while the target
 * object is looked up in a deferred step. Firing goes through the engine by method name.
 */
#include "platform/binding.h"

#include "platform/engine.h"

namespace tc {

void Binding::fire() const {
  if (Component* c = target.get()) engine().call(*c, method, arg);
}

void fireAll(const std::vector<Binding>& bindings) {
  std::vector<Binding> copy = bindings;  // a handler may change the list
  for (auto& b : copy) b.fire();
}

void FieldCodec<Binding>::load(Binding& v, const json& j, FieldContext& c) {
  std::string targetPath = ".", call;
  json arg;
  if (j.is_string()) {
    call = j.get<std::string>();
  } else if (j.is_object()) {
    for (auto& [k, val] : j.items())
      if (k != "target" && k != "call" && k != "arg") c.fail("unknown key \"" + k + "\" in a method binding");
    if (!j.contains("call") || !j["call"].is_string()) c.fail("a method binding needs \"call\": \"Type.method\"");
    call = j["call"].get<std::string>();
    if (j.contains("target")) {
      if (!j["target"].is_string()) c.fail("\"target\" must be an object path");
      targetPath = j["target"].get<std::string>();
    }
    if (j.contains("arg")) arg = j["arg"];
  } else {
    c.fail("expected \"Type.method\" or {\"target\", \"call\", \"arg\"}, found " + j.dump());
  }
  // Splits at the first dot: "SettingPopup.HomeBtn" gives type SettingPopup and method HomeBtn.
  size_t dot = call.find('.');
  if (dot == std::string::npos) c.fail("\"" + call + "\" is not Type.method");
  std::string typeName = call.substr(0, dot), method = call.substr(dot + 1);
  const TypeInfo* type = Registry::get().find(typeName);
  if (!type) c.fail("unknown type \"" + typeName + "\" in binding \"" + call + "\"");
  const MethodInfo* m = type->findMethod(method);
  if (!m) c.fail(typeName + " has no method \"" + method + "\"");
  v.method = method;
  v.arg = parseArg(m->arg, arg, c.where());
  std::string where = c.where();
  auto resolve = c.resolver();
  // v is captured by reference, so the binding must stay at the same address until this runs; the
  // other captures are copies because the locals are gone by then.
  c.later([&v, targetPath, type, typeName, where, resolve] {
    SceneObject* o = resolve(targetPath);
    Component* found = nullptr;
    for (auto& comp : o->components())
      if (comp->typeInfo().isA(*type)) {
        found = comp.get();
        break;
      }
    if (!found) throw DataError(where + ": object \"" + o->path() + "\" has no " + typeName);
    v.target = found;
  });
}

}  // namespace tc
