/*
 * Checks how tweens move objects, fill images and drive setters by stepping a real engine at 60
 * frames a second and looking at the values at chosen moments. A test makes its objects, starts
 * tweens through the tween functions, and runs the clock for a number of seconds; nothing moves
 * between those runs, so the values read are repeatable. Halfway checks mostly use a linear ease
 * and a small tolerance, while end values are mostly compared exactly after running a little past
 * the end. Later tests cover pausing, killing, destroyed targets and sequences, which share the
 * engine's tween manager.
 */
#include "platform/tween.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;

// Starts a one-second slide from its first update.
class Slider : public Behaviour {
 public:
  // Kept so that update starts one tween and no second one while the handle is valid, and so that
  // the test can watch it.
  Tween t;
  uint64_t startedFrame = 0;
  void update() override {
    if (t.valid()) return;
    startedFrame = engine().time().frame;
    t = tween::localMoveX(&object(), 6, 1).setEase(Ease::Linear);
  }
  bool hasUpdate() const override { return true; }
};

// The base SetUp has to come first, since it makes the engine. Run rounds to the nearest frame
// instead of cutting off, so a product a hair below a whole number does not lose a frame; run(0.5)
// is 30 frames.
class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tctest::registerOnce<Slider>("TSlider");
  }
  SceneObject* obj(const std::string& name = "piece", Vec3 at = {}) {
    SceneObject* o = eng().createObject(name);
    o->setLocalPosition(at);
    return o;
  }
  // Seconds of the 60 fps clock, as whole frames.
  void run(double seconds) { tick(static_cast<int>(std::lround(seconds * 60))); }
};

TEST_F(TweenTest, MovesLinearlyAndLandsExactlyOnTheEnd) {
  SceneObject* o = obj("piece", {2, 1, 0});
  Tween t = tween::localMoveX(o, 6, 1).setEase(Ease::Linear);
  run(0.5);
  // From 2 to 6, half the time gives 4. The next run brings the total to 1.1 s, past the end, so
  // the exact 6 shows that the overshoot is not added to the value.
  EXPECT_NEAR(o->localPosition().x, 4, 1e-3);
  EXPECT_EQ(o->localPosition().y, 1);  // one axis only
  run(0.6);
  EXPECT_EQ(o->localPosition().x, 6);
  EXPECT_FALSE(t.isActive());  // auto-killed on completion
}

// A tween made during a frame first moves on the next one, so it never ends
// earlier than its duration after the frame that made it.
TEST_F(TweenTest, TweenMadeInAnUpdateFirstMovesOnTheNextFrame) {
  SceneObject* o = obj();
  auto* s = o->add<Slider>();
  tick();
  ASSERT_TRUE(s->t.isActive());
  EXPECT_EQ(o->localPosition().x, 0) << "moved in the frame that made it";
  // Counting starts after the frame that made the tween, so a one-second tween should need about
  // 60 more frames. Had it moved in its first frame, the count would still be within the
  // tolerance, which is why the position is checked separately above.
  int frames = tickUntil([&] { return !s->t.isActive(); }, 100);
  EXPECT_NEAR(frames, 60, 1);  // float time may cost one frame
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndPlaysAgain) {
  SceneObject* o = obj("piece", {1, 0, 0});
  int plays = 0;
  Tween t = tween::localMoveX(o, 5, 1).setEase(Ease::Linear).onPlay([&] { ++plays; });
  run(0.5);
  // The object is put back at 1 at once, without waiting for a frame, and onPlay is called again,
  // which makes two plays.
  t.restart();
  EXPECT_EQ(o->localPosition().x, 1);
  EXPECT_EQ(plays, 2);
  run(0.5);
  EXPECT_NEAR(o->localPosition().x, 3, 0.05);
  run(0.6);
  EXPECT_EQ(o->localPosition().x, 5);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  SceneObject* o = obj();
  tween::localMoveX(o, 10, 1);
  run(0.5);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so 7.5 of 10; a linear ease would give 5.
  EXPECT_NEAR(o->localPosition().x, 7.5, 0.05);
}

