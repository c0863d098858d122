#pragma once
// A scene object by its path under the scene's root "Canvas" ("table1/bowl"),
// as the kitchen tests name what they press; null when there is none.
#include <string>

#include "platform/engine.h"

namespace tctest {

inline tc::SceneObject* underCanvas(tc::Engine& engine, const std::string& path) {
  tc::SceneObject* o = nullptr;
  for (tc::SceneObject* r : engine.roots())
    if (r->name == "Canvas") o = r;
  for (size_t from = 0; o && from <= path.size();) {
    size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    o = o->findChild(path.substr(from, to - from));
    from = to + 1;
  }
  return o;
}

}  // namespace tctest
