// Timed routines (coroutines) owned by components.
#include "platform/routine.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;

// Starts coroutines on a component, ticks the engine by hand and checks when each one resumes,
// ends or is cut off. A routine leaves its trace in the component's steps list or in a tick
// counter, so a test compares what was recorded before and after some event. The fixture gives
// every test a fresh component on an object called oven. A counter that stands still over further
// ticks is the proof that a routine has stopped.
class Baker : public Behaviour {
 public:
  std::vector<std::string> steps;
  int ticks = 0;
  bool ready = false;

  Routine bake(float seconds) {
    steps.push_back("in");
    co_await WaitSeconds{seconds};
    steps.push_back("out");
  }
  Routine bakeReal(float seconds) {
    co_await WaitRealSeconds{seconds};
    steps.push_back("real");
  }
  Routine everyFrame() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  // Counts through a pointer instead of a member, so the total can still be read once the
  // component is destroyed. The int must outlive the routine.
  Routine countInto(int* n) {
    for (;;) {
      ++*n;
      co_await NextFrame{};
    }
  }
  Routine whenReady() {
    co_await WaitUntil{[this] { return ready; }};
    steps.push_back("ready");
  }
  // Stops its owner's routines (itself included) from inside, then goes on to its next wait.
  Routine stopAllFromInside() {
    co_await NextFrame{};
    steps.push_back("stopping");
    StopAllCoroutines();
    steps.push_back("after stop");
    co_await NextFrame{};
    steps.push_back("never");
  }
  Routine hideSelf() {
    co_await NextFrame{};
    object().setActive(false);
    steps.push_back("hidden");
    co_await NextFrame{};
    steps.push_back("never");
  }
  // The first wait makes the throw happen during a tick, not inside the test's own StartCoroutine
  // call. Just before it, the owner gains eight routines while one of its own is being resumed.
  Routine burn() {
    co_await NextFrame{};
    for (int i = 0; i < 8; ++i) StartCoroutine(everyFrame());
    throw std::runtime_error("smoke");
  }
};

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tctest::registerOnce<Baker>("TBaker");
    baker = eng().createObject("oven")->add<Baker>();
  }
  Baker* baker = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnce) {
  baker->StartCoroutine(baker->bake(1));
  EXPECT_EQ(baker->steps, (std::vector<std::string>{"in"}));
}

struct WaitCase {
  float timeScale;
  float seconds;
  // Expected count at 60 frames a second: seconds / timeScale * 60. A wait of 0.5 at scale 0.8 is
  // 0.625 real seconds or 37.5 frames, listed as 38; the test allows one frame either way.
  int frames;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << "scale " << c.timeScale << " wait " << c.seconds; }

class WaitSecondsScaled : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSecondsScaled, ResumesAfterScaledSeconds) {
  eng().setTimeScale(GetParam().timeScale);
  baker->StartCoroutine(baker->bake(GetParam().seconds));
  int frames = tickUntil([&] { return baker->steps.size() == 2; }, 1000);
  EXPECT_NEAR(frames, GetParam().frames, 1);
}

INSTANTIATE_TEST_SUITE_P(Routine, WaitSecondsScaled,
                         ::testing::Values(WaitCase{1, 1, 60}, WaitCase{0.5f, 1, 120}, WaitCase{0.8f, 0.5f, 38},
                                           WaitCase{2, 1, 30}));

