/*
 * Keeps a device clock that moves once per engine frame and runs scheduled tasks when it reaches
 * their time, on a worker thread or inline. The frame pump and the worker meet through two
 * counters: epoch_ numbers the published frame, and doneEpoch_ follows once nothing is left to run
 * for it. Results come back through two queues that the next frame swaps out. One mutex guards the
 * tasks, queues, clock and counters, and is released while callbacks run, because they may call
 * back into the runtime and lock it again.
 */
#include "platform/ads/runtime.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <tuple>

#include "platform/engine.h"

namespace tc {

namespace {
std::atomic<AdRuntime*> gRuntime{nullptr};
constexpr size_t kNone = static_cast<size_t>(-1);
}  // namespace

AdRuntime::AdRuntime(Clock::time_point wallClockStart, bool ownThread)
    : wallStart_(wallClockStart), mainThread_(std::this_thread::get_id()), ownThread_(ownThread) {
  // Claims the global slot before the pump and the thread exist, so a second runtime throws
  // without having registered anything.
  AdRuntime* expected = nullptr;
  if (!gRuntime.compare_exchange_strong(expected, this)) throw std::logic_error("only one ad runtime at a time");
  // The pump's token must stay first: stop() removes the front token as a pump and the rest as
  // covers.
  engineTokens_.push_back(engine().mainThread().addPump([this](double dt) { frame(dt); }));
  if (ownThread_) worker_ = std::thread([this] { run(); });
}

AdRuntime::~AdRuntime() {
  stop();
  gRuntime.store(nullptr);
}

AdRuntime* AdRuntime::current() { return gRuntime.load(); }

// True on any thread when there is no runtime. While a task runs inline the answer is false
// although the thread is the main one, so service code takes the same path as on a worker.
bool AdRuntime::onMainThread() {
  AdRuntime* rt = current();
  return !rt || (std::this_thread::get_id() == rt->mainThread_ && !rt->inTask_);
}

// May run twice, as the destructor calls it again: leftEngine_ guards the engine part and stop_
// the rest.
void AdRuntime::stop() {
  std::vector<Task> dropped;
  std::vector<std::function<void()>> droppedMain, droppedHandOff;
  if (!leftEngine_ && Engine::exists()) {
    MainThread& mt = engine().mainThread();
    mt.removePump(engineTokens_.front());
    for (size_t i = 1; i < engineTokens_.size(); ++i) mt.removeCover(engineTokens_[i]);
  }
  leftEngine_ = true;
  {
    std::lock_guard lk(m_);
    if (stop_) return;
    stop_ = true;
  }
  wake_.notify_all();
  caughtUp_.notify_all();
  // Joined without the lock, which the worker needs to see stop_ and return.
  if (worker_.joinable()) worker_.join();
  {
    std::lock_guard lk(m_);
    dropped.swap(tasks_);
    droppedMain.swap(toMain_);
    droppedHandOff.swap(handOff_);
  }
  // Freed here, outside the lock: their captures may own ads.
}

void AdRuntime::frame(double dt) {
  bool idle = false;
  std::vector<std::function<void()>> mainWork, handed;
  {
    std::unique_lock lk(m_);
    if (stop_) return;
    // Both counters start at 0, so the first frame passes at once.
    caughtUp_.wait(lk, [this] { return stop_ || doneEpoch_ == epoch_; });
    mainWork.swap(toMain_);
    // Taken here, with the clock, so which frame a callback runs in does not
    // depend on how fast the thread is.
    handed.swap(handOff_);
    now_ += dt;
    ++epoch_;
    // Most frames nothing is due: the thread is caught up at once, and waking
    // it (two context switches a frame) would cost more than the frame itself.
    idle = nextDue() == kNone;
    if (idle) doneEpoch_ = epoch_;
  }
  if (!ownThread_)
    runDueHere();
  else if (!idle)
    wake_.notify_all();
  for (auto& fn : mainWork) fn();
  MainThread& mt = engine().mainThread();
  for (auto& fn : handed) mt.post(std::move(fn));
}

void AdRuntime::handOff(std::function<void()> fn) {
  AdRuntime* rt = current();
  if (!rt) return;
  std::lock_guard lk(rt->m_);
  if (!rt->stop_) rt->handOff_.push_back(std::move(fn));
}

void AdRuntime::toMainThread(std::function<void()> fn) {
  std::lock_guard lk(m_);
  if (!stop_) toMain_.push_back(std::move(fn));
}

void AdRuntime::schedule(double delay, std::function<void()> fn) {
  {
    std::lock_guard lk(m_);
    if (stop_) return;
    // The origin keeps a separate sequence for each side, so the order of equal due times does not
    // depend on how the two threads interleave.
    int origin = (ownThread_ ? std::this_thread::get_id() == workerId_ : inTask_) ? 1 : 0;
    tasks_.push_back({now_ + std::max(0.0, delay), epoch_, origin, seq_[origin]++, std::move(fn)});
  }
  // The thread picks it up at the next publication; nothing to wake now.
}

double AdRuntime::now() const {
  std::lock_guard lk(m_);
  return now_;
}

AdRuntime::Clock::time_point AdRuntime::utcNow() const {
  std::lock_guard lk(m_);
  auto device = std::chrono::microseconds(std::llround(now_ * 1e6));
  return wallStart_ + std::chrono::duration_cast<Clock::duration>(device + away_);
}

void AdRuntime::advanceWallClock(std::chrono::microseconds away) {
  std::lock_guard lk(m_);
  away_ += away;
}

void AdRuntime::addPauseSource(std::function<bool()> covering) {
  engineTokens_.push_back(engine().mainThread().addCover(std::move(covering)));
}

size_t AdRuntime::nextDue() const {
  size_t best = kNone;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    const Task& t = tasks_[i];
    // Skips tasks from the current epoch, so even a zero delay waits for the next frame. The
    // tolerance absorbs rounding: ten steps of 0.1 add up to slightly under 1.0, yet a task due at
    // 1.0 runs.
    if (t.epoch >= epoch_ || t.due > now_ + 1e-9) continue;
    if (best == kNone || std::tie(t.due, t.epoch, t.origin, t.seq) <
                             std::tie(tasks_[best].due, tasks_[best].epoch, tasks_[best].origin, tasks_[best].seq))
      best = i;
  }
  return best;
}

