#pragma once
// The browser's frame loop: a page may not loop itself, the browser calls it
// once per animation frame (requestAnimationFrame).
#include <functional>

namespace tc {

// Calls step once per animation frame until it returns false. Does not return
// to its caller; main's stack frame stays as it is, so main's objects live
// on while the page runs. The frames of the functions between main and here
// are given back (the way out unwinds through them without their
// destructors): what step uses must live in main or on the heap.
[[noreturn]] void runBrowserFrames(std::function<bool()> step);

}  // namespace tc
