// The pictures a scene shows later, asked for once the scene is up so that no
// frame of play rasterises one itself: on the real cake kitchen, a phase still
// to come, a template's particles, a clip's sprites and the pictures a
// manager swaps in from its lists are among them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/game_types.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/scene_pictures.h"

namespace {

TEST(ScenePicturesLater, CoverWhatTheKitchenShowsLater) {
  tc::registerAllTypes();
  tc::screen() = tc::Screen{};
  tc::Engine engine(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  engine.loadSceneNow("CakeScene");
  ASSERT_EQ(engine.sceneLoadError(), "");
  engine.tick(1.0 / 60);
  std::set<std::string> now, later;
  for (const tc::ScenePicture& p : tc::picturesOfScene(engine, 1280, 720)) now.insert(p.sprite->path);
  for (const tc::ScenePicture& p : tc::picturesOfSceneLater(engine, 1280, 720)) {
    EXPECT_GT(p.side, 0) << p.sprite->path;
    later.insert(p.sprite->path);
  }
  for (const std::string& shown : now) EXPECT_TRUE(later.count(shown)) << shown << " is kept too";
  auto has = [&](const std::string& art) { return later.count(engine.assets().sprite(art)->path) > 0; };
  EXPECT_TRUE(has("cake/oven")) << "the baking table, switched off at the start";
  EXPECT_TRUE(has("fx/star")) << "the star burst template's particles";
  EXPECT_TRUE(has("cake/pour_stream_gold")) << "a sprite the oil's clip swaps in";
  EXPECT_TRUE(has("cake_deco/cream1_red")) << "a cream the manager swaps in from its list";
  EXPECT_GT(later.size(), now.size());
}

}  // namespace
