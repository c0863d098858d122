// Which changed frames the window presents: fast motion and a held finger
// every frame, slow motion at most at 30 Hz, a still screen never; and how a
// frame's change is measured against the one shown.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/quad.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/present_rate.h"

namespace {

using tc::DrawList;
using tc::FrameChange;
using tc::PresentRate;

constexpr double kFrame = tc::FramePacer::kFrame;

// The cases bracket the rule from both sides. One frame after a present, 1.0 of motion waits while
// 6.5 is due. Two frames after, 2.5 is due but 1.0 still waits, and by six frames even 0.25 is
// due.
TEST(PresentRate, FollowsWhatMoves) {
  struct Case {
    const char* what;
    double sinceShown;  // seconds since the last present
    // Motion in canvas units, then whether the pictures themselves changed. A picture that comes
    // has no motion of its own, hence {0, true}.
    FrameChange change;
    // A finger shortens the wait for a change but makes none: 0.5 is due after one frame, and an
    // empty change is still not due after a full second.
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
    // A fresh object for each case, as the answer depends on when the last present was recorded.
    PresentRate rate;
    rate.presented(10.0);
    // One canvas unit is one pixel here.
    EXPECT_EQ(rate.due(10.0 + c.sinceShown, c.change, 1.0f, c.held), c.due) << c.what;
  }
  // Nothing has been presented here, so there is no interval to wait out, and even 0.1 of motion
  // at time 0 is due.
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
    // Motion is measured from the last shown frame, not the previous one, so it grows while frames
    // are skipped: 1.5 after one frame, 3.0 after two.
    float moved = shownAt < 0 ? 1.0f : static_cast<float>((now - shownAt) / kFrame) * 1.5f;
    if (rate.due(now, {moved, false}, 1.0f, false)) {
      rate.presented(now);
      shownAt = now;
      ++presents;
    }
  }
  // Frame 0 is shown at once, frame 1 waits at 1.5, frame 2 is due at 3.0, and so on: the 30 even
  // frames of 60.
  EXPECT_EQ(presents, 30);
}

// Pictures of a software renderer: a real frame pairs calls by their texture.
class FrameChangeTest : public ::testing::Test {
 protected:
  // The textures are never filled with pixels. The tests need them only as distinct identities by
  // which draw calls are paired.
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    for (SDL_Texture*& t : tex_) t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
  }
  void TearDown() override {
    // Textures go before their renderer, because destroying an SDL renderer frees the textures it
    // still owns. The surface goes last, as the renderer draws into it.
    for (SDL_Texture* t : tex_) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  struct Picture {
    int tex;
    SDL_FRect at;
  };
  // List order is draw order, and the one colour applies to every picture. Picture::tex indexes
  // tex_, so it must be 0 to 3.
  DrawList frameOf(std::initializer_list<Picture> pictures, SDL_Color colour = {255, 255, 255, 255}) {
    DrawList d;
    d.clear({0, 0, 0, 255}, 1280, 720);
    for (const Picture& p : pictures) d.copy(tex_[p.tex], p.at, 0, SDL_FLIP_NONE, colour, false);
    return d;
  }
  // Null until SetUp fills them, since TearDown runs even when SetUp stops at its assertion.
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* tex_[4] = {};
};

