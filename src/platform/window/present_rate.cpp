#include "platform/window/present_rate.h"

#include <algorithm>

#include "platform/window/frame_pacer.h"

namespace tc {

bool PresentRate::due(double now, const FrameChange& change, float pixelsPerUnit, bool held) const {
  if (!change.any()) return false;
  if (last_ < 0 || held) return true;
  double elapsed = now - last_;
  // Half a frame early counts: the loop's frames come a period apart, give or take.
  double slack = FramePacer::kFrame / 2;
  double frames = std::max(elapsed / FramePacer::kFrame, 1.0);
  if (change.moved >= kFastUnits * pixelsPerUnit * frames) return true;
  if (elapsed >= kSlowPeriod - slack && (change.restructured || change.moved >= kStepUnits * pixelsPerUnit))
    return true;
  return elapsed >= kLongestWait - slack;
}

}  // namespace tc
