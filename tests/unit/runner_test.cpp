// The headless runner presses where a finger can: a press on something off the
// screen or under another pressable is a script error naming it and where it
// is; "force" skips the checks; the game's own checks fail a script too.
#include "platform/headless/runner.h"

#include <functional>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/hand_probe.h"
#include "platform/ui.h"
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

// follow-hand does what the game's probe says the step asks, through the
// input path, and fails saying where it stands when the game asks nothing or
// the same state comes back.
class FakeHands : public tc::HandProbe {
 public:
  std::function<std::optional<tc::HandAsk>()> ask;
  std::optional<tc::HandAsk> handAsks() const override { return ask ? ask() : std::nullopt; }
  std::string pressablesOnScreen() const override { return "\"next\", \"bowl\""; }
};

class FollowHandTest : public RunnerTest {
 protected:
  std::string follow(const std::string& line) {
    tc::ScriptRunner runner(eng(), "t.tcs");
    runner.hands = &hands;
    int rc = runner.run(tc::script::parse(line + "\n", "t.tcs"));
    actions = runner.handActions();
    return rc == 0 ? "" : runner.failure();
  }
  tc::HandAsk tapOn(const char* name) {
    tc::HandAsk a;
    a.at = tctest::screenOf(eng().find(name)->position().xy());
    a.object = eng().find(name);
    a.step = "the hand \"hand\"";
    a.text = std::string("tap \"") + name + "\"";
    return a;
  }
  FakeHands hands;
  long actions = 0;
};

TEST_F(FollowHandTest, DoesWhatTheStepAsksUntilThePredicateHolds) {
  int clicks = 0;
  eng().find("next")->get<tc::Button>()->addListener([&] {
    ++clicks;
    eng().find("next")->setActive(false);
  });
  hands.ask = [&]() -> std::optional<tc::HandAsk> {
    if (!eng().find("next")) return std::nullopt;
    return tapOn("next");
  };
  EXPECT_EQ(follow("follow-hand until inactive \"next\" within 5"), "");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(actions, 1);
}

TEST_F(FollowHandTest, FailsNamingTheSceneTheLastThingDoneAndWhatIsOnTheScreen) {
  hands.ask = [&]() -> std::optional<tc::HandAsk> { return std::nullopt; };
  std::string failure = follow("follow-hand until inactive \"next\" within 60");
  EXPECT_EQ(failure.rfind("t.tcs:1: expected follow-hand to reach inactive \"next\" within 60 s, found no hand and "
                          "no press a step waits for, for 20 s, in scene \"",
                          0),
            0u)
      << failure;
  EXPECT_NE(failure.find("the last thing done: nothing yet; on the screen: \"next\", \"bowl\""), std::string::npos)
      << failure;
  // For a while only: the game may play on by itself so long.
  EXPECT_EQ(follow("follow-hand for 10"), "");
}

TEST_F(FollowHandTest, FailsWhenDoingWhatItAsksChangesNothing) {
  // A tap on the bare bowl: nothing answers it, again and again.
  hands.ask = [&]() -> std::optional<tc::HandAsk> { return tapOn("bowl"); };
  std::string failure = follow("follow-hand until inactive \"next\"");
  EXPECT_NE(failure.find("found the same state 3 times: the hand \"hand\" asks to tap \"bowl\", and doing it "
                         "changes nothing, in scene \""),
            std::string::npos)
      << failure;
  EXPECT_NE(failure.find("the last thing done: tap \"bowl\" (the hand \"hand\")"), std::string::npos) << failure;
  EXPECT_EQ(actions, 2);
}

TEST_F(FollowHandTest, WithoutAProbeItFails) {
  tc::ScriptRunner runner(eng(), "t.tcs");
  EXPECT_EQ(runner.run(tc::script::parse("follow-hand for 1\n", "t.tcs")), 1);
  EXPECT_EQ(runner.failure(), "t.tcs:1: expected a game that says what its hands ask, found none");
}

// Taps at one point again and again until the predicate holds, as the youngest do.
TEST_F(FollowHandTest, TapEveryTapsUntilThePredicateHoldsOrItsTimeIsUp) {
  int clicks = 0;
  eng().find("next")->get<tc::Button>()->addListener([&] {
    if (++clicks == 3) eng().find("next")->setActive(false);
  });
  EXPECT_EQ(run("tap (0, 300) every 0.5 until inactive \"next\" within 5"), "");
  EXPECT_EQ(clicks, 3);
  std::string failure = run("tap (0, 0) every 0.5 until active \"gone\" within 2");
  EXPECT_EQ(failure, "t.tcs:1: expected active \"gone\" within 2 s, found \"gone\" inactive");
  EXPECT_NE(run("tap (0, 900) every 1 until active \"gone\"").find("off the screen"), std::string::npos);
}

}  // namespace
