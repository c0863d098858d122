#pragma once
// Generation-checked handles. Every scene object and component is an Entity with
// a slot in the engine's table; a Ref<T> holds (index, generation) and reads as
// empty once the entity has been destroyed, so stale references never dangle.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tc {

struct EntityId {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0 never names a live entity
  bool operator==(const EntityId&) const = default;
};

class Entity {
 public:
  Entity();
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  EntityId id() const { return id_; }

 private:
  EntityId id_;
};

// Thrown when game code dereferences an empty reference. The engine catches it
// around every hook so one broken reference costs one error-log line, not the game.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Engine objects (scene objects, components, the references to them) belong
// to the engine's main thread; other threads hand their work to it (see
// main_thread.h). A checking build (a debug build, and the test builds) stops
// at the first touch from another thread, saying what was touched; a release
// build checks nothing.
#ifdef TC_THREAD_CHECKS
void onEngineThreadOnly(const char* what);
#else
inline void onEngineThreadOnly(const char*) {}
#endif
// The engine's thread, set by the engine while it exists.
void setEngineThread(bool thisThread);

class EntityTable {
 public:
  EntityId add(Entity* e);
  void remove(EntityId id);
  Entity* resolve(EntityId id) const {
    onEngineThreadOnly("a reference to an engine object");
    if (id.gen == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.gen == id.gen ? s.ptr : nullptr;
  }
  static EntityTable& current();

 private:
  struct Slot {
    Entity* ptr = nullptr;
    uint32_t gen = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? p->id() : EntityId{}) {}
  T* get() const { return static_cast<T*>(EntityTable::current().resolve(id_)); }
  T* operator->() const {
    T* p = get();
    if (!p) throw MissingReference("empty reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }
  EntityId id() const { return id_; }

 private:
  EntityId id_;
};

}  // namespace tc