TEST_F(FrameChangeTest, MeasuresTheLargestMotion) {
  DrawList shown = frameOf({{0, {0, 0, 100, 100}}, {1, {200, 200, 50, 50}}, {2, {400, 400, 10, 10}}});
  FrameChange still = frameOf({{0, {0, 0, 100, 100}}, {1, {200, 200, 50, 50}}, {2, {400, 400, 10, 10}}}).changeFrom(shown);
  EXPECT_FALSE(still.any());

  FrameChange moved =
      frameOf({{0, {0, 0, 100, 100}}, {1, {203, 199, 50, 50}}, {2, {400, 400, 11, 10}}}).changeFrom(shown);
  EXPECT_FALSE(moved.restructured);
  // Picture 1 goes 3 right and 1 up, and picture 2 grows by 1. The answer is the largest single
  // difference, 3, not a sum or the diagonal.
  EXPECT_FLOAT_EQ(moved.moved, 3);

  // A particle in the middle: the pictures before and after it stay paired.
  FrameChange added =
      frameOf({{0, {0, 0, 100, 100}}, {1, {200, 200, 50, 50}}, {3, {300, 300, 4, 4}}, {2, {400, 401, 10, 10}}})
          .changeFrom(shown);
  EXPECT_TRUE(added.restructured);
  // The 1 is picture 2 going from y 400 to 401; the added picture has no partner and counts for no
  // motion.
  EXPECT_FLOAT_EQ(added.moved, 1);

  // Another picture in the place of one: a change, not a motion.
  FrameChange swapped =
      frameOf({{0, {0, 0, 100, 100}}, {3, {200, 200, 50, 50}}, {2, {400, 400, 10, 10}}}).changeFrom(shown);
  EXPECT_TRUE(swapped.restructured);
  EXPECT_FLOAT_EQ(swapped.moved, 0);

  FrameChange faded =
      frameOf({{0, {0, 0, 100, 100}}, {1, {200, 200, 50, 50}}, {2, {400, 400, 10, 10}}}, {255, 255, 255, 215})
          .changeFrom(shown);
  // Nothing moves, but alpha falls from 255 to 215. Those 40 steps count as 10 units of motion, so
  // a fade is paced on the same scale.
  EXPECT_FLOAT_EQ(faded.moved, 10);

  DrawList bigger;
  bigger.clear({0, 0, 0, 255}, 1920, 1080);
  EXPECT_TRUE(bigger.changeFrom(shown).restructured);
}

TEST_F(FrameChangeTest, DamageIsWhereTheFramesDiffer) {
  DrawList shown = frameOf({{0, {0, 0, 1280, 720}}, {1, {200, 200, 50, 50}}, {2, {400, 400, 10, 10}}});
  // SDL_Rect has no equality operator, and as text a failed case prints both rectangles readably.
  auto rect = [](const SDL_Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
  };
  struct Case {
    const char* what;
    DrawList now;
    // For the moved picture, x 200 to 250 and 210 to 260 join as 200 to 260; a pixel each side
    // gives 199 to 261, so 62 wide. In the fade, picture 0 fills the frame, and the damage stops
    // at the frame's edges.
    std::string damage;
  } cases[] = {
      {"nothing changed", frameOf({{0, {0, 0, 1280, 720}}, {1, {200, 200, 50, 50}}, {2, {400, 400, 10, 10}}}),
       "0,0 0x0"},
      // Where it was and where it is, a pixel more each side.
      {"a picture moved", frameOf({{0, {0, 0, 1280, 720}}, {1, {210, 200, 50, 50}}, {2, {400, 400, 10, 10}}}),
       "199,199 62x52"},
      {"a picture came", frameOf({{0, {0, 0, 1280, 720}}, {1, {200, 200, 50, 50}}, {3, {600, 100, 20, 20}},
                                  {2, {400, 400, 10, 10}}}),
       "599,99 22x22"},
      {"a picture went", frameOf({{0, {0, 0, 1280, 720}}, {2, {400, 400, 10, 10}}}), "199,199 52x52"},
      {"everything faded", frameOf({{0, {0, 0, 1280, 720}}, {1, {200, 200, 50, 50}}, {2, {400, 400, 10, 10}}},
                                   {255, 255, 255, 128}),
       "0,0 1280x720"},
  };
  for (Case& c : cases) EXPECT_EQ(rect(c.now.damageFrom(shown)), c.damage) << c.what;
  DrawList bigger;
  bigger.clear({0, 0, 0, 255}, 1920, 1080);
  EXPECT_EQ(rect(bigger.damageFrom(shown)), "0,0 1920x1080") << "another size: the whole frame";
}

}  // namespace
