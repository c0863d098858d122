#pragma once
// The running instance of one of the stand-in services, read from any thread.
#include <memory>
#include <mutex>

namespace tc {

template <class T>
class ServiceSlot {
 public:
  std::shared_ptr<T> get() const {
    std::lock_guard lk(m_);
    return p_;
  }
  void set(std::shared_ptr<T> p) {
    std::lock_guard lk(m_);
    p_ = std::move(p);
  }

 private:
  mutable std::mutex m_;
  std::shared_ptr<T> p_;
};

}  // namespace tc
