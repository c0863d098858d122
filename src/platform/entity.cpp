/*
 * Gives each Entity a table slot for its lifetime and reuses freed slots under a new generation,
 * so ids held from before stop resolving.
 */
#include "platform/entity.h"

namespace tc {

namespace {
EntityTable& table() {
  static EntityTable t;
  return t;
}
}  // namespace

EntityTable& EntityTable::current() { return table(); }

Entity::Entity() { id_ = table().add(this); }
Entity::~Entity() { table().remove(id_); }

EntityId EntityTable::add(Entity* e) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].ptr = e;
  return {index, slots_[index].gen};
}

void EntityTable::remove(EntityId id) {
  if (resolve(id) == nullptr) return;
  Slot& s = slots_[id.index];
  s.ptr = nullptr;
  // Zero is skipped on wrap because it marks an id that names nothing.
  if (++s.gen == 0) s.gen = 1;
  free_.push_back(id.index);
}

}  // namespace tc
