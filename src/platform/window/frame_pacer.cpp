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

void FramePacer::endFrame() {
  double spent = now() - frameStart_;
  if (vsync_) {
    fastFrames_ = spent < kTooFast ? fastFrames_ + 1 : 0;
    if (fastFrames_ < 30) return;
    vsync_ = false;
  }
  if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000));
}

}  // namespace tc
