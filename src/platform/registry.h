#pragma once
// Registration by name, in the manner of a class database: each component type
// lists its data fields and its callable methods once, explicitly, so that scene
// files can set fields, bind buttons and events to methods, and delayed calls and
// animation events can call methods by name.
//
//   void CakeManager::bind(ClassBuilder<CakeManager>& c) {
//     c.field("sugarBottle", &CakeManager::sugarBottle);
//     c.method("sugarDone", &CakeManager::sugarDone);
//   }
//   Registry::get().add<CakeManager>("CakeManager");
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

// Data files keep their key order: components are added in the order a scene lists them.
using json = nlohmann::ordered_json;
class SceneObject;
struct Sprite;
struct AnimationClip;
struct AudioClip;

// A scene or data file error: the message names the file, object path and field.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field loader needs from whoever is reading data.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // "file: object path: Type.field" for messages.
  virtual std::string where() const = 0;
  // A resolver of object paths relative to the object being loaded, usable after
  // this context is gone (from a fixup); it throws DataError.
  virtual std::function<SceneObject*(const std::string&)> resolver() = 0;
  // Run after every object of the file exists (references are resolved then).
  virtual void later(std::function<void()> fixup) = 0;
  virtual const Sprite* sprite(const std::string& name) = 0;
  virtual const AnimationClip* clip(const std::string& name) = 0;
  virtual const AudioClip* audio(const std::string& name) = 0;
  [[noreturn]] void fail(const std::string& message) const { throw DataError(where() + ": " + message); }
};

// Maps entities of a cloned subtree to their copies, so references inside the
// subtree point into the copy after cloning.
struct CloneMap {
  std::unordered_map<const Entity*, Entity*> map;
  template <class T>
  T* remap(T* p) const {
    auto it = map.find(p);
    return it == map.end() ? p : static_cast<T*>(it->second);
  }
};

enum class ArgKind { None, Int, Float, String, Bool };
using Arg = std::variant<std::monostate, int, float, std::string, bool>;
const char* argKindName(ArgKind k);
// Convert a data value to a method argument of the given kind; throws DataError.
Arg parseArg(ArgKind kind, const json& value, const std::string& where);

// ---- field codecs -----------------------------------------------------------
template <class F, class Enable = void>
struct FieldCodec;  // unsupported field types fail to compile

template <class F>
struct PlainCodec {
  static void remap(F&, const CloneMap&) {}
  static SceneObject* object(const F&) { return nullptr; }
};

