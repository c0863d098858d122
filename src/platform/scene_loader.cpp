/*
 * Turns parsed scene JSON into a tree of objects with components. build() creates each listed
 * object through buildObject(), which merges its template data with expand(), adds the components
 * and then recurses into the children. Field loaders reach assets and other objects through a
 * Context and can queue work that must wait until the listed objects exist; build() runs that
 * queue last. Paths are looked up in the roots collected so far, which also serve as the list to
 * destroy when a load fails.
 */
#include "platform/scene_loader.h"

#include <set>

#include "platform/assets.h"
#include "platform/engine.h"

namespace tc {

namespace {
// Keys that are not component types. expand() replaces these whole instead of merging them, and
// buildObject() skips them when adding components, so a new object key must be listed here or it
// fails as an unknown component. "comment" is accepted and has no effect.
const std::set<std::string> kObjectKeys = {"name", "active",     "pos", "rot",      "scale",
                                           "size", "persistent", "use", "children", "comment"};

// Both bounds are inclusive: with 2 and 3, [1, 2] and [1, 2, 3] pass.
bool isNumberArray(const nlohmann::ordered_json& j, size_t lo, size_t hi) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
}  // namespace

// What a field's loader sees while it reads a value. One is made per component, and its place text
// is changed before each field.
class SceneLoader::Context : public FieldContext {
 public:
  Context(SceneLoader& l, SceneObject* o, std::string where) : loader_(l), object_(o), where_(std::move(where)) {}
  std::string where() const override { return where_; }
  std::function<SceneObject*(const std::string&)> resolver() override {
    // Captures copies instead of this, since the Context is a local of buildObject() and is gone
    // when a queued fixup calls the resolver. The loader itself must still be alive then.
    SceneLoader* l = &loader_;
    SceneObject* o = object_;
    std::string w = where_;
    return [l, o, w](const std::string& path) { return l->resolve(path, o, w); };
  }
  void later(std::function<void()> fixup) override { loader_.fixups_.push_back(std::move(fixup)); }
  const Sprite* sprite(const std::string& name) override {
    // An asset error names only the asset, so it is raised again through the context, which knows
    // the field that asked.
    try {
      return engine().assets().sprite(name);
    } catch (const DataError& e) {
      fail(e.what());
    }
  }
  const AnimationClip* clip(const std::string& name) override {
    try {
      return engine().assets().clip(name);
    } catch (const DataError& e) {
      fail(e.what());
    }
  }
  const AudioClip* audio(const std::string& name) override {
    try {
      return engine().assets().audio(name);
    } catch (const DataError& e) {
      fail(e.what());
    }
  }
  void setWhere(std::string w) { where_ = std::move(w); }

 private:
  SceneLoader& loader_;
  SceneObject* object_;
  std::string where_;
};

SceneLoader::SceneLoader(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}
SceneLoader::~SceneLoader() = default;

void SceneLoader::fail(const std::string& where, const std::string& msg) const {
  throw DataError(file_ + ": " + (where.empty() ? "" : where + ": ") + msg);
}

// Lays the object's keys over its template, after the template's own "use" is expanded. With
// template Image {"sprite": "a", "fill": 1}, an object giving Image {"fill": 0} gets sprite "a"
// and fill 0. The result holds no "use"; children are left unexpanded until buildObject() reaches
// them.
nlohmann::ordered_json SceneLoader::expand(const nlohmann::ordered_json& obj, const std::string& where, int depth) {
  if (!obj.is_object()) fail(where, "expected an object, found " + obj.dump());
  if (!obj.contains("use")) return obj;
  // Cycles are found by depth, not by name: a "use" at depth 17 fails, even in a chain that would
  // end.
  if (depth > 16) fail(where, "templates use each other in a cycle");
  const auto& use = obj["use"];
  if (!use.is_string()) fail(where, "\"use\" must name a template");
  std::string name = use.get<std::string>();
  nlohmann::ordered_json base;
  // The file's own template hides a shared prefab of the same name.
  if (templatesData_.contains(name)) {
    base = templatesData_[name];
  } else {
    try {
      base = engine_.assets().prefab(name);
    } catch (const DataError& e) {
      fail(where, "\"use\": unknown template \"" + name + "\" (" + e.what() + ")");
    }
  }
  base = expand(base, where + " (template " + name + ")", depth + 1);
  for (auto& [k, v] : obj.items()) {
    if (k == "use") continue;
    // Children add to the template's, which come first; they cannot replace them.
    if (k == "children" && base.contains("children") && v.is_array()) {
      for (auto& ch : v) base["children"].push_back(ch);
    } else if (!kObjectKeys.count(k) && v.is_object() && base.contains(k) && base[k].is_object()) {
      for (auto& [fk, fv] : v.items()) base[k][fk] = fv;  // component fields override one by one
    } else {
      // Positions, lists and new components replace the template's value whole. A replaced key
      // keeps its place in the order, and a new one goes last.
      base[k] = v;
    }
  }
  return base;
}

// Meant for one call per loader: roots_ and fixups_ are not cleared, so a second call would run
// the old fixups again.
std::vector<SceneObject*> SceneLoader::build(const nlohmann::ordered_json& data) {
  if (!data.is_object()) fail("", "a scene file holds one JSON object");
  for (auto& [k, v] : data.items())
    if (k != "objects" && k != "templates" && k != "comment") fail("", "unknown top-level key \"" + k + "\"");
  if (data.contains("templates")) {
    if (!data["templates"].is_object()) fail("templates", "expected an object of named templates");
    templatesData_ = data["templates"];
  }
  if (!data.contains("objects") || !data["objects"].is_array()) fail("", "expected \"objects\": [ ... ]");
  try {
    for (auto& o : data["objects"]) buildObject(o, nullptr, false, "");
    // The size is read again on each turn because a fixup that resolves "@name" may build a
    // template, whose fields can queue further fixups.
    for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
  } catch (...) {
    for (SceneObject* r : roots_) engine_.destroyImmediate(r);
    throw;
  }
  return roots_;
}

// Builds a template object once per name, so all "@star" references of this file share one object.
// "use" instead copies the data into each object.
SceneObject* SceneLoader::templateObject(const std::string& name, const std::string& where) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return it->second;
  nlohmann::ordered_json data;
  if (templatesData_.contains(name)) {
    data = templatesData_[name];
  } else {
    try {
      data = engine_.assets().prefab(name);
    } catch (const DataError& e) {
      fail(where, "unknown template \"@" + name + "\"");
    }
  }
  SceneObject* t = buildObject(data, nullptr, true, "@" + name);
  templates_[name] = t;
  return t;
}

