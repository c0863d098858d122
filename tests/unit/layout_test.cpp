// The layout check: what it counts as covering (pieces, buttons, key objects,
// decor, banner areas) and what a scene may mean; and every scene of the game
// passes it as it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ads/ads_calling.h"
#include "ads/banner_areas.h"
#include "app/game_types.h"
#include "platform/layout_check.h"
#include "test_engine.h"

namespace {

using tctest::json;

class LayoutTest : public tctest::EngineTest {
 protected:
  // One canvas with the objects given, drawn in this order.
  std::vector<std::string> check(const std::string& objects, const std::vector<tc::BannerArea>& banners = {}) {
    load(json::parse(R"({ "objects": [ { "name": "Main Camera", "Camera": {} },
      { "name": "Canvas", "Canvas": {}, "children": [ )" +
                     objects + R"( ] } ] })"));
    tick();
    return tc::checkLayout(eng(), banners);
  }
};

const std::string kButton = R"("Image": {}, "Button": {})";

struct Case {
  const char* what;
  std::string objects;
  size_t problems;
};

const std::vector<Case> kCases = {
    {"two buttons apart",
     R"({ "name": "a", "pos": [-300, 0], "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [300, 0], "size": [200, 200], )" +
         kButton + " }",
     0},
    {"two buttons on each other",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [100, 0], "size": [200, 200], )" +
         kButton + " }",
     1},
    {"a touch within the sprites' margins",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [185, 0], "size": [200, 200], )" +
         kButton + " }",
     0},
    {"a disabled arrow is still drawn",
     R"({ "name": "a", "size": [200, 200], "Image": {}, "Button": { "interactable": false } },
         { "name": "b", "pos": [100, 0], "size": [200, 200], )" +
         kButton + " }",
     1},
    {"a cap on its bottle",
     R"({ "name": "bottle", "size": [200, 300], "Image": {}, "BoxTrigger": {}, "children": [
           { "name": "cap", "pos": [0, 140], "size": [100, 60], )" +
         kButton + " } ] }",
     0},
    {"a piece meant to rest in its bowl", R"({ "name": "bowl", "size": [400, 300], "Image": {}, "BoxTrigger": {} },
         { "name": "spoon", "size": [100, 300], "Image": {}, "BoxTrigger": {}, "LayoutKey": { "overlaps": ["bowl"] } })",
     0},
    {"a key object without a press",
     R"({ "name": "oven", "size": [400, 400], "Image": {}, "LayoutKey": {} },
         { "name": "next", "pos": [150, 0], "size": [180, 180], )" +
         kButton + " }",
     1},
    {"a plain picture is nothing",
     R"({ "name": "cloud", "size": [400, 400], "Image": {} },
         { "name": "next", "size": [180, 180], )" +
         kButton + " }",
     0},
    {"a button over a prop of the background",
     R"({ "name": "shelf", "size": [400, 200], "LayoutKey": { "decor": true } },
         { "name": "settings", "pos": [0, 120], "size": [150, 150], )" +
         kButton + " }",
     1},
    {"two props of the background", R"({ "name": "shelf", "size": [400, 200], "LayoutKey": { "decor": true } },
         { "name": "jar", "size": [100, 100], "LayoutKey": { "decor": true } })",
     0},
    {"a hidden button",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "active": false, "size": [200, 200], )" +
         kButton + " }",
     0},
    {"a faded button", R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "size": [200, 200], "Image": { "color": "#ffffff00" }, "Button": {} })",
     0},
    {"under a panel's dim, the table is out of reach",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [100, 0], "size": [200, 200], )" +
         kButton + R"( },
         { "name": "dim", "size": [2400, 1350], "Image": {} })",
     0},
    {"a curtain filled to nothing covers nothing",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [100, 0], "size": [200, 200], )" +
         kButton + R"( },
         { "name": "curtain", "size": [1920, 1080], "Image": { "type": "Filled", "fill": 0 } })",
     1},
    {"off the screen, waiting to slide in",
     R"({ "name": "a", "pos": [1400, 0], "size": [200, 200], )" + kButton +
         R"( },
         { "name": "b", "pos": [1450, 0], "size": [200, 200], )" +
         kButton + " }",
     0},
};

