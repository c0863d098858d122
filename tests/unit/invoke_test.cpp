// Delayed calls by name and delayed code.
#include <string>
#include <vector>

#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;

class Oven : public Behaviour {
 public:
  // First: the members below name its methods by pointer, found in it.
  template <class C>
  static constexpr void bind(C& c) {
    c.method("ding", &Oven::ding)
        .method("beep", &Oven::beep)
        .method("withArg", &Oven::withArg)
        .method("finish", &Oven::finish)
        .method("bell", &Oven::ring);
  }
  int dings = 0;
  int beeps = 0;
  int rings = 0;
  int lastArg = 0;
  std::vector<double> dingTimes;
  bool repeat = false;
  void ding() {
    ++dings;
    dingTimes.push_back(engine().time().time);
    if (repeat) Invoke(&Oven::ding, 0.5f);
  }
  void beep() { ++beeps; }
  void finish() {
    ++dings;
    CancelInvoke(&Oven::beep);
  }
  void ring() { ++rings; }
  void withArg(int v) { lastArg = v; }
};

// Asks for a delayed call from its start, as behaviours usually do.
class Timer : public Oven {
 public:
  template <class C>
  static constexpr void bind(C& c) {
    c.method("fire", &Timer::fire);
  }
  uint64_t askedAt = 0, firedAt = 0;
  void start() override {
    askedAt = engine().time().frame;
    Invoke(&Timer::fire, 1);
  }
  void fire() { firedAt = engine().time().frame; }
};

class InvokeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tctest::registerOnce<Oven>("TOven");
    // SetUp runs before each test while the registry is shared by them, so Timer is added just
    // once. It names Oven as its base, which is registered on the line before.
    if (!Registry::get().has<Timer>()) Registry::get().add<Timer, Oven>("TTimer");
    oven = eng().createObject("oven")->add<Oven>();
  }
  Oven* oven = nullptr;
};

struct ScaleCase {
  float timeScale;
  float delay;
  // Delay divided by scale, times 60: 1 / 0.8 * 60 = 75 and 1.5 / 2 * 60 = 45. A zero delay still
  // waits for the next frame, hence 1.
  int frames;  // real frames at 60 fps until the call
};
// GoogleTest finds this by overload and prints a failing case readably instead of as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "scale " << c.timeScale << " delay " << c.delay; }

class InvokeUnderTimeScale : public InvokeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(InvokeUnderTimeScale, FiresOnceAfterDelayOverScale) {
  eng().setTimeScale(GetParam().timeScale);
  eng().invoke(*oven, "ding", GetParam().delay);
  int frames = tickUntil([&] { return oven->dings > 0; }, 1000);
  EXPECT_NEAR(frames, GetParam().frames, 1);
  // 120 more frames outlast the longest case, 75 frames, so a call that wrongly repeated would
  // show up as a second ding.
  tick(120);
  EXPECT_EQ(oven->dings, 1);
  EXPECT_FALSE(eng().isInvoking(*oven));
}

INSTANTIATE_TEST_SUITE_P(Invoke, InvokeUnderTimeScale,
                         ::testing::Values(ScaleCase{1, 1, 60}, ScaleCase{0.8f, 1, 75}, ScaleCase{2, 1.5f, 45},
                                           ScaleCase{1, 0, 1}));

// A delay counts from the frame after the one that asked, so it never ends early.
TEST_F(InvokeTest, CallAskedForDuringAFrameEndsAWholeDelayLater) {
  auto* t = eng().createObject("timer")->add<Timer>();
  tick(100);
  // The sum below holds only if the request came in frame 1: one second is 60 frames, counted from
  // frame 2, so it ends in frame 61.
  ASSERT_EQ(t->askedAt, 1u);
  EXPECT_EQ(t->firedAt, 61u);
}

TEST_F(InvokeTest, NeverFiresWhileTimeIsStoppedAndFiresAfterResuming) {
  eng().invoke(*oven, "ding", 0.5f);
  // 12 frames use up 0.2 of the 0.5 seconds. The 0.3 left are the 18 frames expected after
  // resuming, so the stop neither loses nor restarts the wait.
  tick(12);
  eng().setTimeScale(0);
  tick(600);
  EXPECT_EQ(oven->dings, 0);
  EXPECT_TRUE(eng().isInvoking(*oven, "ding"));
  eng().setTimeScale(1);
  int frames = tickUntil([&] { return oven->dings > 0; }, 100);
  EXPECT_NEAR(frames, 18, 1);
}

TEST_F(InvokeTest, CancelByNameLeavesOtherMethods) {
  eng().invoke(*oven, "ding", 0.2f);
  // A second request under the same name does not replace the test's first one by assumption: one
  // cancel has to clear both, and 30 frames run past both delays.
  eng().invoke(*oven, "ding", 0.3f);
  eng().invoke(*oven, "beep", 0.2f);
  EXPECT_TRUE(eng().isInvoking(*oven, "ding"));
  eng().cancelInvoke(*oven, "ding");
  EXPECT_FALSE(eng().isInvoking(*oven, "ding"));
  EXPECT_TRUE(eng().isInvoking(*oven, "beep"));
  tick(30);
  EXPECT_EQ(oven->dings, 0);
  EXPECT_EQ(oven->beeps, 1);
}

