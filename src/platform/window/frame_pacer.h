#pragma once
// Keeps the frame loop at 60 frames a second: vsync when the renderer has it
// and it really waits at the display's rate (virtual displays claim it and do
// not, or wait on a clock of their own), else a sleep to a deadline after
// each frame.
#include <chrono>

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
  void reset() {
    started_ = false;
    haveDeadline_ = false;
  }
  static constexpr double kFrame = 1.0 / 60.0;

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFastFramesToGiveUp = 30;
  static constexpr int kFramesToMeasure = 60;
  static constexpr double kRateTolerance = 0.015;
  // Sleeps to one period after the last deadline: a frame's end never drifts
  // by what the sleep rounds, so the rate is the period's own.
  void sleepToDeadline(double period);
  bool vsync_;
  bool caller_;
  double refresh_;
  bool started_ = false;
  Clock::time_point frameStart_;
  int fastFrames_ = 0;
  int pacedFrames_ = 0;
  double pacedSum_ = 0;
  bool haveDeadline_ = false;
  Clock::time_point deadline_;
};

}  // namespace tc