void AdRuntime::run() {
  std::unique_lock lk(m_);
  workerId_ = std::this_thread::get_id();
  for (;;) {
    size_t i;
    while (!stop_ && (i = nextDue()) == kNone) {
      // Reports the frame done only when nothing is due, which releases the main thread waiting in
      // frame().
      if (doneEpoch_ != epoch_) {
        doneEpoch_ = epoch_;
        caughtUp_.notify_all();
      }
      wake_.wait(lk);
    }
    if (stop_) return;
    // Moved out and erased before unlocking, since a schedule() call meanwhile may reallocate
    // tasks_.
    Task t = std::move(tasks_[i]);
    tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
    lk.unlock();
    runTask(t);
    lk.lock();
  }
}

void AdRuntime::runDueHere() {
  std::unique_lock lk(m_);
  size_t i;
  while (!stop_ && (i = nextDue()) != kNone) {
    Task t = std::move(tasks_[i]);
    tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
    lk.unlock();
    inTask_ = true;
    runTask(t);
    inTask_ = false;
    lk.lock();
  }
  // Without this the next frame would wait for a worker that does not exist.
  doneEpoch_ = epoch_;
}

// Call without the lock: a failing task reports through toMainThread, which takes it.
void AdRuntime::runTask(Task& t) {
  try {
    t.fn();
  } catch (const std::exception& e) {
    std::string what = e.what();
    toMainThread([what] { engine().log().error("ad services: " + what); });
  }
  t.fn = nullptr;  // its captures go before the lock is taken again
}

void debugLogAnyThread(const std::string& line) {
  AdRuntime* rt = AdRuntime::current();
  if (!rt || AdRuntime::onMainThread())
    engine().log().debug(line);
  else
    rt->toMainThread([line] { engine().log().debug(line); });
}

void errorLogAnyThread(const std::string& line) {
  AdRuntime* rt = AdRuntime::current();
  if (!rt || AdRuntime::onMainThread())
    engine().log().error(line);
  else
    rt->toMainThread([line] { engine().log().error(line); });
}

}  // namespace tc
