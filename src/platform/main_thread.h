#pragma once
// The one way back to the main thread. Services that work on threads of their
// own (web transfers, the ad services) register a pump, their per-frame work on
// the main thread, and may post callbacks from any thread. At the start of
// every frame, before anything of the game runs, the engine runs the pumps (in
// the order registered), then the callbacks posted before that point, in the
// order posted. This happens also while something covers the game (a
// full-screen ad, the consent form): then the game's own time, input and hooks
// stand still, but what the services hand back is still taken.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tc {

class MainThread {
 public:
  using Token = uint64_t;
  MainThread();
  MainThread(const MainThread&) = delete;
  MainThread& operator=(const MainThread&) = delete;

  // Any thread: fn runs on the main thread at the start of the next frame (or
  // of this one, when posted by a pump).
  void post(std::function<void()> fn);
  bool onMainThread() const { return std::this_thread::get_id() == main_; }

  // Main thread. A pump gets the frame's unscaled seconds.
  Token addPump(std::function<void(double dt)> pump);
  void removePump(Token t);
  // Something that may cover the game; the game's frame stands still while any does.
  Token addCover(std::function<bool()> covering);
  void removeCover(Token t);
  bool covered() const;
  // A service kept alive until the engine goes, before its objects do.
  void keep(std::shared_ptr<void> service);

  // The engine, once per frame: the pumps, then the posted callbacks.
  void runFrame(double dt);
  // The engine, when it goes: kept services are released, pending callbacks dropped.
  void shutdown();

 private:
  template <class F>
  struct Entry {
    Token token;
    F fn;
  };
  std::thread::id main_;
  Token next_ = 1;
  std::vector<Entry<std::function<void(double)>>> pumps_;
  std::vector<Entry<std::function<bool()>>> covers_;
  std::vector<std::shared_ptr<void>> kept_;
  std::mutex m_;  // guards posted_
  std::vector<std::function<void()>> posted_;
};

}  // namespace tc
