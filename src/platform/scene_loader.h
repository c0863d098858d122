#pragma once
// Builds scene objects from scene data. The format is meant to be written by
// hand: defaults are omitted and repeated pieces come from templates.
//
//   { "templates": { "star": { "ParticleEffect": { "preset": "stars" } } },
//     "objects": [
//       { "name": "Canvas", "Canvas": {}, "children": [
//         { "name": "Bar", "pos": [0, -300], "size": [860, 56],
//           "Image": { "sprite": "ui/bar_fill", "fill": 0 } } ] },
//       { "use": "star", "name": "burst", "active": false } ] }
//
// Object keys: name, active, pos, rot, scale, size, persistent, use, children;
// every other key names a component type and holds its fields (an array of field
// objects adds several components of that type). Errors name the file, the
// object path and the field.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace tc {

class Engine;
class SceneObject;

class SceneLoader {
 public:
  SceneLoader(Engine& engine, std::string file);
  ~SceneLoader();
  // Builds every object of the file (not yet woken) and resolves references.
  std::vector<SceneObject*> build(const nlohmann::ordered_json& data);
  // The file's own templates, for expand() without build().
  void useTemplates(const nlohmann::ordered_json& templates) { templatesData_ = templates; }
  // Expands "use" against the file's templates and the shared prefabs.
  nlohmann::ordered_json expand(const nlohmann::ordered_json& obj, const std::string& where, int depth = 0);

 private:
  class Context;
  friend class Context;
  SceneObject* buildObject(const nlohmann::ordered_json& obj, SceneObject* parent, bool isTemplate,
                           const std::string& where);
  SceneObject* templateObject(const std::string& name, const std::string& where);
  SceneObject* resolve(const std::string& path, SceneObject* from, const std::string& where);
  [[noreturn]] void fail(const std::string& where, const std::string& msg) const;

  Engine& engine_;
  std::string file_;
  nlohmann::ordered_json templatesData_;
  std::unordered_map<std::string, SceneObject*> templates_;
  std::vector<SceneObject*> roots_;
  std::vector<std::function<void()>> fixups_;
};

}  // namespace tc
