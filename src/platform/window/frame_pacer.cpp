/*
 * Times each frame from beginFrame() to endFrame(), which sleeps off what is left unless the
 * caller or a working vsync has paced it.
 */
#include "platform/window/frame_pacer.h"

namespace tc {

double FramePacer::now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double FramePacer::beginFrame() {
  double t = now();
  double dt = frameStart_ < 0 ? 0 : t - frameStart_;
  frameStart_ = t;
  return dt;
}

void FramePacer::endFrame(bool presented) {
  if (caller_) return;
  double spent = now() - frameStart_;
  if (!presented) {
    double period = vsync_ ? refresh_ : kFrame;
    if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
    return;
  }
  if (vsync_) {
    // Frames well under the refresh period, again and again: the present does not wait.
    fastFrames_ = spent < 0.7 * refresh_ ? fastFrames_ + 1 : 0;
    // At 60 Hz, presented frames under about 11.7 ms count as fast; a slower one restarts the
    // count, and the thirtieth in a row drops vsync for good.
    if (fastFrames_ < kFastFramesToGiveUp) return;
    vsync_ = false;
  }
  if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000));
}

}  // namespace tc
