/*
 * Refuses both ways of drawing: running a window returns 1 after a hint on stderr, and creating an
 * offscreen view returns null with the reason in error.
 */
#include <cstdio>

#include "platform/window/window.h"

namespace tc {

int runWindow(Engine&, const WindowConfig&) {
  std::fprintf(stderr, "tiny-chefs: this build has no window yet; use --headless\n");
  return 1;
}

std::unique_ptr<OffscreenView> OffscreenView::create(Engine&, std::string& error) {
  error = "this build cannot draw frames yet";
  return nullptr;
}

}  // namespace tc