template <>
struct FieldCodec<int> : PlainCodec<int> {
  static void load(int& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
  static void load(float& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static void load(bool& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static void load(std::string& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
  static void load(Vec2& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
  static void load(Vec3& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
  static void load(Color& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<const Sprite*> : PlainCodec<const Sprite*> {
  static void load(const Sprite*& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<const AnimationClip*> : PlainCodec<const AnimationClip*> {
  static void load(const AnimationClip*& v, const json& j, FieldContext& c);
};
template <>
struct FieldCodec<const AudioClip*> : PlainCodec<const AudioClip*> {
  static void load(const AudioClip*& v, const json& j, FieldContext& c);
};

SceneObject* objectOfEntity(Entity* e);
template <class T>
const char* refTypeName();

// A reference to a scene object or to a component (the component of that type on
// the named object). Paths: "A/B/C" from the scene root, "./x" or "../x" relative
// to the object being loaded, "@name" for a template.
template <class T>
struct FieldCodec<Ref<T>> {
  static void load(Ref<T>& v, const json& j, FieldContext& c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) c.fail("expected an object path (a string), found " + j.dump());
    std::string path = j.get<std::string>(), where = c.where();
    auto resolve = c.resolver();
    c.later([&v, path, where, resolve] {
      SceneObject* o = resolve(path);
      if constexpr (std::is_same_v<T, SceneObject>) {
        v = o;
      } else {
        T* comp = componentOn(o);
        if (!comp) throw DataError(where + ": object \"" + path + "\" has no " + refTypeName<T>());
        v = comp;
      }
    });
  }
  static T* componentOn(SceneObject* o);
  static void remap(Ref<T>& v, const CloneMap& m) {
    if (T* p = v.get()) v = m.remap(p);
  }
  static SceneObject* object(const Ref<T>& v) { return objectOfEntity(v.get()); }
};

template <class F>
struct FieldCodec<std::vector<F>> {
  static void load(std::vector<F>& v, const json& j, FieldContext& c) {
    if (!j.is_array()) c.fail("expected an array, found " + j.dump());
    v.clear();
    v.resize(j.size());  // sized once: reference fixups keep element addresses
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<F>::load(v[i], j[i], c);
  }
  static void remap(std::vector<F>& v, const CloneMap& m) {
    for (auto& e : v) FieldCodec<F>::remap(e, m);
  }
  static SceneObject* object(const std::vector<F>&) { return nullptr; }
};

// ---- type information --------------------------------------------------------
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const json&, FieldContext&)> load;
  std::function<void(const Component& src, Component& dst)> copy;
  std::function<void(Component&, const CloneMap&)> remap;
  // For reference fields (and arrays of them): the object held at index (0 for
  // a single reference); null otherwise. Used by scripts ("@Type.field[i]").
  std::function<SceneObject*(Component&, int index)> objectAt;
  // For a list of pictures: the list (pictures a behaviour swaps in while the
  // scene plays, for the renderer to draw ahead); empty otherwise.
  std::function<const std::vector<const Sprite*>*(const Component&)> pictures;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* findField(const std::string& n) const;
  const MethodInfo* findMethod(const std::string& n) const;
  bool isA(const TypeInfo& other) const;
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(TypeInfo& t) : t_(t) {}

  // Members may belong to a base class of T (shared fields of a family of behaviours).
  template <class F, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& field(const std::string& name, F B::*member) {
    FieldInfo f;
    f.name = name;
    f.load = [member](Component& c, const json& j, FieldContext& ctx) {
      FieldCodec<F>::load(static_cast<T&>(c).*member, j, ctx);
    };
    f.copy = [member](const Component& s, Component& d) {
      static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
    };
    f.remap = [member](Component& c, const CloneMap& m) { FieldCodec<F>::remap(static_cast<T&>(c).*member, m); };
    f.objectAt = [member](Component& c, int i) -> SceneObject* { return objectAtOf(static_cast<T&>(c).*member, i); };
    if constexpr (std::is_same_v<F, std::vector<const Sprite*>>)
      f.pictures = [member](const Component& c) { return &(static_cast<const T&>(c).*member); };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  // An enumeration stored as an int-like value; data may name it or give its number.
  template <class E, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& enumField(const std::string& name, E B::*member,
                                                           std::vector<std::pair<std::string, int>> values) {
    FieldInfo f;
    f.name = name;
    f.load = [member, values](Component& c, const json& j, FieldContext& ctx) {
      if (j.is_number_integer()) {
        for (auto& [n, v] : values)
          if (v == j.get<int>()) {
            static_cast<T&>(c).*member = static_cast<E>(v);
            return;
          }
      } else if (j.is_string()) {
        for (auto& [n, v] : values)
          if (n == j.get<std::string>()) {
            static_cast<T&>(c).*member = static_cast<E>(v);
            return;
          }
      }
      std::string names;
      for (auto& [n, v] : values) names += (names.empty() ? "" : ", ") + n;
      ctx.fail("unknown value " + j.dump() + " (expected one of " + names + ")");
    };
    f.copy = [member](const Component& s, Component& d) {
      static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
    };
    f.remap = [](Component&, const CloneMap&) {};
    f.objectAt = [](Component&, int) -> SceneObject* { return nullptr; };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  // A field with its own loader (for values that are not plain members).
  ClassBuilder& custom(const std::string& name, std::function<void(T&, const json&, FieldContext&)> load,
                       std::function<void(const T&, T&)> copy = {}) {
    FieldInfo f;
    f.name = name;
    f.load = [load](Component& c, const json& j, FieldContext& ctx) { load(static_cast<T&>(c), j, ctx); };
    f.copy = [copy](const Component& s, Component& d) {
      if (copy) copy(static_cast<const T&>(s), static_cast<T&>(d));
    };
    f.remap = [](Component&, const CloneMap&) {};
    f.objectAt = [](Component&, int) -> SceneObject* { return nullptr; };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& method(const std::string& name, R (B::*fn)()) {
    return add(name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class R, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& method(const std::string& name, R (B::*fn)(int)) {
    return add(name, ArgKind::Int, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
  }
  template <class R, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& method(const std::string& name, R (B::*fn)(float)) {
    return add(name, ArgKind::Float,
               [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
  }
  template <class R, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& method(const std::string& name, R (B::*fn)(bool)) {
    return add(name, ArgKind::Bool, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
  }
  template <class R, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& method(const std::string& name, R (B::*fn)(std::string)) {
    return add(name, ArgKind::String,
               [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
  }
  template <class R, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& method(const std::string& name, R (B::*fn)(const std::string&)) {
    return add(name, ArgKind::String,
               [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
  }
  // A virtual member (an interface's method the class overrides): bound the
  // same way, but code cannot name it by pointer (see MethodName), since
  // pointers to virtual members do not compare at compile time.
  template <class Fn>
  ClassBuilder& virtualMethod(const std::string& name, Fn fn) {
    return method(name, fn);
  }

 private:
  template <class F>
  static SceneObject* objectAtOf(F& v, int i) {
    if constexpr (requires {
                    v.size();
                    v[0];
                  }) {
      if constexpr (!std::is_same_v<F, std::string>) {
        if (i < 0 || i >= static_cast<int>(v.size())) return nullptr;
        return FieldCodec<typename F::value_type>::object(v[i]);
      }
      return nullptr;
    } else {
      return i == 0 ? FieldCodec<F>::object(v) : nullptr;
    }
  }
  ClassBuilder& add(const std::string& name, ArgKind k, std::function<void(Component&, const Arg&)> fn) {
    // Two methods under one name: the later would never be called.
    for (auto& m : t_.methods)
      if (m.name == name) throw std::logic_error(t_.name + ": method \"" + name + "\" bound twice");
    t_.methods.push_back({name, k, std::move(fn)});
    return *this;
  }
  TypeInfo& t_;
};

// ---- methods named from C++ --------------------------------------------------
// Code names a bound method by its member pointer; the engine still calls it by
// the name it is bound under (delayed calls, animation events, buttons):
//   Invoke(&CakeManager::capDone, 2.2f);
//   take(other, {.dragged = "egg", ..., .method = &CakeItemsCol::egg, .delay = 3.5f});
// The name is found at compile time by running the bind of the class that
// declares the member, so that bind is a constexpr template in the class's header:
//   template <class C>
//   static constexpr void bind(C& c) { c.method("capDone", &CakeManager::capDone); }
// A member its class does not bind fails to compile ("call to non-constexpr
// function ... method_is_not_bound_by_its_class").
void method_is_not_bound_by_its_class();

// GCC cannot compare two members' addresses in a constant expression once it
// keeps null checks (its undefined-behaviour sanitizer turns them on), so that
// one build (TC_METHOD_NAMES_AT_RUN_TIME) finds a name when the MethodName is
// made, the same bind run at run time; every other build, the test build
// among them, finds it at compile time and refuses an unbound member there.
#if defined(TC_METHOD_NAMES_AT_RUN_TIME)
#define TC_METHOD_NAME_FIND constexpr
#else
#define TC_METHOD_NAME_FIND consteval
#endif

// Runs a class's bind at compile time, keeping the name bound to one member.
template <class T, class P>
struct MethodFinder {
  P target;
  const char* found = nullptr;
  template <class F, class B>
  constexpr MethodFinder& field(const char*, F B::*) {
    return *this;
  }
  template <class E, class B>
  constexpr MethodFinder& enumField(const char*, E B::*, std::initializer_list<std::pair<const char*, int>>) {
    return *this;
  }
  template <class... A>
  constexpr MethodFinder& custom(const char*, A&&...) {
    return *this;
  }
  template <class Fn>
  constexpr MethodFinder& virtualMethod(const char*, Fn) {
    return *this;
  }
  template <class Fn>
  constexpr MethodFinder& method(const char* name, Fn fn) {
    // Only members of the same type compare in a constant expression.
    if constexpr (std::is_same_v<Fn, P>)
      if (fn == target) found = name;
    return *this;
  }
};

// The name a member is bound under, and the class that declares it.
struct MethodName {
  const char* name = nullptr;
  bool (*ownedBy)(const Component&) = nullptr;  // whether a component has the member

  constexpr MethodName() = default;
  template <class R, class B>
  TC_METHOD_NAME_FIND MethodName(R (B::*fn)()) : name(find<B>(fn)), ownedBy(&isA<B>) {}
  explicit constexpr operator bool() const { return name != nullptr; }

 private:
  template <class B, class P>
  static TC_METHOD_NAME_FIND const char* find(P fn) {
    static_assert(
        requires(MethodFinder<B, P> & f) { B::bind(f); },
        "a member named from code needs a constexpr template bind in its class");
    MethodFinder<B, P> finder{fn};
    B::bind(finder);
    if (!finder.found) method_is_not_bound_by_its_class();
    return finder.found;
  }
  template <class B>
  static bool isA(const Component& c) {
    return dynamic_cast<const B*>(&c) != nullptr;
  }
};

class Registry {
 public:
  static Registry& get();

  template <class T, class Base = void>
  TypeInfo& add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    if constexpr (!std::is_void_v<Base>) info->base = &typeOf<Base>();
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    ClassBuilder<T> b(*info);
    if constexpr (requires { T::bind(b); }) T::bind(b);
    TypeInfo& ref = *info;
    byName_[name] = info.get();
    byType_[std::type_index(typeid(T))] = info.get();
    types_.push_back(std::move(info));
    return ref;
  }
  const TypeInfo* find(const std::string& name) const;
  template <class T>
  const TypeInfo& typeOf() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    if (it == byType_.end()) throw std::logic_error(std::string("type not registered: ") + typeid(T).name());
    return *it->second;
  }
  template <class T>
  bool has() const {
    return byType_.count(std::type_index(typeid(T))) != 0;
  }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
const char* refTypeName() {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return "SceneObject";
  } else {
    return Registry::get().typeOf<T>().name.c_str();
  }
}

}  // namespace tc

#include "platform/scene_object.h"

template <class T>
T* tc::FieldCodec<tc::Ref<T>>::componentOn(SceneObject* o) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return o;
  } else {
    return o ? o->template get<T>() : nullptr;
  }
}
