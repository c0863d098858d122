// When the texture cache rasterises, on a software renderer: a scene asked
// for ahead is drawn with nothing left to make (and, at start-up, only once
// the first frame is up), a scene that comes back within
// two scenes finds its textures, a pulse and a burst of particles do not
// rasterise again and again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/engine_types.h"
#include "platform/render/renderer.h"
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
  frames(10);
  EXPECT_EQ(textures().rasterisations(), made);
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