TEST_F(RoutineTest, ScaledWaitHoldsWhileTimeIsStoppedAndRealWaitDoesNot) {
  eng().setTimeScale(0);
  baker->StartCoroutine(baker->bake(0.5f));
  baker->StartCoroutine(baker->bakeReal(0.5f));
  // 120 frames are two real seconds, four times the wait, yet at scale 0 no scaled time passes.
  tick(120);
  EXPECT_EQ(baker->steps, (std::vector<std::string>{"in", "real"}));
  eng().setTimeScale(1);
  // The full half second is still to run: 30 frames, plus one to spare.
  tick(31);
  EXPECT_EQ(baker->steps, (std::vector<std::string>{"in", "real", "out"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  baker->StartCoroutine(baker->whenReady());
  tick(10);
  EXPECT_TRUE(baker->steps.empty());
  baker->ready = true;
  tick();
  EXPECT_EQ(baker->steps, (std::vector<std::string>{"ready"}));
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
  baker->StartCoroutine(baker->everyFrame());
  tick(5);
  int seen = baker->ticks;
  EXPECT_GE(seen, 5);
  baker->object().setActive(false);
  tick(5);
  baker->object().setActive(true);
  tick(5);
  EXPECT_EQ(baker->ticks, seen);
}

// Hiding and showing an object within one frame still stops its routines, so a
// behaviour that starts a routine in onEnable does not end up running two.
TEST_F(RoutineTest, StopsEvenWhenTheObjectIsShownAgainInTheSameFrame) {
  baker->StartCoroutine(baker->everyFrame());
  tick(2);
  int seen = baker->ticks;
  baker->object().setActive(false);
  baker->object().setActive(true);
  tick(5);
  EXPECT_EQ(baker->ticks, seen);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsADescendantOfADeactivatedObject) {
  SceneObject* parent = eng().createObject("kitchen");
  // The owner's own active flag is left alone; only its parent is switched off.
  baker->object().setParent(parent);
  baker->StartCoroutine(baker->everyFrame());
  tick(2);
  int seen = baker->ticks;
  parent->setActive(false);
  tick(3);
  EXPECT_EQ(baker->ticks, seen);
}

TEST_F(RoutineTest, KeepsRunningWhenOnlyTheBehaviourIsDisabled) {
  baker->StartCoroutine(baker->everyFrame());
  tick(2);
  int seen = baker->ticks;
  baker->setEnabled(false);
  tick(3);
  EXPECT_EQ(baker->ticks, seen + 3);
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDestroyed) {
  int count = 0;
  Baker* other = eng().createObject("other")->add<Baker>();
  other->StartCoroutine(other->countInto(&count));
  tick(2);
  int seen = count;
  eng().destroy(other);
  tick();
  // The frame that carries out the destroy may still run the routine once; after that the count
  // must stay fixed.
  EXPECT_LE(count, seen + 1);
  seen = count;
  tick(3);
  EXPECT_EQ(count, seen);
}

TEST_F(RoutineTest, StopAllFromInsideARoutineEndsItAtItsNextWait) {
  baker->StartCoroutine(baker->stopAllFromInside());
  baker->StartCoroutine(baker->everyFrame());
  tick(4);
  EXPECT_EQ(baker->steps, (std::vector<std::string>{"stopping", "after stop"}));
  int seen = baker->ticks;
  tick(3);
  EXPECT_EQ(baker->ticks, seen);
}

TEST_F(RoutineTest, RoutineHidingItsOwnObjectEndsAtItsNextWait) {
  baker->StartCoroutine(baker->hideSelf());
  tick(2);
  // Showing the object again tells an ended routine from a paused one, which would now go on to
  // record "never".
  baker->object().setActive(true);
  tick(3);
  EXPECT_EQ(baker->steps, (std::vector<std::string>{"hidden"}));
}

TEST_F(RoutineTest, AThrowingRoutineCostsOneErrorLine) {
  baker->StartCoroutine(baker->burn());
  tick(3);
  EXPECT_EQ(errorsContaining("smoke"), 1);
  EXPECT_EQ(errorsContaining("oven"), 1);
  // Each of the eight routines counts once when started, which makes 8; a ninth count needs one of
  // them to resume after the throw.
  EXPECT_GT(baker->ticks, 8);  // the routines it started run on
}

TEST_F(RoutineTest, StopAllCoroutinesThenStartAgain) {
  baker->StartCoroutine(baker->everyFrame());
  tick(2);
  baker->StopAllCoroutines();
  baker->StartCoroutine(baker->bake(0.1f));
  int seen = baker->ticks;
  tick(10);
  EXPECT_EQ(baker->ticks, seen);
  EXPECT_EQ(baker->steps, (std::vector<std::string>{"in", "out"}));
}

}  // namespace