// A step that finishes cancels its hint; asked for with the same delay, both
// come due in one frame, and the cancelled one must still not run.
TEST_F(InvokeTest, CallCancelledByAnotherDueInTheSameFrameDoesNotRun) {
  oven->Invoke(&Oven::finish, 0.5f);
  oven->Invoke(&Oven::beep, 0.5f);
  tick(40);
  EXPECT_EQ(oven->dings, 1);
  EXPECT_EQ(oven->beeps, 0);
}

TEST_F(InvokeTest, CancelAllAndOnlyForThatComponent) {
  Oven* other = eng().createObject("other")->add<Oven>();
  eng().invoke(*oven, "ding", 0.2f);
  eng().invoke(*oven, "beep", 0.2f);
  // Same method name on another component, which shows that cancelling goes by component and not
  // by name alone.
  eng().invoke(*other, "ding", 0.2f);
  oven->CancelInvoke();
  tick(30);
  EXPECT_EQ(oven->dings + oven->beeps, 0);
  EXPECT_EQ(other->dings, 1);
}

TEST_F(InvokeTest, UnknownMethodLogsAnErrorAndOthersStillRun) {
  eng().invoke(*oven, "preheat", 0.1f);
  eng().invoke(*oven, "ding", 0.1f);
  tick(10);
  EXPECT_EQ(oven->dings, 1);
  ASSERT_EQ(errorsContaining("\"preheat\""), 1);
  EXPECT_EQ(errorsContaining("oven"), 1);  // names the object
}

TEST_F(InvokeTest, MethodNeedingAnArgumentLogsAnError) {
  eng().invoke(*oven, "withArg", 0);
  tick(2);
  EXPECT_EQ(errorsContaining("withArg"), 1);
  EXPECT_EQ(oven->lastArg, 0);
}

TEST_F(InvokeTest, ACallThatReschedulesItselfRepeats) {
  oven->repeat = true;
  oven->Invoke(&Oven::ding, 0.5f);
  tick(121);
  ASSERT_EQ(oven->dings, 4);
  for (size_t i = 1; i < oven->dingTimes.size(); ++i)
    EXPECT_NEAR(oven->dingTimes[i] - oven->dingTimes[i - 1], 0.5, 1.5 / 60);
}

// Code names the member; the engine calls it by the name it is bound under.
TEST_F(InvokeTest, AMemberIsCalledByTheNameItIsBoundUnder) {
  oven->Invoke(&Oven::ring, 0.1f);
  EXPECT_TRUE(eng().isInvoking(*oven, "bell"));
  EXPECT_TRUE(oven->IsInvoking(&Oven::ring));
  EXPECT_FALSE(oven->IsInvoking(&Oven::ding));
  tick(10);
  EXPECT_EQ(oven->rings, 1);
}

// A member of a class the behaviour is not: refused where it is asked for,
// not when the call would come due.
TEST_F(InvokeTest, AMemberOfAnotherClassIsRefusedWhenAskedFor) {
  EXPECT_THROW(oven->Invoke(&Timer::fire, 0.1f), std::logic_error);
  EXPECT_FALSE(eng().isInvoking(*oven));
}

class TwiceBound : public Behaviour {
 public:
  void a() {}
  void b() {}
  static void bind(ClassBuilder<TwiceBound>& c) { c.method("a", &TwiceBound::a).method("a", &TwiceBound::b); }
};

TEST(MethodBinding, TwoMethodsUnderOneNameAreRefusedAtRegistration) {
  EXPECT_THROW(Registry::get().add<TwiceBound>("TTwiceBound"), std::logic_error);
}

TEST_F(InvokeTest, DestroyedTargetIsNotCalled) {
  eng().invoke(*oven, "ding", 0.2f);
  // The call is still waiting here. It has to vanish quietly, without an error about a missing
  // target.
  eng().destroy(&oven->object());
  tick(30);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(eng().find("oven"), nullptr);
}

TEST_F(InvokeTest, DelayedCodeIsDroppedWithItsOwner) {
  int ran = 0, ownerless = 0;
  SceneObject* owner = eng().createObject("owner");
  // The last argument ties the code to an object's life; the call below passes none and so
  // outlives the owner.
  eng().after(
      0.2f, [&] { ++ran; }, owner);
  eng().after(0.2f, [&] { ++ownerless; });
  tick();
  eng().destroy(owner);
  tick(30);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(ownerless, 1);
}

TEST_F(InvokeTest, DelayedCodeThatThrowsCostsOneErrorLine) {
  int later = 0;
  // Both pieces of code have the same delay, so the second one shows that an exception does not
  // stop the others.
  eng().after(0.1f, [] { throw std::runtime_error("burnt"); });
  eng().after(0.1f, [&] { ++later; });
  tick(10);
  EXPECT_EQ(errorsContaining("burnt"), 1);
  EXPECT_EQ(later, 1);
}

}  // namespace
