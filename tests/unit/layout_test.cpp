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

// Turns a piece of scene text into a list of problems: the scene is loaded, run for one frame and
// passed to the layout check. Tests that need the full report or the pressable areas work on the
// same engine after loading.
class LayoutTest : public tctest::EngineTest {
 protected:
  // One canvas with the objects given, drawn in this order.
  std::vector<std::string> check(const std::string& objects, const std::vector<tc::BannerArea>& banners = {}) {
    // The objects are pasted in as raw JSON, so several must be joined by commas, with none after
    // the last. Their order matters: a later sibling lies on top of an earlier one, covers it and
    // takes its presses.
    load(json::parse(R"({ "objects": [ { "name": "Main Camera", "Camera": {} },
      { "name": "Canvas", "Canvas": {}, "children": [ )" +
                     objects + R"( ] } ] })"));
    tick();
    return tc::checkLayout(eng(), banners);
  }
};

// Members without braces or a comma at either end, so a case can put them last in an object or go
// on after them. It must stay defined above the case tables: they build their strings from it
// during static initialization, which runs in order of definition within a file.
const std::string kButton = R"("Image": {}, "Button": {})";

struct Case {
  // Free text with spaces and commas, which a test name could not hold, so it is put in the
  // failure message instead.
  const char* what;
  std::string objects;
  // Counts each finding, not each pair of objects: one overlap can give two, one for the covered
  // picture and one for the lost presses.
  size_t problems;
};

// Positions are centres in canvas units, with y pointing up. With a at 0 and b at 100, both 200
// wide, a spans -100 to 100 and b 0 to 200: 100 units are shared, which gives two problems. With b
// at 185 the shared strip is 85 to 100, and 15 units pass as margin. Covering and taking presses
// are separate findings: the faded button gives just the second, while the curtain, filled to
// nothing and with raycastTarget false, leaves both findings of the buttons beneath it in place.
const std::vector<Case> kCases = {
    {"two buttons apart",
     R"({ "name": "a", "pos": [-300, 0], "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [300, 0], "size": [200, 200], )" +
         kButton + " }",
     0},
    {"two buttons on each other (and b takes a's presses)",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [100, 0], "size": [200, 200], )" +
         kButton + " }",
     2},
    {"a touch within the sprites' margins",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [185, 0], "size": [200, 200], )" +
         kButton + " }",
     0},
    {"a disabled arrow is still drawn (and b takes its presses)",
     R"({ "name": "a", "size": [200, 200], "Image": {}, "Button": { "interactable": false } },
         { "name": "b", "pos": [100, 0], "size": [200, 200], )" +
         kButton + " }",
     2},
    {"a cap on its bottle",
     R"({ "name": "bottle", "size": [200, 300], "Image": {}, "BoxTrigger": {}, "children": [
           { "name": "cap", "pos": [0, 140], "size": [100, 60], )" +
         kButton + " } ] }",
     0},
    {"a piece meant to rest in its bowl", R"({ "name": "bowl", "size": [400, 300], "Image": {}, "BoxTrigger": {} },
         { "name": "spoon", "size": [200, 300], "Image": {}, "BoxTrigger": {}, "LayoutKey": { "overlaps": ["bowl"] } })",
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
    {"a faded button covers nothing, but still takes a's presses",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "size": [200, 200], "Image": { "color": "#ffffff00" }, "Button": {} })",
     1},
    {"under a panel's dim, the table is out of reach",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [100, 0], "size": [200, 200], )" +
         kButton + R"( },
         { "name": "dim", "size": [2400, 1350], "Image": {} })",
     0},
    {"a curtain filled to nothing covers nothing (b still takes a's presses)",
     R"({ "name": "a", "size": [200, 200], )" + kButton + R"( },
         { "name": "b", "pos": [100, 0], "size": [200, 200], )" +
         kButton + R"( },
         { "name": "curtain", "size": [1920, 1080], "Image": { "type": "Filled", "fill": 0, "raycastTarget": false } })",
     2},
    {"off the screen, waiting to slide in",
     R"({ "name": "a", "pos": [1400, 0], "size": [200, 200], )" + kButton +
         R"( },
         { "name": "b", "pos": [1450, 0], "size": [200, 200], )" +
         kButton + " }",
     0},
};

