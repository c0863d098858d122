// The headless runner presses where a finger can: a press on something off the
// screen or under another pressable is a script error naming it and where it
// is; "force" skips the checks; the game's own checks fail a script too.
#include "platform/headless/runner.h"

#include <string>

#include "platform/engine.h"
#include "platform/headless/script.h"
#include "test_engine.h"

namespace {

using tctest::json;

class RunnerTest : public tctest::EngineTest {
 protected:
  // A piece (a box drawn by its picture), a receiver, a button, a hidden button,
  // a piece under a button, one under a bare picture, one off the screen, and
  // an unarmed piece over the receiver.
  void SetUp() override {
    EngineTest::SetUp();
    load(json::parse(R"({ "objects": [
      { "name": "Main Camera", "Camera": {} },
      { "name": "Canvas", "Canvas": {}, "children": [
        { "name": "bowl", "pos": [300, 0], "size": [300, 300], "Image": {}, "BoxTrigger": {} },
        { "name": "sugar", "pos": [-300, 0], "size": [100, 100], "Image": {}, "BoxTrigger": {} },
        { "name": "unarmed", "pos": [300, 0], "size": [100, 100], "Image": {}, "BoxTrigger": { "enabled": false } },
        { "name": "next", "pos": [0, 300], "size": [150, 150], "Image": {}, "Button": {},
          "children": [ { "name": "label", "size": [100, 40], "Image": {} } ] },
        { "name": "gone", "active": false, "pos": [-600, 300], "size": [150, 150], "Image": {}, "Button": {} },
        { "name": "under", "pos": [600, 300], "size": [100, 100], "Image": {}, "BoxTrigger": {} },
        { "name": "lid", "pos": [600, 300], "size": [200, 200], "Image": {}, "Button": {} },
        { "name": "hidden", "pos": [-600, -300], "size": [100, 100], "Image": {}, "BoxTrigger": {} },
        { "name": "sheet", "pos": [-600, -300], "size": [200, 200], "Image": {} },
        { "name": "far", "pos": [-1300, 0], "size": [100, 100], "Image": {}, "BoxTrigger": {} }
      ] } ] })"));
    tick();
  }
  // The failure of a one-line script ("" when it passes).
  std::string run(const std::string& line) {
    tc::ScriptRunner runner(eng(), "t.tcs");
    int rc = runner.run(tc::script::parse(line + "\n", "t.tcs"));
    return rc == 0 ? "" : runner.failure();
  }
};

struct Press {
  const char* name;
  const char* line;
  const char* fails;  // part of the failure, "" when the press is one a finger can make
};

void PrintTo(const Press& p, std::ostream* os) { *os << p.name; }

class RunnerPressTest : public RunnerTest, public ::testing::WithParamInterface<Press> {};

TEST_P(RunnerPressTest, APressLandsWhereAFingerCan) {
  std::string failure = run(GetParam().line);
  if (std::string(GetParam().fails).empty()) {
    EXPECT_EQ(failure, "");
  } else {
    EXPECT_EQ(failure.rfind("t.tcs:1: expected a press on ", 0), 0u) << failure;
    EXPECT_NE(failure.find(GetParam().fails), std::string::npos) << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, RunnerPressTest,
    ::testing::Values(
        Press{"APiece", "drag \"sugar\" to \"bowl\" in 0.1", ""},
        Press{"AButton", "click \"next\"", ""}, Press{"AButtonsLabel", "tap \"label\"", ""},
        // A finger on a piece not armed yet falls through to what lies below: nothing on top of it.
        Press{"AnUnarmedPieceOverItsReceiver", "press \"unarmed\"", ""},
        // Pressed where it would be: what a press there meets is the test's point.
        Press{"AHiddenButton", "click \"gone\"", ""},
        Press{"OffTheScreen", "drag \"far\" to \"bowl\"",
              "\"far\" where a finger can reach it, found its middle at canvas (-1300, 0), off the screen (which "
              "shows x from -960 to 960 and y from -540 to 540)"},
        Press{"UnderAButton", "rub \"under\" for 0.2", "found its middle at canvas (600, 300) under \"Canvas/lid\""},
        Press{"UnderAPicture", "tap \"hidden\"", "under \"Canvas/sheet\", which takes no press, on top of it"},
        Press{"ForcedOffTheScreen", "force drag \"far\" to \"bowl\" in 0.1", ""},
        Press{"ForcedUnderAButton", "force press \"under\"", ""},
        Press{"ASwipeOffTheScreen", "swipe \"far\" by 300", "off the screen"}),
    [](const ::testing::TestParamInfo<Press>& i) { return std::string(i.param.name); });

// A wider window shows more of the stage: what it shows, a finger reaches.
TEST_F(RunnerTest, AWiderScreenShowsMore) {
  tc::screen() = tc::Screen{3840, 1080};
  EXPECT_EQ(run("press \"far\""), "");
}

TEST_F(RunnerTest, TheGamesOwnChecksFailAScriptAtTheLineThenRunningOrAtItsEnd) {
  tc::ScriptRunner runner(eng(), "t.tcs");
  int steps = 0;
  runner.check = [&](bool last) -> std::string {
    if (last) return "a hand that never pointed";
    return ++steps == 30 ? "a hand beside its piece" : "";
  };
  EXPECT_EQ(runner.run(tc::script::parse("wait 0.2\nwait 1\n", "t.tcs")), 1);
  EXPECT_EQ(runner.failure(), "t.tcs:2: expected the game's checks to hold, found a hand beside its piece");
  steps = 100;
  EXPECT_EQ(runner.run(tc::script::parse("wait 0.2\n", "t.tcs")), 1);
  EXPECT_EQ(runner.failure(), "t.tcs: at the end, expected the game's checks to hold, found a hand that never pointed");
}

TEST(RunnerScript, ForceGoesOnlyBeforeAPress) {
  auto cmds = tc::script::parse("force click \"a\"\nforce drag \"a\" to \"b\"\nclick \"a\"\n", "t.tcs");
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_TRUE(cmds[0].force);
  EXPECT_TRUE(cmds[1].force);
  EXPECT_FALSE(cmds[2].force);
  EXPECT_THROW(tc::script::parse("force wait 1\n", "t.tcs"), tc::script::SyntaxError);
  EXPECT_THROW(tc::script::parse("force move-to \"a\"\n", "t.tcs"), tc::script::SyntaxError);
}

}  // namespace
