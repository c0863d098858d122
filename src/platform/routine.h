#pragma once
// Timed routines as C++20 coroutines. A routine belongs to a component; it is
// resumed by the engine after the frame's updates and stops when its owner's
// object becomes inactive or is destroyed.
//
//   Routine forLoadingScene() {
//     co_await WaitSeconds{1.0f};   // scaled game time
//     Loading::LoadingScene("Selection");
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tc {

class Routine {
 public:
  enum class Wait { None, Scaled, Unscaled, Frame, Until };
  struct promise_type {
    Wait wait = Wait::None;
    double remaining = 0;
    uint64_t since = 0;  // frame of the last resume; waits count from the next frame
    std::function<bool()> until;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  Handle handle() const { return h_; }
  bool done() const { return !h_ || h_.done(); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Wait this many seconds of scaled game time (a time scale of 0 holds it).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Scaled;
    h.promise().remaining = seconds;
  }
  void await_resume() const noexcept {}
};

// Wait this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Unscaled;
    h.promise().remaining = seconds;
  }
  void await_resume() const noexcept {}
};

// Wait for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
  void await_resume() const noexcept {}
};

// Wait until the predicate holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::Wait::Until;
    h.promise().until = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace tc