// The loading bar fills in nine equal steps; each step adds to the last one.
TEST_F(TweenTest, IncrementalLoopsAddTheStepEachLoop) {
  SceneObject* o = obj("bar");
  auto* img = o->add<Image>();
  img->setFillAmount(0);
  std::vector<std::string> calls;
  Tween t = tween::fillAmount(img, 0.1111f, 1)
                .setEase(Ease::Linear)
                .setLoops(9, LoopType::Incremental)
                .onStepComplete([&] { calls.push_back("step"); })
                .onComplete([&] { calls.push_back("complete"); });
  // 183 frames are three whole loops and a twentieth of the fourth: 0.3333 + 0.0056, about 0.3389.
  // All nine loops add up to 0.9999, not 1.
  run(3.05);
  EXPECT_NEAR(img->fillAmount(), 3 * 0.1111f + 0.05f * 0.1111f, 1e-3);
  EXPECT_EQ(t.completedLoops(), 3);
  run(6.5);
  EXPECT_NEAR(img->fillAmount(), 0.9999f, 1e-5);
  // The ninth loop calls both: its own step first, then complete, so there are ten calls in all.
  ASSERT_EQ(calls.size(), 10u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(calls[i], "step") << i;
  EXPECT_EQ(calls[9], "complete");
}

TEST_F(TweenTest, RestartLoopsBeginFromTheStartEachTime) {
  SceneObject* o = obj();
  int steps = 0;
  tween::localMoveX(o, 4, 1).setEase(Ease::Linear).setLoops(3).onStepComplete([&] { ++steps; });
  // Halfway through the second loop. With each loop starting again from 0 the value is 2; adding
  // the loops up would give 6.
  run(1.5);
  EXPECT_NEAR(o->localPosition().x, 2, 1e-2);
  EXPECT_EQ(steps, 1);
  run(2);
  EXPECT_EQ(o->localPosition().x, 4);
  EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, YoyoRunsBackOnOddLoops) {
  SceneObject* o = obj();
  tween::localMoveX(o, 4, 1).setEase(Ease::Linear).setLoops(2, LoopType::Yoyo);
  // The second loop is a quarter done on its way back from 4, which gives 3. With an even number
  // of loops the tween ends where it began.
  run(1.25);
  EXPECT_NEAR(o->localPosition().x, 3, 1e-2);
  run(1);
  EXPECT_EQ(o->localPosition().x, 0);
}

TEST_F(TweenTest, RelativeAddsTheEndToTheStart) {
  SceneObject* o = obj("piece", {2, 0, 0});
  tween::localMove(o, {3, -1, 0}, 0.5f).setRelative();
  run(0.6);
  EXPECT_EQ(o->localPosition().x, 5);
  EXPECT_EQ(o->localPosition().y, -1);
}

TEST_F(TweenTest, DelayHoldsAndStartValuesAreReadAfterIt) {
  SceneObject* o = obj();
  tween::localMoveX(o, 10, 1).setEase(Ease::Linear).setDelay(1);
  run(0.5);
  EXPECT_EQ(o->localPosition().x, 0);
  o->setLocalPosition({6, 0, 0});  // moved by the game while the tween waits
  // These 30 frames finish the one-second delay; the next 30 are half of the move. From 6 to the
  // fixed end 10 that is 8, while a start value read when the tween was made would give 5.
  run(0.5);
  run(0.5);
  EXPECT_NEAR(o->localPosition().x, 8, 0.05);  // half way from 6, not from 0
  run(0.6);
  EXPECT_EQ(o->localPosition().x, 10);
}

TEST_F(TweenTest, PausedTweenHoldsAndPlayResumesFromThere) {
  SceneObject* o = obj();
  Tween t = tween::localMoveX(o, 10, 1).setEase(Ease::Linear);
  run(0.5);
  t.pause();
  float held = o->localPosition().x;
  EXPECT_NEAR(held, 5, 0.05);
  EXPECT_FALSE(t.isPlaying());
  run(2);
  EXPECT_EQ(o->localPosition().x, held);
  EXPECT_TRUE(t.isActive());
  t.play();
  run(0.25);
  EXPECT_NEAR(o->localPosition().x, 7.5, 0.05);
  run(0.3);
  EXPECT_EQ(o->localPosition().x, 10);
}

TEST_F(TweenTest, PlayOnACompletedTweenDoesNothing) {
  SceneObject* o = obj();
  int plays = 0;
  // Without automatic killing the finished tween stays in place, so play has something to act on.
  // Moving the object back to 0 afterwards would reveal a tween that still writes its value.
  Tween t = tween::localMoveX(o, 3, 0.2f).setAutoKill(false).onPlay([&] { ++plays; });
  run(0.3);
  ASSERT_TRUE(t.isComplete());
  EXPECT_EQ(plays, 1);
  o->setLocalPosition({0, 0, 0});
  t.play();
  run(0.3);
  EXPECT_TRUE(t.isComplete());
  EXPECT_FALSE(t.isPlaying());
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(o->localPosition().x, 0);
}

TEST_F(TweenTest, CallbacksComeInOrder) {
  SceneObject* o = obj();
  std::vector<std::string> calls;
  int updates = 0;
  Tween t = tween::localMoveX(o, 1, 0.5f)
                .setDelay(0.25f)
                .onPlay([&] { calls.push_back("play"); })
                .onPause([&] { calls.push_back("pause"); })
                .onUpdate([&] { ++updates; })
                .onStepComplete([&] { calls.push_back("step"); })
                .onComplete([&] { calls.push_back("complete"); });
  run(0.2);
  EXPECT_TRUE(calls.empty()) << "no play before the delay ends";
  EXPECT_EQ(updates, 0);
  // 18 frames in total pass the delay of 15, so play is reported now and not when the tween was
  // made.
  run(0.1);
  ASSERT_EQ(calls, (std::vector<std::string>{"play"}));
  t.pause();
  t.pause();  // a second pause is not a second event
  run(0.5);
  // Resuming counts as a play event again, so the list holds play twice, with one pause between
  // them.
  t.play();
  run(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"play", "pause", "play", "step", "complete"}));
  EXPECT_GT(updates, 10);
}

