// When the texture cache rasterises, on a software renderer: a scene asked
// for ahead is drawn with nothing left to make (and, at start-up, only once
// the first frame is up), a backdrop only as far as it shows, a scene that comes back within
// two scenes finds its textures, a pulse and a burst of particles do not
// rasterise again and again, a first scene in a big window opens on stand-ins,
// the workers drawing ahead wait while what they finished is not taken.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/engine_types.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_pictures.h"
#include "platform/render/svg_prefetch.h"
#include "test_engine.h"

namespace {

using nlohmann::json;
constexpr int kW = 480, kH = 270;

class TextureCacheTest : public tctest::EngineTest {
 protected:
  TextureCacheTest() { assets = tctest::fixturesDir() + "/render"; }
  void SetUp() override {
    EngineTest::SetUp();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_TRUE(sdl_) << SDL_GetError();
    renderer_ = std::make_unique<tc::Renderer>(sdl_, nullptr);
  }
  void TearDown() override {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(target_);
    EngineTest::TearDown();
  }
  tc::TextureCache& textures() { return renderer_->textures(); }
  // Frames of the scene on screen; only the first one is drawn (the cache's
  // work is all in working the frame out).
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      tick();
      if (i == 0)
        renderer_->draw(eng(), kW, kH);
      else
        renderer_->prepare(eng(), kW, kH);
    }
  }
  // Rasterisations the main thread made in the first frame of that scene.
  int firstFrameOf(const std::string& scene) {
    eng().loadSceneNow(scene);
    int before = textures().rasterisedInFrame();
    frames(1);
    return textures().rasterisedInFrame() - before;
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<tc::Renderer> renderer_;
};

TEST_F(TextureCacheTest, ASceneAskedForAheadHasNothingLeftToRasteriseWhenItShows) {
  eng().loadSceneNow("only_red");
  frames(1);
  textures().prefetchScene(eng(), "pictures", kW, kH);
  // The workers' pictures go up a few a frame, as in the window.
  for (int i = 0; i < 500 && textures().prefetchPending() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames(1);
  }
  ASSERT_EQ(textures().prefetchPending(), 0u);
  int made = textures().rasterisations();
  // Worked out from the scene's data, every size is the one the renderer
  // draws: nothing is rasterised in the frame, nor sharpened after it.
  EXPECT_EQ(firstFrameOf("pictures"), 0);
  // Once it is up the workers draw what it shows later, the hidden 900-unit
  // image, and nothing it shows again (no sharper copy), nor does a frame.
  int inFrames = textures().rasterisedInFrame();
  frames(10);
  for (int i = 0; i < 500 && textures().prefetchPending() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames(1);
  }
  EXPECT_EQ(textures().rasterisations(), made + 1);
  EXPECT_EQ(textures().rasterisedInFrame(), inFrames);
}

// A backdrop larger than the window is drawn as the middle the window shows:
// rasterised, uploaded and kept at that size, and looking as the whole would.
TEST_F(TextureCacheTest, OfABackdropOnlyTheMiddleTheFrameShowsIsMade) {
  textures().prefetchScene(eng(), "backdrop", kW, kH);
  for (int i = 0; i < 500 && textures().prefetchPending() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    textures().adoptPrefetched(1);
  }
  EXPECT_EQ(firstFrameOf("backdrop"), 0);
  const tc::Sprite* whole = eng().assets().sprite("backdrop");
  // 2400 x 1350 canvas units at a quarter: 600 x 337.5 pixels, of which the
  // frame shows 480 x 270, a part of 0.8.
  const tc::Sprite* middle = eng().assets().visiblePart(*whole, {0.8f, 0.8f});
  EXPECT_TRUE(textures().ready(*middle, 480, 270));
  EXPECT_FALSE(textures().ready(*whole, 600, 337.5f));
  EXPECT_EQ(textures().size(), 1u);
  auto at = [&](int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<Uint32*>(target_->pixels)[y * target_->pitch / 4 + x], target_->format, &r, &g, &b);
    return (r > 128 ? 4 : 0) | (g > 128 ? 2 : 0) | (b > 128 ? 1 : 0);
  };
  const int green = 2, yellow = 6;
  for (int y : {0, kH / 2, kH - 1}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(at(0, y), green) << "the black edge, hidden a little beyond the frame, does not show";
    EXPECT_EQ(at(kW / 2 - 2, y), green) << "the halves meet in the middle";
    EXPECT_EQ(at(kW / 2 + 1, y), yellow);
    EXPECT_EQ(at(kW - 1, y), yellow);
  }
}

