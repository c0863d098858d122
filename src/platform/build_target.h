#pragma once
// What the program is built for: a desktop program, or a page in a browser
// (Emscripten, without threads: a page that needs no cross-origin isolation
// runs on any web server). Shared code asks these instead of the compiler.
namespace tc {

#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = true;
#else
inline constexpr bool kThreads = false;  // std::thread cannot start: work runs on the main thread
#endif

}  // namespace tc