TEST_F(TweenTest, ResumingDuringTheDelayPlaysOnlyWhenTheDelayEnds) {
  SceneObject* o = obj();
  int plays = 0;
  Tween t = tween::localMoveX(o, 1, 0.5f).setDelay(0.5f).onPlay([&] { ++plays; });
  run(0.2);
  t.pause();
  // Time spent paused does not use up the delay: 0.2 s is gone and 0.3 s is left however long the
  // pause lasts. Resuming must not report a play by itself, since the tween has not begun to move.
  run(1);
  t.play();
  EXPECT_EQ(plays, 0);
  run(0.4);
  EXPECT_EQ(plays, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndWithCallbacksAndKillDoesNot) {
  SceneObject* a = obj("a");
  SceneObject* b = obj("b");
  int doneA = 0, doneB = 0;
  Tween ta = tween::localMoveX(a, 5, 2).onComplete([&] { ++doneA; });
  Tween tb = tween::localMoveX(b, 5, 2).onComplete([&] { ++doneB; });
  run(0.5);
  ta.complete();
  tb.kill();
  EXPECT_EQ(a->localPosition().x, 5);
  EXPECT_EQ(doneA, 1);
  EXPECT_EQ(doneB, 0);
  // Killing leaves the object wherever it was, so the position is kept here and compared after the
  // time in which the tween would have ended.
  float bx = b->localPosition().x;
  run(2);
  EXPECT_EQ(b->localPosition().x, bx);
  EXPECT_FALSE(ta.isActive());
  EXPECT_FALSE(tb.isActive());
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenQuietly) {
  SceneObject* o = obj();
  auto* img = o->add<Image>();
  int done = 0;
  Tween move = tween::localMoveX(o, 5, 1).onComplete([&] { ++done; });
  Tween fill = tween::fillAmount(img, 0, 1).onComplete([&] { ++done; });
  run(0.2);
  eng().destroy(o);
  // Destruction takes effect in a frame, not in the call, so one tick is needed before the handles
  // are checked.
  tick();
  EXPECT_FALSE(move.isActive());
  EXPECT_FALSE(fill.isActive());
  // Handles to a tween whose target is gone must not reach the freed object.
  move.complete();
  fill.restart();
  run(1.5);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TweenTest, DestroyedComponentTargetKillsOnlyItsTweens) {
  SceneObject* o = obj();
  auto* img = o->add<Image>();
  Tween move = tween::localMoveX(o, 5, 1);
  Tween fill = tween::fillAmount(img, 0, 1);
  // Only the image goes. The move has the object itself as its target and must live on, although
  // both sit on the same object.
  eng().destroy(img);
  run(0.5);
  EXPECT_FALSE(fill.isActive());
  EXPECT_TRUE(move.isActive());
}

TEST_F(TweenTest, InactiveTargetKeepsRunning) {
  SceneObject* o = obj();
  o->setActive(false);
  Tween t = tween::localMoveX(o, 3, 0.5f);
  run(0.6);
  EXPECT_EQ(o->localPosition().x, 3);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  SceneObject* scaled = obj("scaled");
  SceneObject* unscaled = obj("unscaled");
  tween::localMoveX(scaled, 4, 1).setEase(Ease::Linear);
  tween::localMoveX(unscaled, 4, 1).setEase(Ease::Linear).setUnscaled();
  run(0.25);
  eng().setTimeScale(0);
  float held = scaled->localPosition().x;
  // Two seconds of real time finish the unscaled tween, while the scaled one keeps the 0.25 s it
  // had and needs 0.75 s more once time runs again.
  run(2);
  EXPECT_EQ(scaled->localPosition().x, held);
  EXPECT_EQ(unscaled->localPosition().x, 4);
  eng().setTimeScale(1);
  run(0.8);
  EXPECT_EQ(scaled->localPosition().x, 4);
}

TEST_F(TweenTest, TimeScaleStretchesTheDuration) {
  SceneObject* o = obj();
  eng().setTimeScale(0.8f);
  Tween t = tween::localMoveX(o, 1, 1);
  int frames = tickUntil([&] { return !t.isActive(); }, 200);
  EXPECT_NEAR(frames, 75, 1);  // 1 s of game time is 1.25 s of real time
}

TEST_F(TweenTest, ClosedPathReturnsToTheStart) {
  SceneObject* o = obj("piece", {1, 1, 0});
  tween::path(o, {{3, 1, 0}, {3, 3, 0}, {1, 3, 0}}, 1, PathType::CatmullRom, true).setEase(Ease::Linear);
  run(0.5);
  Vec3 mid = o->position();
  // Checked halfway, because a tween that never moved would also pass the two end checks.
  EXPECT_GT((mid - Vec3{1, 1, 0}).length(), 1.5f);  // it went somewhere
  run(0.6);
  EXPECT_NEAR(o->position().x, 1, 1e-4);
  EXPECT_NEAR(o->position().y, 1, 1e-4);
}

TEST_F(TweenTest, LinearPathMovesAtEvenSpeedThroughTheWayPoints) {
  SceneObject* o = obj();
  tween::path(o, {{2, 0, 0}, {2, 2, 0}}, 1, PathType::Linear).setEase(Ease::Linear);
  // The path is two pieces of length 2, so at even speed half the time ends at the corner (2, 0).
  run(0.5);
  EXPECT_NEAR(o->position().x, 2, 0.05);
  EXPECT_NEAR(o->position().y, 0, 0.05);
  run(0.6);
  EXPECT_EQ(o->position().x, 2);
  EXPECT_EQ(o->position().y, 2);
}

TEST_F(TweenTest, JumpArcsAndEndsOnTheTarget) {
  SceneObject* o = obj();
  tween::localJump(o, {4, 0, 0}, 2, 1, 1).setEase(Ease::Linear);
  run(0.5);
  EXPECT_NEAR(o->localPosition().x, 2, 0.05);
  EXPECT_NEAR(o->localPosition().y, 2, 0.05);  // the top of the one arc
  run(0.6);
  EXPECT_EQ(o->localPosition().x, 4);
  EXPECT_EQ(o->localPosition().y, 0);
}

// The angles are not wrapped while turning: going from 350 to 10 the short way passes 360 and ends
// at 370. That is why mid may be negative or 360, and why the end is compared modulo 360.
struct RotateCase {
  const char* name;
  float from, to;
  RotateMode mode;
  float mid;        // after half the time, linear
  float endModulo;  // end angle mod 360
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

// TweenTest already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class RotateTween : public TweenTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateTween, TurnsTheExpectedWay) {
  const RotateCase& c = GetParam();
  SceneObject* o = obj();
  o->setLocalEuler({0, 0, c.from});
  tween::localRotate(o, {0, 0, c.to}, 1, c.mode).setEase(Ease::Linear);
  run(0.5);
  EXPECT_NEAR(o->localEuler().z, c.mid, 0.2);
  run(0.6);
  float end = std::fmod(o->localEuler().z, 360.0f);
  // fmod keeps the sign of its input: the short way from 0 to 350 ends at -10, which becomes 350
  // here.
  if (end < 0) end += 360;
  EXPECT_NEAR(end, c.endModulo, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Tween, RotateTween,
                         ::testing::Values(RotateCase{"FastTakesTheShortWay", 0, 350, RotateMode::Fast, -5, 350},
                                           RotateCase{"FastAcrossZero", 350, 10, RotateMode::Fast, 360, 10},
                                           RotateCase{"BeyondTurnsTheWholeDifference", 0, 350,
                                                      RotateMode::FastBeyond360, 175, 350},
                                           RotateCase{"BeyondTwoTurns", 0, 720, RotateMode::FastBeyond360, 360, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ValueTweenDrivesASetter) {
  // Starts outside the range 10 to 20, so a setter that is never called cannot pass.
  float v = -1;
  SceneObject* owner = obj();
  tween::value(owner, 10, 20, 1, [&](float x) { v = x; }).setEase(Ease::Linear);
  run(0.5);
  EXPECT_NEAR(v, 15, 0.05);
  run(0.6);
  EXPECT_EQ(v, 20);
}

TEST_F(TweenTest, KillTargetEndsEveryTweenOfThatTarget) {
  SceneObject* o = obj();
  Tween a = tween::localMoveX(o, 1, 1);
  Tween b = tween::scale(o, 2, 1);
  SceneObject* other = obj("other");
  Tween c = tween::localMoveX(other, 1, 1);
  EXPECT_EQ(eng().tweens().killTarget(o), 2);
  EXPECT_FALSE(a.isActive());
  EXPECT_FALSE(b.isActive());
  EXPECT_TRUE(c.isActive());
}

TEST_F(TweenTest, PauseTargetHoldsEveryTweenOfThatTargetAndPlayTargetResumes) {
  SceneObject* o = obj();
  SceneObject* other = obj("other");
  tween::localMoveX(o, 4, 1).setEase(Ease::Linear);
  tween::scale(o, 2, 1).setEase(Ease::Linear);
  tween::localMoveX(other, 4, 1).setEase(Ease::Linear);
  run(0.25);
  EXPECT_EQ(eng().tweens().pauseTarget(o), 2);
  run(0.5);
  // A quarter of each tween was done before the pause: 4 * 0.25 = 1, and the scale went from 1 to
  // 1.25. The other object has run 0.75 s and is at 3.
  EXPECT_NEAR(o->localPosition().x, 1, 0.05);
  EXPECT_NEAR(o->localScale().x, 1.25, 0.02);
  EXPECT_NEAR(other->localPosition().x, 3, 0.05);
  EXPECT_EQ(eng().tweens().playTarget(o), 2);
  run(0.8);
  EXPECT_EQ(o->localPosition().x, 4);
  EXPECT_EQ(o->localScale().x, 2);
}

// Long play: paused, kept-after-completion and ownerless tweens of objects that
// went with their scene must give their slots back, or every frame visits more.
TEST_F(TweenTest, TweensOfGoneTargetsGiveTheirSlotsBackWhateverTheirState) {
  for (int lap = 0; lap < 20; ++lap) {
    // The remainder of k picks the state in which the object dies: paused, finished but kept, or
    // still running.
    for (int k = 0; k < 10; ++k) {
      SceneObject* o = obj("piece" + std::to_string(k));
      if (k % 3 == 0) tween::localMoveX(o, 1, 1).pause();
      if (k % 3 == 1) tween::localMoveX(o, 1, 0).setAutoKill(false);  // completes next frame, stays
      if (k % 3 == 2) tween::scale(o, 2, 5);
      tick(2);
      eng().destroy(o);  // at the end of the next frame
    }
    tick(2);
    ASSERT_EQ(eng().tweens().activeCount(), 0) << "lap " << lap;
  }
  // Two, because the next object gets its tween before the frame that removes the previous one. A
  // leak of any kind would grow this over 200 objects.
  EXPECT_LE(eng().tweens().slotCount(), 2u);  // the most alive at once
}

class Chain : public Behaviour {
 public:
  std::vector<std::string> seen;
};

TEST_F(TweenTest, ACallbackNamingItsOwnerDiesQuietlyWithIt) {
  tctest::registerOnce<Chain>("TChain");
  SceneObject* holder = obj("holder");
  auto* owner = holder->add<Chain>();
  SceneObject* o = obj();
  int calls = 0;
  // The callback's owner sits on a different object than the tween's target, so the target
  // survives and only the owner's end can silence the callback.
  Tween t = tween::localMoveX(o, 5, 1).onComplete(owner, [&] { ++calls; });
  run(0.5);
  eng().destroy(holder);
  run(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t.isActive());
  EXPECT_TRUE(errors.empty());
}

// A recipe step as one chain: each step starts when the one before it has
// ended, tweens read their start values when their turn comes.
TEST_F(TweenTest, ASequenceRunsItsStepsOneAfterAnother) {
  tctest::registerOnce<Chain>("TChain");
  auto* owner = obj("holder")->add<Chain>();
  SceneObject* o = obj("piece", {0, 0, 0});
  std::vector<std::string>& seen = owner->seen;
  // The first call runs while the chain is being built, as the check below shows. The tweens are
  // made inside functions so that each is created only when its turn comes; the relative one
  // therefore starts from 2 and ends at 3.
  Sequence s = tween::sequence(owner)
                   .call([&] { seen.push_back("first at once"); })
                   .then([&] { return tween::localMoveX(o, 2, 1).setEase(Ease::Linear); })
                   .call([&] { seen.push_back("moved to " + std::to_string(static_cast<int>(o->localPosition().x))); })
                   .wait(0.5f)
                   .then([&] { return tween::localMoveX(o, 1, 0.5f).setRelative().setEase(Ease::Linear); })
                   .call([&] { seen.push_back("then to " + std::to_string(static_cast<int>(o->localPosition().x))); });
  ASSERT_EQ(seen, std::vector<std::string>{"first at once"});
  run(1.05);
  EXPECT_EQ(seen.back(), "moved to 2");
  // The wait lasts from about 1 s to 1.5 s, and this stops at about 1.45 s. The last move then
  // needs another 0.5 s, which the next run covers.
  run(0.4);
  EXPECT_EQ(o->localPosition().x, 2);  // still waiting
  run(0.7);
  EXPECT_EQ(seen.back(), "then to 3");  // relative to where the step began
  EXPECT_TRUE(s.finished());
}

TEST_F(TweenTest, ASequenceStopsWithItsOwnerAndWhenAStepIsKilled) {
  tctest::registerOnce<Chain>("TChain");
  SceneObject* holder = obj("holder");
  auto* owner = holder->add<Chain>();
  SceneObject* a = obj("a");
  SceneObject* b = obj("b");
  int after = 0;
  tween::sequence(owner).then([&] { return tween::localMoveX(a, 5, 1); }).call([&] { ++after; });
  // With no owner, this sequence can end early only through its running step, whose target is
  // destroyed below. The killed step must not count as finished, or the call after it would run.
  tween::sequence(nullptr).then([&] { return tween::localMoveX(b, 5, 1); }).call([&] { ++after; });
  run(0.5);
  eng().destroy(holder);  // the first sequence's owner
  eng().destroy(b);       // the second's running step
  run(1);
  EXPECT_EQ(after, 0);
  EXPECT_LT(a->localPosition().x, 5);  // its tween went with the owner
  EXPECT_EQ(eng().tweens().activeCount(), 0);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