TEST(BackdropPart, OnlyACentredUnturnedPictureLargerThanTheFrame) {
  struct Case {
    const char* what;
    tc::Affine m;
    std::optional<tc::Vec2> part;
  } cases[] = {
      // A 600 x 300 rectangle about its centre, in a 480 x 270 frame.
      {"centred", {1, 0, 0, 1, 240, 135}, tc::Vec2{0.8f, 0.9f}},
      {"mirrored", {-1, 0, 0, -1, 240, 135}, tc::Vec2{0.8f, 0.9f}},
      {"a pixel off: sliding past", {1, 0, 0, 1, 241, 135}, std::nullopt},
      {"turned", tc::Affine::trs({240, 135}, 1, {1, 1}), std::nullopt},
      {"narrower than the frame", {0.7f, 0, 0, 1, 240, 135}, std::nullopt},
      {"nearly all of it shows", {0.82f, 0, 0, 0.92f, 240, 135}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto part = tc::backdropPart(c.m, {-300, -150, 300, 150}, kW, kH);
    ASSERT_EQ(part.has_value(), c.part.has_value());
    if (part) {
      EXPECT_FLOAT_EQ(part->x, c.part->x);
      EXPECT_FLOAT_EQ(part->y, c.part->y);
    }
  }
}

TEST_F(TextureCacheTest, ASceneNamedAheadAtStartUpWaitsForTheFirstFrame) {
  // The first scene names the next one in its first tick; until a frame is
  // up, the workers are left to the first scene's pictures.
  eng().loadSceneNow("only_red");
  eng().prefetchScene("pictures");
  tick();
  renderer_->prepare(eng(), kW, kH);
  int made = textures().rasterisations();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  tick();
  renderer_->prepare(eng(), kW, kH);
  EXPECT_EQ(textures().rasterisations(), made);
  EXPECT_EQ(textures().prefetchPending(), 0u);
  // Once one is presented, the scene named ahead is drawn.
  renderer_->submit();
  for (int i = 0; i < 500 && textures().rasterisations() == made; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames(1);
  }
  EXPECT_GT(textures().rasterisations(), made);
}

TEST_F(TextureCacheTest, AFirstSceneInABigWindowOpensOnStandInsUntilItsSharpPicturesCome) {
  // The first frame in a 4K window waits only for each picture drawn as for
  // 1080p; the sharp copy is asked for once that frame is up, drawn by a
  // worker while the stand-in serves, and then takes its place.
  eng().loadSceneNow("only_red");
  auto pictures = tc::picturesOfScene(eng(), 3840, 2160);
  ASSERT_EQ(pictures.size(), 1u);
  const tc::Sprite& red = *pictures[0].sprite;
  const int side = pictures[0].side;
  const float w = side, h = side * red.size.y / red.size.x;  // red is wider than tall
  ASSERT_GE(red.size.x, red.size.y);
  auto prefetch = std::make_unique<tc::SvgPrefetch>();
  prefetch->startFirstScene(eng(), 3840, 2160);
  textures().usePrefetch(std::move(prefetch));
  auto widthOf = [](SDL_Texture* t) {
    int tw = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, nullptr);
    return tw;
  };
  EXPECT_TRUE(textures().ready(red, w, h));
  EXPECT_NEAR(widthOf(textures().get(red, w, h)), side / 2.0, 1) << "the first frame draws the stand-in";
  textures().endFrame();
  int inFrames = textures().rasterisedInFrame();
  int width = 0;
  for (int i = 0; i < 500 && width != side; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    textures().adoptPrefetched(1);
    width = widthOf(textures().get(red, w, h));
    textures().endFrame();
  }
  EXPECT_EQ(width, side) << "the sharp copy comes";
  EXPECT_EQ(textures().rasterisedInFrame(), inFrames) << "drawn by a worker, not in a frame";
  EXPECT_EQ(textures().freed(), 1u) << "the stand-in is let go";
}

