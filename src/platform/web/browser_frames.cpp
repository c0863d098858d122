#include "platform/web/browser_frames.h"

#include <emscripten.h>

#include <cstdlib>

namespace tc {

namespace {
std::function<bool()> gStep;

bool gFirst = true;

void onAnimationFrame() {
  bool more = gStep();
  if (gFirst) {
    gFirst = false;
    // For the load time: the page's first game frame, in the page's own timeline.
    EM_ASM(performance.mark('tiny-chefs-first-frame'));
  }
  if (!more) {
    emscripten_cancel_main_loop();
    gStep = nullptr;
  }
}
}  // namespace

void runBrowserFrames(std::function<bool()> step) {
  gStep = std::move(step);
  // fps 0: the browser's animation frame; true: unwind instead of returning.
  emscripten_set_main_loop(onAnimationFrame, 0, true);
  std::abort();  // not reached
}

}  // namespace tc
