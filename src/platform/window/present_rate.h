#pragma once
// Which changed frames the window presents. On a software rasteriser, and on
// a phone's battery, every present costs the whole screen: the eye needs every
// frame of fast motion and of a finger dragging, fewer of a slow idle loop (a
// hand that pulses, steam, sparkles), and none of a still screen.
#include "platform/render/quad.h"

namespace tc {

class PresentRate {
 public:
  // Canvas units (of the 1920 x 1080 canvas) a picture moves in a frame from
  // which its motion is fast: every frame is shown.
  static constexpr float kFastUnits = 6;
  // Canvas units of slow motion worth a new picture...
  static constexpr float kStepUnits = 2;
  // ...shown at most this often (seconds)...
  static constexpr double kSlowPeriod = 1.0 / 30;
  // ...and any change, however small, at least this often.
  static constexpr double kLongestWait = 0.1;

  // now: seconds; change: how the frame differs from the one shown;
  // pixelsPerUnit: window pixels of a canvas unit; held: a finger is on the
  // screen, or a tap's carry plays.
  bool due(double now, const FrameChange& change, float pixelsPerUnit, bool held) const;
  void presented(double now) { last_ = now; }

 private:
  double last_ = -1;
};

}  // namespace tc