class WhatCoversWhat : public LayoutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WhatCoversWhat, Counts) {
  const Case& c = GetParam();
  auto problems = check(c.objects);
  EXPECT_EQ(problems.size(), c.problems) << c.what << (problems.empty() ? "" : ": " + problems.front());
}

INSTANTIATE_TEST_SUITE_P(Layout, WhatCoversWhat, ::testing::ValuesIn(kCases));

TEST_F(LayoutTest, ABannersAreaTakesButtonsAndKeysButNotDecor) {
  std::vector<tc::BannerArea> top{{"small banner 1 (TopLeft)", {-960, 440, -320, 540}}};
  auto problems = check(R"({ "name": "home", "pos": [-840, 440], "size": [150, 150], )" + kButton + R"( },
      { "name": "trail point", "pos": [-420, 500], "size": [128, 128], "LayoutKey": {} },
      { "name": "bunting", "pos": [-650, 500], "size": [160, 60], "LayoutKey": { "decor": true } },
      { "name": "settings", "pos": [840, 340], "size": [150, 150], )" +
                            kButton + " }",
                        top);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "\"home\" (Canvas/home) lies under small banner 1 (TopLeft)");
  EXPECT_NE(problems[1].find("\"trail point\""), std::string::npos) << problems[1];
}

// What a child can press, as the web test measures it: buttons and pieces on
// the screen by their picture's rectangle, not key objects, pictures, hidden,
// off-screen or covered ones.
TEST_F(LayoutTest, PressableAreasAreWhatAChildCanReach) {
  check(R"({ "name": "play", "pos": [0, -300], "size": [300, 160], )" + kButton + R"( },
      { "name": "bowl", "pos": [400, 0], "size": [400, 300], "Image": {}, "BoxTrigger": {} },
      { "name": "oven", "pos": [-500, 0], "size": [400, 400], "Image": {}, "LayoutKey": {} },
      { "name": "cloud", "size": [300, 300], "Image": {} },
      { "name": "hidden", "active": false, "size": [200, 200], )" +
        kButton + R"( },
      { "name": "waiting", "pos": [1400, 0], "size": [200, 200], )" +
        kButton + R"( },
      { "name": "under", "pos": [-800, 400], "size": [100, 100], )" +
        kButton + R"( },
      { "name": "panel", "pos": [-800, 400], "size": [300, 200], "Image": {} })");
  std::vector<tc::PressableArea> areas = tc::pressableAreas(eng());
  std::vector<std::string> names;
  for (auto& a : areas) names.push_back(a.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bowl", "play"}));
  for (auto& a : areas)
    if (a.name == "play") {
      EXPECT_FLOAT_EQ(a.rect.x0, -150);
      EXPECT_FLOAT_EQ(a.rect.y0, -380);
      EXPECT_FLOAT_EQ(a.rect.x1, 150);
      EXPECT_FLOAT_EQ(a.rect.y1, -220);
    }
}

// Every scene of the game, as it stands once its first slides are done.
TEST(LayoutOfTheGame, EveryScenePassesAsItStarts) {
  tc::registerAllTypes();
  tc::screen() = tc::Screen{};
  std::ifstream in(std::string(TC_BUILD_ASSETS_DIR) + "/scenes/list.json");
  json list = json::parse(in);
  for (const auto& name : list["scenes"]) {
    tc::Engine engine(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
    tc::ads::hide_bigBanner();  // the loading screen hides it when its bar is full
    engine.loadSceneNow(name.get<std::string>());
    ASSERT_EQ(engine.sceneLoadError(), "") << name;
    for (int i = 0; i < 150; ++i) engine.tick(1.0 / 60);
    auto problems = tc::checkLayout(engine, tc::ads::bannerAreas());
    std::string all;
    for (auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << name << ":" << all;
  }
}

}  // namespace