// The fixture already brings the test base class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second one.
class WhatCoversWhat : public LayoutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WhatCoversWhat, Counts) {
  const Case& c = GetParam();
  auto problems = check(c.objects);
  // Joined just for the failure message, so that a wrong count shows which problems were found.
  std::string all;
  for (auto& p : problems) all += "\n  " + p;
  EXPECT_EQ(problems.size(), c.problems) << c.what << all;
}

INSTANTIATE_TEST_SUITE_P(Layout, WhatCoversWhat, ::testing::ValuesIn(kCases));

TEST_F(LayoutTest, ABannersAreaTakesButtonsAndKeysButNotDecor) {
  // The rectangle is left, bottom, right, top: 640 by 100 units along the upper edge, whose y is
  // 540. "home" spans y 365 to 515 and "trail point" 436 to 564, so both reach into it. "bunting"
  // lies wholly inside and is passed over as decor; "settings" is far to the right.
  std::vector<tc::BannerArea> top{{"small banner 1 (TopLeft)", {-960, 440, -320, 540}}};
  auto problems = check(R"({ "name": "home", "pos": [-840, 440], "size": [150, 150], )" + kButton + R"( },
      { "name": "trail point", "pos": [-420, 500], "size": [128, 128], "LayoutKey": {} },
      { "name": "bunting", "pos": [-650, 500], "size": [160, 60], "LayoutKey": { "decor": true } },
      { "name": "settings", "pos": [840, 340], "size": [150, 150], )" +
                            kButton + " }",
                        top);
  // Three problems from two objects: "home" is reported for lying under the banner and again for
  // its hit area. "trail point" has a LayoutKey but nothing to press, so it gets the first kind
  // alone. The assertion must stop the test here, since the lines below index the list.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "\"home\" (Canvas/home) lies under small banner 1 (TopLeft)");
  EXPECT_NE(problems[1].find("\"trail point\""), std::string::npos) << problems[1];
  // The distance is 0 because the hit area overlaps the banner.
  EXPECT_NE(problems[2].find("\"home\" (Canvas/home): hit area 150 x 150 (9.5 x 9.5 mm), 0 (0.0 mm) from small "
                             "banner 1 (TopLeft): within the 160 units kept clear round small banner 1 (TopLeft)"),
            std::string::npos)
      << problems[2];
}

// Made for a small finger: each rule of the hit areas on a small screen of its own.
struct FingerCase {
  const char* what;
  // Pasted into the canvas as in the table above, but checked with the top left banner present, so
  // a case about something else must keep its objects well away from it.
  std::string objects;
  std::vector<std::string> problems;  // a part of each problem's text, in order
};

// Its lower edge is at y 440, so a target straight below it needs its top at 280 or lower to keep
// the 160 units clear.
const tc::BannerArea kTopLeft{"small banner 1 (TopLeft)", {-960, 440, -320, 540}};

