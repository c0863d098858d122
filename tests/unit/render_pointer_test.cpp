// The window's pointer feed: mouse and first-finger touch become the engine's
// single pointer in pixels from the bottom-left, y up. Runs on SDL's offscreen
// video driver, so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/engine_types.h"
#include "platform/input.h"
#include "platform/window/pointer_feed.h"

namespace {

// Feeds hand-made SDL events to a PointerFeed and reads the result from the engine's input. The
// mouse and finger helpers each build one event, pass it to the feed and dispatch the input at
// once, so the next check sees its effect. A hidden 1280 x 720 window gives the size that the
// expected positions are worked out from.
class PointerFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerEngineTypes();
    tc::EngineConfig config;
    config.assetsDir = std::string(TC_TEST_FIXTURES) + "/render";
    engine_ = std::make_unique<tc::Engine>(config);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
      // Remembered only when this fixture started video itself, so TearDown does not shut down a
      // subsystem that was already running.
      ownVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    window_ = SDL_CreateWindow("pointer", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    // A failure here skips the test body but not TearDown, which is why the window is checked
    // there.
    ASSERT_TRUE(window_) << SDL_GetError();
    feed_ = std::make_unique<tc::PointerFeed>(window_);
  }
  void TearDown() override {
    // The feed was built on the window, so it goes first, then the window, then video.
    feed_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (ownVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    engine_.reset();
  }

  void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events keep their position in different members of the SDL_Event union.
    // Any type but motion is filled in as a left-button event.
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    feed_->handle(e, engine_->input());
    engine_->input().dispatch();
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, measured from the top-left.
    e.tfinger.x = x;
    e.tfinger.y = y;
    feed_->handle(e, engine_->input());
    engine_->input().dispatch();
  }
  tc::Input& input() { return engine_->input(); }

  std::unique_ptr<tc::Engine> engine_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<tc::PointerFeed> feed_;
  bool ownVideo_ = false;
};

TEST_F(PointerFeedTest, MouseYIsFlippedToUp) {
  mouse(SDL_MOUSEBUTTONDOWN, 100, 20);
  EXPECT_TRUE(input().pressed());
  EXPECT_NEAR(input().position().x, 100.5f, 0.01f);
  // The position is the pixel's centre: row 20 from the top becomes 720 - 20 - 0.5 = 699.5 from
  // the bottom.
  EXPECT_NEAR(input().position().y, 720 - 20.5f, 0.01f);
  mouse(SDL_MOUSEMOTION, 300, 700);
  EXPECT_NEAR(input().position().y, 19.5f, 0.01f);
  mouse(SDL_MOUSEBUTTONUP, 300, 700);
  EXPECT_FALSE(input().pressed());
}

TEST_F(PointerFeedTest, SyntheticMouseEventsOfTouchesAreIgnored) {
  // SDL gives this id to mouse events it makes from touches. Accepting them would deliver one
  // touch twice.
  mouse(SDL_MOUSEBUTTONDOWN, 100, 20, SDL_TOUCH_MOUSEID);
  EXPECT_FALSE(input().pressed());
}

TEST_F(PointerFeedTest, OnlyTheFirstFingerDrives) {
  finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  EXPECT_TRUE(input().pressed());
  EXPECT_NEAR(input().position().x, 320, 0.01f);
  // 0.25 of 720 is 180 from the top, so 540 from the bottom.
  EXPECT_NEAR(input().position().y, 540, 0.01f);
  finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  EXPECT_NEAR(input().position().x, 320, 0.01f) << "the second finger does nothing";
  finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
  EXPECT_TRUE(input().pressed()) << "nor does its release";
  finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  // Finger 7 still drives after finger 8 has come and gone: 0.5 of 1280 is 640.
  EXPECT_NEAR(input().position().x, 640, 0.01f);
  finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  EXPECT_FALSE(input().pressed());
}

}  // namespace
