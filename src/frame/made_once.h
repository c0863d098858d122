#pragma once
// The one object of its kind that serves the whole run (the parental gate, the
// screen that sends a child for a grown-up, the camera's flash): the live one,
// or made from its prefab the first time it is asked for. A prefab that cannot
// be made is thrown on, naming it: without the object its step cannot happen.
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"

namespace tc {

template <class T>
T& madeOnce(const std::string& prefab, const char* type) {
  if (auto* t = engine().findObjectOfType<T>(true)) return *t;
  engine().addSceneData(engine().assets().dir() + "/prefabs/" + prefab + ".json",
                        json{{"objects", json::array({{{"use", prefab}}})}});
  auto* t = engine().findObjectOfType<T>(true);
  if (!t) throw MissingReference("prefabs/" + prefab + ".json has no " + type);
  return *t;
}

}  // namespace tc
