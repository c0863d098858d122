#pragma once
// Keeps the frame loop near 60 frames a second: vsync when the renderer has it
// and it really waits (virtual displays claim it and do not), else a sleep
// after each frame.
#include <SDL.h>

namespace tc {

class FramePacer {
 public:
  // refreshHz: the display's rate (0 when unknown), what vsync would pace at.
  // pacedByCaller: whoever calls the frames paces them (a browser); never sleeps.
  FramePacer(bool vsync, int refreshHz, bool pacedByCaller = false)
      : vsync_(vsync), caller_(pacedByCaller), refresh_(refreshHz > 0 ? 1.0 / refreshHz : kFrame) {}
  // Seconds since the previous call (0 on the first).
  double beginFrame();
  // After the present: sleeps the rest of the frame when vsync does not pace
  // us, or when nothing was presented (a still screen waits on no display).
  void endFrame(bool presented = true);
  bool pacedByVsync() const { return vsync_; }
  // The next frame starts afresh (after a pause nothing should have moved).
  void reset() { frameStart_ = -1; }

 private:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kFastFramesToGiveUp = 30;
  static double now();
  bool vsync_;
  bool caller_;
  double refresh_;
  double frameStart_ = -1;
  int fastFrames_ = 0;
};

}  // namespace tc
