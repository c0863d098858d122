// Every scene the game ships in its scene list loads, starts, runs for a
// moment and draws without a single error-log line: a broken reference, an
// unknown sprite or clip, or a hook that throws in any of them fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"
#include "platform/assets.h"
#include "platform/window/window.h"

namespace {

class SceneListTest : public adstest::AdsTest {};

TEST_F(SceneListTest, EverySceneLoadsRunsAndDrawsWithoutAnErrorLine) {
  services = std::make_unique<tc::AdServices>(tc::AdServices::Config{
      tc::AdProfile::load(std::string(TC_BUILD_ASSETS_DIR) + "/config/ads_profiles/quiet.json"), dir, 1, true});
  std::vector<std::string> scenes = engine->assets().sceneList();
  ASSERT_FALSE(scenes.empty());
  engine->setSceneList(scenes);
  std::string error;
  auto view = tc::OffscreenView::create(*engine, error);
  ASSERT_TRUE(view) << error;
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    errors.clear();
    engine->loadSceneNow(name);
    EXPECT_EQ(engine->sceneLoadError(), "");
    // Long enough for starts, first routines and delayed calls; short of the
    // splash's and the loading screen's own scene change.
    seconds(0.5);
    EXPECT_TRUE(view->screenshot(dir + "/" + name + ".png", error)) << error;
    EXPECT_EQ(engine->sceneName(), name);
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

}  // namespace