// A small button's hit area grows to 150 x 150 round its centre. At y 300 that reaches up to 375,
// which is 65 below the banner's edge at 440; at y 190 it reaches 265, which leaves 175 and
// passes. Neighbours limit the growth: centred at -60 and 60, the two buttons would want -135 to
// 15 and -15 to 135, so they share the middle and both end up under 150 wide. A HitArea replaces
// the grown size: 240 units round y 200 reach 320, leaving 120, where the grown area would have
// left 165 and passed.
const std::vector<FingerCase> kFingerCases = {
    {"a small button alone takes the presses round it", R"({ "name": "cap", "size": [80, 60], )" + kButton + " }", {}},
    {"two small buttons side by side share the room between them",
     R"({ "name": "a", "pos": [-60, 0], "size": [80, 80], )" + kButton + R"( },
         { "name": "b", "pos": [60, 0], "size": [80, 80], )" +
         kButton + " }",
     {"\"a\" (Canvas/a): hit area 133 x 150 (8.4 x 9.5 mm)|: under 150 x 150",
      "\"b\" (Canvas/b): hit area 135 x 150 (8.6 x 9.5 mm)|: under 150 x 150"}},
    {"on a screen for grown-ups the same buttons pass",
     R"({ "name": "corner", "LayoutKey": { "grownUps": true }, "children": [
           { "name": "a", "pos": [-60, 0], "size": [80, 80], )" +
         kButton + R"( },
           { "name": "b", "pos": [60, 0], "size": [80, 80], )" +
         kButton + " } ] }",
     {}},
    {"a small receiver", R"({ "name": "plate", "size": [340, 160], "Image": {}, "BoxTrigger": {} })",
     {"\"plate\" (Canvas/plate): drop area 340 x 160 (21.6 x 10.2 mm)|: under 190 across"}},
    {"a receiver whose box is larger than its picture",
     R"({ "name": "plate", "size": [340, 160], "Image": {}, "BoxTrigger": { "size": [340, 200] } })",
     {}},
    {"a button 65 units below a banner",
     R"({ "name": "home", "pos": [-700, 300], "size": [100, 100], )" + kButton + " }",
     {"hit area 150 x 150 (9.5 x 9.5 mm), 65 (4.1 mm) from small banner 1 (TopLeft): within the 160 units"}},
    {"the same button 175 units below", R"({ "name": "home", "pos": [-700, 190], "size": [100, 100], )" + kButton + " }",
     {}},
    {"a receiver beside a banner", R"({ "name": "atm", "pos": [-200, 420], "size": [200, 200], "Image": {}, "BoxTrigger": {} })",
     {"drop area 200 x 200 (12.7 x 12.7 mm), 20 (1.3 mm) from small banner 1 (TopLeft): within the 160 units"}},
    {"grown-ups' buttons keep clear of the banners too",
     R"({ "name": "corner", "LayoutKey": { "grownUps": true }, "children": [
           { "name": "close", "pos": [-700, 300], "size": [100, 100], )" +
         kButton + " } ] }",
     {"within the 160 units"}},
    {"a clear press area takes presses as a picture does",
     R"({ "name": "machine", "pos": [-700, 0], "size": [330, 820], "Image": { "color": "#ffffff00" }, "Button": {} })",
     {"\"machine\" (Canvas/machine): hit area 330 x 820|within the 160 units"}},
    {"a button's hit area counts, not its picture",
     R"({ "name": "next", "pos": [-700, 200], "size": [100, 100], "HitArea": { "size": [240, 240] }, )" + kButton + " }",
     {"hit area 240 x 240 (15.2 x 15.2 mm), 120 (7.6 mm) from small banner 1 (TopLeft): within the 160 units"}},
};

