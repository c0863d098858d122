#pragma once
// Keeps the frame loop near 60 frames a second: vsync when the renderer has it
// and it really waits, else a sleep after each frame.
#include <SDL.h>

namespace tc {

class FramePacer {
 public:
  explicit FramePacer(bool vsync) : vsync_(vsync) {}
  // Seconds since the previous call (0 on the first).
  double beginFrame();
  // After the present: sleeps the rest of the frame when vsync does not pace us.
  void endFrame();
  bool pacedByVsync() const { return vsync_; }
  // The next frame starts afresh (after a pause nothing should have moved).
  void reset() { frameStart_ = -1; }

 private:
  static constexpr double kFrame = 1.0 / 60.0;
  // Faster than this with vsync means the driver's vsync does not wait (virtual displays).
  static constexpr double kTooFast = 0.002;
  static double now();
  bool vsync_;
  double frameStart_ = -1;
  int fastFrames_ = 0;
};

}  // namespace tc
