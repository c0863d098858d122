/*
 * Collects work from any thread and runs it in the engine's frame. Posted callbacks cross threads
 * under the mutex; pumps, covers and kept services are touched without it, so they belong to the
 * main thread.
 */
#include "platform/main_thread.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine.h"

namespace tc {

MainThread::MainThread() : main_(std::this_thread::get_id()) {}

void MainThread::post(std::function<void()> fn) {
  std::lock_guard lk(m_);
  posted_.push_back(std::move(fn));
}

MainThread::Token MainThread::addPump(std::function<void(double)> pump) {
  pumps_.push_back({next_, std::move(pump)});
  // Pumps and covers draw from one counter, so no token is handed out twice.
  return next_++;
}

void MainThread::removePump(Token t) {
  std::erase_if(pumps_, [t](const auto& e) { return e.token == t; });
}

MainThread::Token MainThread::addCover(std::function<bool()> covering) {
  covers_.push_back({next_, std::move(covering)});
  return next_++;
}

void MainThread::removeCover(Token t) {
  std::erase_if(covers_, [t](const auto& e) { return e.token == t; });
}

bool MainThread::covered() const {
  return std::any_of(covers_.begin(), covers_.end(), [](const auto& e) { return e.fn(); });
}

void MainThread::keep(std::shared_ptr<void> service) { kept_.push_back(std::move(service)); }

void MainThread::runFrame(double dt) {
  // Over a copy: a pump may register or remove pumps.
  auto pumps = pumps_;
  for (auto& p : pumps) p.fn(dt);
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lk(m_);
    // Swapping the queue out lets callbacks run unlocked, so one may call post() without deadlock;
    // what it posts waits for the next frame.
    ready.swap(posted_);
  }
  for (auto& fn : ready) {
    try {
      // Each callback has its own try, so one that throws a std::exception doesn't stop the rest.
      fn();
    } catch (const std::exception& e) {
      engine().log().error(std::string("main-thread callback: ") + e.what());
    }
  }
}

void MainThread::shutdown() {
  std::vector<std::shared_ptr<void>> kept;
  kept.swap(kept_);
  kept.clear();  // their destructors may still post: dropped below
  // Declared outside the lock, so the dropped callbacks and their captures are destroyed after the
  // mutex is released.
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lk(m_);
    dropped.swap(posted_);
  }
}

}  // namespace tc