// Accepts "Canvas/Bar" from a root, "./Bar" or "../Bar" relative to the referring object, "@star"
// for a template and "#2" for the third child. An empty path means no object and gives null; a
// path that leads nowhere throws.
SceneObject* SceneLoader::resolve(const std::string& path, SceneObject* from, const std::string& where) {
  auto bad = [&](const std::string& why) -> SceneObject* {
    throw DataError(where + ": reference \"" + path + "\": " + why);
  };
  if (path.empty()) return nullptr;
  if (path[0] == '@') return templateObject(path.substr(1), where);
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  SceneObject* cur = nullptr;
  size_t i = 0;
  // The index stays 0 here so that the loop below handles the leading dots itself. A root's name
  // is used up at once, so that case goes on from part 1.
  if (parts[0] == "." || parts[0] == "..") {
    cur = from;
  } else {
    // Roots of this file win over roots of the same name elsewhere in the engine.
    for (SceneObject* r : roots_)
      if (r->name == parts[0]) {
        cur = r;
        break;
      }
    if (!cur)
      for (SceneObject* r : engine_.roots())
        if (r->name == parts[0]) {
          cur = r;
          break;
        }
    if (!cur) return bad("no root object named \"" + parts[0] + "\"");
    i = 1;
  }
  for (; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == ".") continue;
    if (p == "..") {
      cur = cur->parent();
      if (!cur) return bad("goes above the root");
    } else if (!p.empty() && p[0] == '#') {
      int k = std::atoi(p.c_str() + 1);
      if (k < 0 || k >= cur->childCount()) return bad("\"" + cur->path() + "\" has no child " + p);
      cur = cur->children()[k];
    } else {
      SceneObject* next = cur->findChild(p);
      if (!next) return bad("\"" + cur->path() + "\" has no child named \"" + p + "\"");
      cur = next;
    }
  }
  return cur;
}