class FingerRules : public LayoutTest, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(FingerRules, Hold) {
  const FingerCase& c = GetParam();
  // Each case gets the banner, also those that expect no word about it.
  auto problems = check(c.objects, {kTopLeft});
  std::string all;
  for (auto& p : problems) all += "\n  " + p;
  // Has to stop the test on a mismatch: the loop below uses the index of a found problem to read
  // the expected list, which could be shorter.
  ASSERT_EQ(problems.size(), c.problems.size()) << c.what << all;
  // Each expected text is one or more parts, separated by "|", all in the problem.
  for (size_t i = 0; i < problems.size(); ++i) {
    std::string parts = c.problems[i];
    // Without a further bar, find gives npos and min turns it into the length, so the last part
    // runs to the end and the next start lies past it, which ends the loop. "a|b" is thus looked
    // up as "a", then "b". Each part is searched for in the whole problem text, so their order is
    // not checked.
    for (size_t at = 0, bar; at <= parts.size(); at = bar + 1) {
      bar = std::min(parts.find('|', at), parts.size());
      EXPECT_NE(problems[i].find(parts.substr(at, bar - at)), std::string::npos) << c.what << ": " << problems[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, FingerRules, ::testing::ValuesIn(kFingerCases));

TEST_F(LayoutTest, TheReportGivesEachTargetInUnitsAndMillimetres) {
  load(json::parse(R"({ "objects": [ { "name": "Main Camera", "Camera": {} },
      { "name": "Canvas", "Canvas": {}, "children": [
        { "name": "cap", "pos": [0, 200], "size": [80, 60], )" +
                   kButton + R"( },
        { "name": "bowl", "pos": [0, -200], "size": [440, 300], "Image": {}, "BoxTrigger": {} } ] } ] })"));
  tick();
  tc::LayoutReport r = tc::layoutReport(eng(), {kTopLeft});
  // The banner is given but lies more than 160 units from both targets, so distances are reported
  // without a problem.
  EXPECT_TRUE(r.problems.empty());
  ASSERT_EQ(r.targets.size(), 2u);
  // The 80 x 60 picture grows to 150 x 150 round (0, 200), so its upper left corner is (-75, 275).
  // The banner's nearest corner is (-320, 440): 245 across and 165 up make about 295 in a straight
  // line. One unit is about 0.0635 mm, so 150 units read as 9.5 mm.
  EXPECT_EQ(tc::describe(r.targets[0]),
            "\"cap\" (Canvas/cap): hit area 150 x 150 (9.5 x 9.5 mm), 295 (18.8 mm) from small banner 1 (TopLeft)");
  EXPECT_TRUE(r.targets[1].drop);
  // Finding the text at position 0 means the description starts with it; the distance that follows
  // is left open.
  EXPECT_EQ(tc::describe(r.targets[1]).rfind("\"bowl\" (Canvas/bowl): drop area 440 x 300 (27.9 x 19.1 mm), ", 0), 0u);
}

// What a child can press, as the web test measures it: buttons and pieces on
// the screen by their picture's rectangle, not key objects, pictures, hidden,
// off-screen or covered ones.
TEST_F(LayoutTest, PressableAreasAreWhatAChildCanReach) {
  // Called to load the scene; the problems it returns play no part here. "under" and "panel" share
  // a centre, and the panel, drawn later and larger, hides the button completely.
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
  // Sorted so that the test does not depend on the order in which the areas are listed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bowl", "play"}));
  for (auto& a : areas)
    if (a.name == "play") {
      // Centre (0, -300) and size 300 x 160 give x from -150 to 150 and y from -380 to -220, y0
      // being the lower edge.
      EXPECT_FLOAT_EQ(a.rect.x0, -150);
      EXPECT_FLOAT_EQ(a.rect.y0, -380);
      EXPECT_FLOAT_EQ(a.rect.x1, 150);
      EXPECT_FLOAT_EQ(a.rect.y1, -220);
    }
}

// Every scene of the game, as it stands once its first slides are done.
TEST(LayoutOfTheGame, EveryScenePassesAsItStarts) {
  tc::registerAllTypes();
  // The screen is shared by the whole process, so it is set back to its defaults before the scenes
  // are laid out.
  tc::screen() = tc::Screen{};
  std::ifstream in(std::string(TC_BUILD_ASSETS_DIR) + "/scenes/list.json");
  json list = json::parse(in);
  for (const auto& name : list["scenes"]) {
    // Each scene gets an engine of its own, so no objects carry over from the one before. The
    // banners are not part of the engine, which is why the big one is hidden again on each round.
    tc::Engine engine(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
    tc::ads::hide_bigBanner();  // the loading screen hides it when its bar is full
    engine.loadSceneNow(name.get<std::string>());
    ASSERT_EQ(engine.sceneLoadError(), "") << name;
    // 150 frames at 60 per second are 2.5 seconds; a piece still sliding after that would be
    // checked where it happens to be.
    for (int i = 0; i < 150; ++i) engine.tick(1.0 / 60);
    // The banner areas are asked for after those frames, so they are the ones in force at the
    // moment of the check.
    auto problems = tc::checkLayout(engine, tc::ads::bannerAreas());
    std::string all;
    for (auto& p : problems) all += "\n  " + p;
    // Does not stop the loop, so one run reports the problems of several scenes; a scene that
    // fails to load does end the test.
    EXPECT_TRUE(problems.empty()) << name << ":" << all;
  }
}

}  // namespace
