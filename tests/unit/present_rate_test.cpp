// Which changed frames the window presents: fast motion and a held finger
// every frame, slow motion at most at 30 Hz, a still screen never; and how a
// frame's change is measured against the one shown.
#include <gtest/gtest.h>

#include "platform/render/quad.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/present_rate.h"

namespace {

using tc::DrawList;
using tc::FrameChange;
using tc::PresentRate;

constexpr double kFrame = tc::FramePacer::kFrame;

TEST(PresentRate, FollowsWhatMoves) {
  struct Case {
    const char* what;
    double sinceShown;  // seconds since the last present
    FrameChange change;
    bool held;
    bool due;
  } cases[] = {
      {"a still screen", 1.0, {}, false, false},
      {"a still screen under a finger", 1.0, {}, true, false},
      {"slow motion one frame on", kFrame, {1.0f, false}, false, false},
      {"slow motion two frames on", 2 * kFrame, {2.5f, false}, false, true},
      {"slow motion two frames on, under a finger", kFrame, {0.5f, false}, true, true},
      {"fast motion one frame on", kFrame, {6.5f, false}, false, true},
      {"fast for one frame, slow for two", 2 * kFrame, {7.0f, false}, false, true},
      {"a picture comes, one frame on", kFrame, {0, true}, false, false},
      {"a picture comes, two frames on", 2 * kFrame, {0, true}, false, true},
      {"less than a step, two frames on", 2 * kFrame, {1.0f, false}, false, false},
      {"less than a step, six frames on", 6 * kFrame, {0.25f, false}, false, true},
  };
  for (const Case& c : cases) {
    PresentRate rate;
    rate.presented(10.0);
    // One canvas unit is one pixel here.
    EXPECT_EQ(rate.due(10.0 + c.sinceShown, c.change, 1.0f, c.held), c.due) << c.what;
  }
  PresentRate first;
  EXPECT_TRUE(first.due(0, {0.1f, false}, 1.0f, false)) << "the first change is shown at once";
}

TEST(PresentRate, SlowMotionIsShownAtHalfTheFrameRate) {
  // A hand that pulses by half a canvas unit a frame, 60 frames.
  PresentRate rate;
  int presents = 0;
  double shownAt = -1;
  for (int i = 0; i < 60; ++i) {
    double now = i * kFrame;
    float moved = shownAt < 0 ? 1.0f : static_cast<float>((now - shownAt) / kFrame) * 1.5f;
    if (rate.due(now, {moved, false}, 1.0f, false)) {
      rate.presented(now);
      shownAt = now;
      ++presents;
    }
  }
  EXPECT_EQ(presents, 30);
}

DrawList frameOf(std::initializer_list<SDL_FRect> pictures, SDL_Color colour = {255, 255, 255, 255}) {
  DrawList d;
  d.clear({0, 0, 0, 255}, 1280, 720);
  for (const SDL_FRect& r : pictures) d.copy(nullptr, r, 0, SDL_FLIP_NONE, colour, false);
  return d;
}

TEST(FrameChange, MeasuresTheLargestMotion) {
  DrawList shown = frameOf({{0, 0, 100, 100}, {200, 200, 50, 50}, {400, 400, 10, 10}});
  FrameChange still = frameOf({{0, 0, 100, 100}, {200, 200, 50, 50}, {400, 400, 10, 10}}).changeFrom(shown);
  EXPECT_FALSE(still.any());

  FrameChange moved = frameOf({{0, 0, 100, 100}, {203, 199, 50, 50}, {400, 400, 11, 10}}).changeFrom(shown);
  EXPECT_FALSE(moved.restructured);
  EXPECT_FLOAT_EQ(moved.moved, 3);

  // A particle in the middle: the pictures before and after it stay paired.
  FrameChange added =
      frameOf({{0, 0, 100, 100}, {200, 200, 50, 50}, {300, 300, 4, 4}, {400, 401, 10, 10}}).changeFrom(shown);
  EXPECT_TRUE(added.restructured);
  EXPECT_FLOAT_EQ(added.moved, 1);

  FrameChange faded = frameOf({{0, 0, 100, 100}, {200, 200, 50, 50}, {400, 400, 10, 10}}, {255, 255, 255, 215})
                          .changeFrom(shown);
  EXPECT_FLOAT_EQ(faded.moved, 10);

  DrawList bigger;
  bigger.clear({0, 0, 0, 255}, 1920, 1080);
  EXPECT_TRUE(bigger.changeFrom(shown).restructured);
}

}  // namespace
