#pragma once
// The thread that the ad network, consent and analytics services call back on,
// and the ways back to the main thread.
//
// The services keep their own clock, the device's: it moves on by the frame
// time every frame, also while a full-screen ad covers the game and the game's
// own clocks stand still. Work the services schedule runs on their thread once
// the device clock has reached its time. In every frame, in this order:
//   1. the main thread waits until the thread has run what was due by the time
//      published in the previous frame (so a run is the same on every machine)
//      and takes what it sent back;
//   2. the new device time is published and the thread runs what is now due
//      while the main thread goes on;
//   3. the services' own main-thread work (drawing state, log lines and
//      analytics events written on their thread) is applied;
//   4. unless the game is paused, the hand-off runs: the callbacks that game
//      code posted from the services' thread, in the order posted.
// Work scheduled during a frame is never run before the next one, and runs
// ordered by due time, then by when and from which thread it was scheduled.
//
// Where no thread can be started (the browser build) the services' work runs
// on the main thread at step 2, before steps 3 and 4, and counts as coming from
// the services' thread: the same work runs in the same frames and order.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/build_target.h"

namespace tc {

class AdRuntime {
 public:
  using Clock = std::chrono::system_clock;

  // wallClockStart: the UTC time at device time 0. Made after the engine,
  // whose frame it joins, and dropped before it. ownThread false: the
  // services' work runs on the main thread, in the engine's frame.
  explicit AdRuntime(Clock::time_point wallClockStart, bool ownThread = kThreads);
  ~AdRuntime();
  AdRuntime(const AdRuntime&) = delete;
  AdRuntime& operator=(const AdRuntime&) = delete;

  // The runtime in use, null when none (engine-only tests).
  static AdRuntime* current();

  // The hand-off: fn runs on the main thread in the next frame (step 4). Any
  // thread. Dropped when there is no runtime.
  static void handOff(std::function<void()> fn);
  static bool onMainThread();

  // The services' own main-thread work, applied at the start of the next frame
  // even while the game is paused (step 3). Any thread.
  void toMainThread(std::function<void()> fn);

  // Runs fn on the services' thread once the device clock has moved delay
  // seconds past now. Any thread.
  void schedule(double delay, std::function<void()> fn);

  // Device seconds since start, as published for this frame.
  double now() const;
  // The device's UTC clock: the start time plus device seconds plus any time
  // the device was away (advanceWallClock).
  Clock::time_point utcNow() const;
  // The device sat away from the game (asleep, another app): its wall clock
  // moves on without any frame running.
  void advanceWallClock(std::chrono::microseconds away);

  // Something of the services that covers the game (a full-screen ad, the
  // consent form); the game is paused while any says so. Main thread.
  void addPauseSource(std::function<bool()> covering);

  // Stops the thread; pending work is dropped. Called before the services go.
  void stop();

 private:
  struct Task {
    double due;
    uint64_t epoch;  // the frame it was scheduled in
    int origin;      // 0: main thread, 1: the services' thread
    uint64_t seq;    // per origin
    std::function<void()> fn;
  };
  void frame(double dt);  // steps 1 to 4, the engine's pump
  void run();
  void runDueHere();
  void runTask(Task& t);
  size_t nextDue() const;  // index of the task to run now, or npos

  mutable std::mutex m_;
  std::condition_variable wake_, caughtUp_;
  std::vector<Task> tasks_;
  std::vector<std::function<void()>> toMain_, handOff_;
  double now_ = 0;
  uint64_t epoch_ = 0, doneEpoch_ = 0;
  uint64_t seq_[2] = {0, 0};
  bool stop_ = false;
  Clock::time_point wallStart_;
  std::chrono::microseconds away_{0};
  std::vector<uint64_t> engineTokens_;  // pump and covers, removed by stop
  bool leftEngine_ = false;
  std::thread::id mainThread_, workerId_;
  bool ownThread_;
  bool inTask_ = false;  // without a thread: the services' work is running (main thread only)
  std::thread worker_;
};

// The debug and error logs from any thread: written at once on the main
// thread, else at the start of the next frame.
void debugLogAnyThread(const std::string& line);
void errorLogAnyThread(const std::string& line);

}  // namespace tc
