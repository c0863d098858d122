#include "platform/window/frame_pacer.h"

#include <thread>

namespace tc {

double FramePacer::beginFrame() {
  Clock::time_point t = Clock::now();
  double dt = started_ ? std::chrono::duration<double>(t - frameStart_).count() : 0;
  frameStart_ = t;
  started_ = true;
  return dt;
}

void FramePacer::sleepToDeadline(double period) {
  auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
  auto t = Clock::now();
  if (!haveDeadline_) {
    // The first paced frame: its period counts from its own start.
    deadline_ = started_ ? frameStart_ : t;
    haveDeadline_ = true;
  }
  deadline_ += step;
  // A frame late by less than half a period is made up by the next one; one
  // later than that (a stall) starts the count again, so no burst of frames
  // follows it.
  if (t >= deadline_) {
    if (t - deadline_ > step / 2) deadline_ = t;
    return;
  }
  std::this_thread::sleep_until(deadline_);
}

void FramePacer::endFrame(bool presented) {
  if (caller_) return;
  if (!presented) {
    sleepToDeadline(vsync_ ? refresh_ : kFrame);
    return;
  }
  if (vsync_) {
    // Frames well under the refresh period, again and again: the present does not wait.
    double spent = std::chrono::duration<double>(Clock::now() - frameStart_).count();
    fastFrames_ = spent < 0.7 * refresh_ ? fastFrames_ + 1 : 0;
    // Or frames that wait, but for a shorter period than the display's (a
    // virtual display's own clock): the game keeps its own rate.
    pacedSum_ += spent;
    if (++pacedFrames_ == kFramesToMeasure) {
      bool early = pacedSum_ / kFramesToMeasure < (1 - kRateTolerance) * refresh_;
      pacedSum_ = 0;
      pacedFrames_ = 0;
      if (early) fastFrames_ = kFastFramesToGiveUp;
    }
    if (fastFrames_ < kFastFramesToGiveUp) {
      haveDeadline_ = false;  // the display paces this frame
      return;
    }
    vsync_ = false;
  }
  sleepToDeadline(kFrame);
}

}  // namespace tc
