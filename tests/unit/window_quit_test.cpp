// The window's --quit-after ends the game also while the window is in the
// background (windows side by side: benches, CI), where no frame runs. On
// SDL's offscreen video driver, so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine.h"
#include "platform/engine_types.h"
#include "platform/window/window.h"
#include "test_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(WindowQuitAfter, EndsTheGameWhileTheWindowIsInTheBackground) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  tc::registerEngineTypes();
  tc::EngineConfig config;
  config.assetsDir = tctest::assetsDir();
  tc::Engine engine(config);
  engine.addSceneData("camera.json", tc::json::parse(R"({ "objects": [ { "name": "Main Camera", "Camera": {} } ] })"));
  tc::WindowConfig wc;
  wc.width = 320;
  wc.height = 180;
  wc.quitAfter = 1.0;

  // Another window takes the focus soon after this one opens, and keeps it;
  // a window that never ends is closed after 20 s, so the test fails instead of hanging.
  std::atomic<bool> ended{false};
  std::thread other([&] {
    auto start = Clock::now();
    while (!ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!SDL_WasInit(SDL_INIT_EVENTS)) continue;
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = Clock::now() - start < std::chrono::seconds(20) ? SDL_WINDOWEVENT_FOCUS_LOST : 0;
      if (e.window.event == 0) e.type = SDL_QUIT;
      if (Clock::now() - start > std::chrono::milliseconds(200)) SDL_PushEvent(&e);
    }
  });
  auto start = Clock::now();
  int status = tc::runWindow(engine, wc);
  double took = std::chrono::duration<double>(Clock::now() - start).count();
  ended = true;
  other.join();
  EXPECT_EQ(status, 0);
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 5.0) << "--quit-after 1 waited for the focus to come back";
}

}  // namespace
