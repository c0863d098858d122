#include "platform/entity.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tc {

namespace {
EntityTable& table() {
  static EntityTable t;
  return t;
}
// No engine, no owner: objects made before or after one are not checked.
std::atomic<std::thread::id> gEngineThread{};
}  // namespace

void setEngineThread(bool thisThread) {
  gEngineThread.store(thisThread ? std::this_thread::get_id() : std::thread::id{}, std::memory_order_relaxed);
}

#ifdef TC_THREAD_CHECKS
void onEngineThreadOnly(const char* what) {
  std::thread::id owner = gEngineThread.load(std::memory_order_relaxed);
  if (owner == std::thread::id{} || owner == std::this_thread::get_id()) return;
  // Not an exception: the thread that broke the rule would catch it and go on.
  std::fprintf(stderr, "fatal: %s touched off the engine's thread (hand it over with MainThread::post)\n", what);
  std::abort();
}
#endif

EntityTable& EntityTable::current() { return table(); }

Entity::Entity() { id_ = table().add(this); }
Entity::~Entity() { table().remove(id_); }

EntityId EntityTable::add(Entity* e) {
  onEngineThreadOnly("an engine object made");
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
  onEngineThreadOnly("an engine object destroyed");
  if (resolve(id) == nullptr) return;
  Slot& s = slots_[id.index];
  s.ptr = nullptr;
  if (++s.gen == 0) s.gen = 1;
  free_.push_back(id.index);
}

}  // namespace tc