SceneObject* SceneLoader::buildObject(const nlohmann::ordered_json& raw, SceneObject* parent, bool isTemplate,
                                      const std::string& parentWhere) {
  // A "use" error names the object that asked for the template, when it has a name.
  std::string useWhere = parentWhere.empty() ? "objects" : parentWhere;
  if (raw.is_object() && raw.contains("name") && raw["name"].is_string())
    useWhere =
        parentWhere.empty() ? raw["name"].get<std::string>() : parentWhere + "/" + raw["name"].get<std::string>();
  nlohmann::ordered_json obj = expand(raw, useWhere);
  std::string name = "Object";
  if (obj.contains("name")) {
    if (!obj["name"].is_string()) fail(parentWhere, "\"name\" must be a string");
    name = obj["name"].get<std::string>();
  }
  std::string where = parentWhere.empty() ? name : parentWhere + "/" + name;
  if (isTemplate && parentWhere.empty()) where = "@" + name;

  SceneObject* o = new SceneObject(name);
  // Set before any component is added, because addByType() reads it to keep a template's
  // components from being registered and woken.
  o->template_ = isTemplate;
  if (isTemplate && !parent) engine_.templates_.push_back(o);
  engine_.registerObject(o, parent);
  // Listed at once, so a failure further down this object still takes it away.
  if (!parent && !isTemplate) roots_.push_back(o);

  if (obj.contains("active")) {
    if (!obj["active"].is_boolean()) fail(where, "\"active\" must be true or false");
    // Written directly, since setActive() would tell the engine of a change while the object is
    // half built.
    o->activeSelf_ = obj["active"].get<bool>();
  }
  if (obj.contains("pos")) {
    if (!isNumberArray(obj["pos"], 2, 3)) fail(where, "\"pos\" must be [x, y] or [x, y, z]");
    auto& p = obj["pos"];
    o->localPos_ = {p[0].get<float>(), p[1].get<float>(), p.size() > 2 ? p[2].get<float>() : 0.0f};
  }
  if (obj.contains("rot")) {
    auto& r = obj["rot"];
    if (r.is_number())
      o->localEuler_ = {0, 0, r.get<float>()};
    else if (isNumberArray(r, 3, 3))
      o->localEuler_ = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>()};
    else
      fail(where, "\"rot\" must be degrees or [x, y, z]");
  }
  if (obj.contains("scale")) {
    auto& s = obj["scale"];
    if (s.is_number())
      o->localScale_ = {s.get<float>(), s.get<float>(), 1};
    else if (isNumberArray(s, 2, 3))
      o->localScale_ = {s[0].get<float>(), s[1].get<float>(), s.size() > 2 ? s[2].get<float>() : 1.0f};
    else
      fail(where, "\"scale\" must be a number, [x, y] or [x, y, z]");
  }
  if (obj.contains("size")) {
    if (!isNumberArray(obj["size"], 2, 2)) fail(where, "\"size\" must be [width, height]");
    o->size_ = {obj["size"][0].get<float>(), obj["size"][1].get<float>()};
  }
  if (obj.contains("persistent")) {
    if (!obj["persistent"].is_boolean()) fail(where, "\"persistent\" must be true or false");
    // Matters on a root only: isPersistent() reads the flag of the topmost object.
    if (obj["persistent"].get<bool>()) o->persistent_ = true;
  }

  for (auto& [key, value] : obj.items()) {
    if (kObjectKeys.count(key)) continue;
    const TypeInfo* type = Registry::get().find(key);
    if (!type) fail(where, "unknown component type or property \"" + key + "\"");
    if (!type->create) fail(where, "\"" + key + "\" is abstract and cannot be added");
    // These point into obj, which must stay unchanged until the components are loaded.
    std::vector<const nlohmann::ordered_json*> instances;
    // An empty array adds nothing, so "Image": [] in an object drops the Image its template would
    // give.
    if (value.is_array()) {
      for (auto& v : value) instances.push_back(&v);
    } else {
      instances.push_back(&value);
    }
    for (const nlohmann::ordered_json* fields : instances) {
      if (!fields->is_object()) fail(where, key + ": expected an object of fields, found " + fields->dump());
      // The component exists before its fields are read. The engine must report isBuilding() here,
      // or addByType() would wake a component of an active object with its default values.
      Component* c = o->addByType(*type);
      Context ctx(*this, o, file_ + ": " + where + ": " + key);
      // A "preset" sets several fields at once, so it is read before the others.
      std::vector<std::pair<std::string, const nlohmann::ordered_json*>> ordered;
      for (auto& [fname, fvalue] : fields->items())
        ordered.insert(fname == "preset" ? ordered.begin() : ordered.end(), {fname, &fvalue});
      for (auto& [fname, fvp] : ordered) {
        const nlohmann::ordered_json& fvalue = *fvp;
        ctx.setWhere(file_ + ": " + where + ": " + key + "." + fname);
        // Handled apart from the type's own fields and written directly, so the engine gets no
        // enabled-changed call during loading.
        if (fname == "enabled") {
          if (!fvalue.is_boolean()) ctx.fail("expected true or false");
          c->enabled_ = fvalue.get<bool>();
          continue;
        }
        const FieldInfo* f = type->findField(fname);
        if (!f) ctx.fail("unknown field (" + key + " has no field \"" + fname + "\")");
        try {
          f->load(*c, fvalue, ctx);
        } catch (const nlohmann::ordered_json::exception& e) {
          // A value of a kind the field's own checks do not look for.
          ctx.fail(e.what());
        }
      }
    }
  }

  if (obj.contains("children")) {
    if (!obj["children"].is_array()) fail(where, "\"children\" must be an array");
    // Children come after this object's components and inherit the template mark, so a whole
    // template tree is marked.
    for (auto& ch : obj["children"]) buildObject(ch, o, isTemplate, where);
  }
  return o;
}

}  // namespace tc
