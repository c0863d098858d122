/*
 * Finds registered component types and their members by name, and turns JSON values from data
 * files into typed fields and method arguments. A member lookup starts at the given type and
 * climbs its base chain, so a type also answers for what its bases list. Each field loader checks
 * the JSON type first and reports a mismatch through FieldContext::fail, which throws, so the
 * conversion after it meets only the expected type. Sprites, animation clips and sounds are looked
 * up by name through the same context.
 */
#include "platform/registry.h"

#include <stdexcept>

#include "platform/scene_object.h"

namespace tc {

Registry& Registry::get() {
  // Built on the first call, so code that registers types during static initialisation still gets
  // a constructed registry.
  static Registry r;
  return r;
}

// Named in a constant expression, where calling it stops the compiler; where
// names are found at run time (TC_METHOD_NAMES_AT_RUN_TIME) the member's name
// is missing and the call is refused as plainly.
void method_is_not_bound_by_its_class() {
  throw std::logic_error("a member named from code is not bound by its class");
}

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::findField(const std::string& n) const {
  // Derived before base: where both list the same name, the derived entry is found and hides the
  // other.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  // Identity is the address of the TypeInfo, not its name. The walk begins at the type itself, so
  // a type is also its own kind.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::String:
      return "a string";
    case ArgKind::Bool:
      return "a bool";
  }
  return "?";
}

Arg parseArg(ArgKind kind, const json& v, const std::string& where) {
  // Throws, yet is declared to return Arg so that each case can end with "return bad()".
  auto bad = [&]() -> Arg { throw DataError(where + ": argument " + v.dump() + " is not " + argKindName(kind)); };
  switch (kind) {
    case ArgKind::None:
      if (!v.is_null()) return bad();
      return std::monostate{};
    case ArgKind::Int:
      if (!v.is_number_integer()) return bad();
      return v.get<int>();
    case ArgKind::Float:
      // Whole numbers pass as floats, so 2 becomes 2.0f. The Int case is stricter: 2.0 in the data
      // is a floating-point number and is refused.
      if (!v.is_number()) return bad();
      return v.get<float>();
    case ArgKind::String:
      if (!v.is_string()) return bad();
      return v.get<std::string>();
    case ArgKind::Bool:
      if (!v.is_boolean()) return bad();
      return v.get<bool>();
  }
  return bad();
}

SceneObject* objectOfEntity(Entity* e) {
  if (!e) return nullptr;
  if (auto* o = dynamic_cast<SceneObject*>(e)) return o;
  // A component leads to the object it belongs to, so references to objects and to components give
  // the same kind of answer.
  if (auto* c = dynamic_cast<Component*>(e)) return &c->object();
  return nullptr;
}

void FieldCodec<int>::load(int& v, const json& j, FieldContext& c) {
  if (!j.is_number_integer()) c.fail("expected an integer, found " + j.dump());
  v = j.get<int>();
}
void FieldCodec<float>::load(float& v, const json& j, FieldContext& c) {
  if (!j.is_number()) c.fail("expected a number, found " + j.dump());
  v = j.get<float>();
}
void FieldCodec<bool>::load(bool& v, const json& j, FieldContext& c) {
  if (!j.is_boolean()) c.fail("expected true or false, found " + j.dump());
  v = j.get<bool>();
}
void FieldCodec<std::string>::load(std::string& v, const json& j, FieldContext& c) {
  if (!j.is_string()) c.fail("expected a string, found " + j.dump());
  v = j.get<std::string>();
}

namespace {
bool numbers(const json& j, size_t lo, size_t hi) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Vec2>::load(Vec2& v, const json& j, FieldContext& c) {
  if (!numbers(j, 2, 2)) c.fail("expected [x, y], found " + j.dump());
  v = {j[0].get<float>(), j[1].get<float>()};
}
void FieldCodec<Vec3>::load(Vec3& v, const json& j, FieldContext& c) {
  // Two numbers are enough, and z is then 0.
  if (!numbers(j, 2, 3)) c.fail("expected [x, y] or [x, y, z], found " + j.dump());
  v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

// Writes out only after every check has passed, so a false return leaves the caller's colour as it
// was. Array channels are taken as given, without clamping.
bool parseColor(const json& j, Color& out) {
  if (j.is_array()) {
    if (!numbers(j, 3, 4)) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
    return true;
  }
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  // Lengths 7 and 9 leave an even number of digits after the '#', which keeps s[i + 1] below
  // inside the string.
  if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // "#ff8000" gives 255/255 = 1, 128/255 = 0.502 and 0; alpha keeps its starting 1 because only
    // three pairs are read.
    ch[k] = (hi * 16 + lo) / 255.0f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

void FieldCodec<Color>::load(Color& v, const json& j, FieldContext& c) {
  if (!parseColor(j, v)) c.fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], found " + j.dump());
}

void FieldCodec<const Sprite*>::load(const Sprite*& v, const json& j, FieldContext& c) {
  // Null is a valid value that clears the field, and the name lookup is not reached.
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) c.fail("expected a sprite name, found " + j.dump());
  v = c.sprite(j.get<std::string>());
}
void FieldCodec<const AnimationClip*>::load(const AnimationClip*& v, const json& j, FieldContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) c.fail("expected an animation clip name, found " + j.dump());
  v = c.clip(j.get<std::string>());
}
void FieldCodec<const AudioClip*>::load(const AudioClip*& v, const json& j, FieldContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) c.fail("expected a sound clip name, found " + j.dump());
  v = c.audio(j.get<std::string>());
}

}  // namespace tc