TEST_F(TextureCacheTest, WorkersWaitWhileTheirFinishedPicturesAreNotTaken) {
  eng().loadSceneNow("only_red");
  const tc::Sprite& red = *tc::picturesOfScene(eng(), kW, kH).at(0).sprite;
  const int n = tc::SvgPrefetch::workerCount() + 3;
  // Takes every picture, waiting for each; their bytes.
  auto takeAll = [&](tc::SvgPrefetch& p) {
    size_t bytes = 0;
    int got = 0;
    for (int i = 0; i < 5000 && got < n; ++i) {
      const tc::Sprite* s = nullptr;
      int side = 0;
      if (SDL_Surface* surface = p.takeReady(s, side)) {
        bytes += static_cast<size_t>(surface->pitch) * surface->h;
        SDL_FreeSurface(surface);
        ++got;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    EXPECT_EQ(got, n) << "every picture comes once taken";
    return bytes;
  };
  tc::SvgPrefetch free_;
  for (int i = 0; i < n; ++i) free_.start(red, 64 + 32 * i);
  const size_t all = takeAll(free_);

  tc::SvgPrefetch bounded(1);  // one finished picture already fills it
  for (int i = 0; i < n; ++i) bounded.start(red, 64 + 32 * i);
  for (int i = 0; i < 2500 && bounded.readyBytes() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // what the workers had begun ends
  EXPECT_GT(bounded.readyBytes(), 0u);
  EXPECT_LT(bounded.readyBytes(), all) << "the workers stopped with pictures still queued";
  EXPECT_EQ(bounded.pending(), static_cast<size_t>(n));
  EXPECT_EQ(takeAll(bounded), all);
  EXPECT_EQ(bounded.readyBytes(), 0u);
}

TEST_F(TextureCacheTest, AFirstSceneInAWindowUpTo1080pOpensOnItsSharpPictures) {
  eng().loadSceneNow("only_red");
  auto pictures = tc::picturesOfScene(eng(), 1920, 1080);
  ASSERT_EQ(pictures.size(), 1u);
  const tc::Sprite& red = *pictures[0].sprite;
  auto prefetch = std::make_unique<tc::SvgPrefetch>();
  prefetch->startFirstScene(eng(), 1920, 1080);
  EXPECT_EQ(prefetch->standIn(red, pictures[0].side), 0);
  EXPECT_TRUE(prefetch->started(red, pictures[0].side));
}

TEST_F(TextureCacheTest, AScenesTexturesAreKeptThroughTheNextTwoScenes) {
  // Each scene plays for longer than a texture unused is kept. Red, blue and
  // green as the loading screen, the selection and a kitchen whose home button
  // leads back to the loading screen: red's pictures wait for it, and each
  // scene's for its return within two scenes; green, three scenes on, is gone,
  // so what is kept stays bounded.
  const struct {
    const char* scene;
    int rasterised;
  } visits[] = {{"only_red", 1},  {"only_blue", 1}, {"only_green", 1}, {"only_red", 0},
                {"only_blue", 0}, {"only_red", 0},  {"only_green", 1}};
  for (const auto& v : visits) {
    EXPECT_EQ(firstFrameOf(v.scene), v.rasterised) << v.scene;
    frames(400);
  }
}

TEST_F(TextureCacheTest, APulseStopsRasterisingAfterItsFirstRounds) {
  eng().addSceneData("pulse.json", {{"objects",
                                     {{{"name", "Main Camera"}, {"Camera", json::object()}},
                                      {{"name", "pulse"}, {"SpriteRenderer", {{"sprite", "red"}}}}}}});
  tc::SceneObject* pulse = eng().find("pulse");
  // About 200 pixels, up 5 % and down again, resting a few frames at each
  // end, landing a little further each round (as frame times make it).
  auto round = [&](int r) {
    float jitter = r * 0.003f;
    for (int i = 0; i <= 20; ++i) {
      float s = 8 * (1 + 0.05f * i / 20 + (i == 20 ? jitter : 0));
      pulse->setLocalScale({s, s, 1});
      frames(1);
    }
    frames(8);
    for (int i = 20; i >= 0; --i) {
      float s = 8 * (1 + 0.05f * i / 20 + (i == 0 ? jitter : 0));
      pulse->setLocalScale({s, s, 1});
      frames(1);
    }
    frames(8);
  };
  round(0);
  round(1);
  int settled = textures().rasterisations();
  for (int r = 2; r < 8; ++r) round(r);
  EXPECT_EQ(textures().rasterisations(), settled);
}

TEST_F(TextureCacheTest, ABurstOfShrinkingParticlesRasterisesEachSpriteOnce) {
  eng().addSceneData("burst.json", {{"objects",
                                     {{{"name", "Main Camera"}, {"Camera", json::object()}},
                                      {{"name", "burst"},
                                       {"ParticleEffect",
                                        {{"sprites", {"red", "blue"}},
                                         {"burst", 40},
                                         {"lifetime", 1.5},
                                         {"startSize", 1.5},
                                         {"endSize", 0.1},
                                         {"playOnAwake", true}}}}}}});
  frames(90);
  EXPECT_EQ(textures().rasterisations(), 2);
}

}  // namespace
