// Trigger overlaps between box triggers, reported on fixed steps.
#include "platform/physics.h"

#include <string>
#include <vector>

#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;

// Puts boxes with recording sensors into a test engine, ticks it, and checks which enter, stay and
// exit callbacks each sensor got. A sensor turns a callback into a string of its kind and the
// other object's name, so a test can compare the exact order or count by kind. The fixture builds
// the boxes, and overlaps are looked at on fixed steps, so a test must tick after a change before
// it reads the logs. The parameterised suite covers trigger and body combinations; the tests after
// it cover bodies on parents, changes while running, and box geometry.
class Sensor : public Behaviour {
 public:
  std::vector<std::string> seen;  // "enter:other", "stay:other", "exit:other"
  int count(const std::string& what) const {
    int n = 0;
    // rfind from position 0 matches only at the start, so this is a prefix test. The added colon
    // makes the whole kind match: "enter" counts "enter:bowl" but not "stay:enter".
    for (auto& s : seen) n += s.rfind(what + ":", 0) == 0 ? 1 : 0;
    return n;
  }
  void onTriggerEnter(BoxTrigger& o) override { seen.push_back("enter:" + o.object().name); }
  void onTriggerStay(BoxTrigger& o) override { seen.push_back("stay:" + o.object().name); }
  void onTriggerExit(BoxTrigger& o) override { seen.push_back("exit:" + o.object().name); }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tctest::registerOnce<Sensor>("TSensor");
  }
  // A unit box at x with a sensor; trigger and body as asked.
  Sensor* box(const std::string& name, float x, bool trigger, bool body, SceneObject* parent = nullptr) {
    SceneObject* o = eng().createObject(name, parent);
    o->setLocalPosition({x, 0, 0});
    auto* b = o->add<BoxTrigger>();
    // Set explicitly because a box without a size takes its object's. Unit boxes at 0 and 0.5
    // overlap by half a unit.
    b->size = {1, 1};
    b->isTrigger = trigger;
    if (body) o->add<Body2D>();
    return o->add<Sensor>();
  }
  // Ticks until the engine has run its first fixed step (0.02 s at 60 fps: frame 2).
  void firstStep() { tick(2); }
};

// Only the spoon has a trigger and a body, yet both sides hear the overlap. The first stay comes
// in the same step as the enter, after it.
TEST_F(PhysicsTest, OverlapIsReportedOnTheFirstStepAsEnterAndStay) {
  Sensor* a = box("spoon", 0, true, true);
  Sensor* b = box("bowl", 0.5f, false, false);
  tick();
  EXPECT_TRUE(a->seen.empty()) << "no fixed step yet";
  tick();
  ASSERT_EQ(a->seen, (std::vector<std::string>{"enter:bowl", "stay:bowl"}));
  EXPECT_EQ(b->seen, (std::vector<std::string>{"enter:spoon", "stay:spoon"}));
  tick(30);
  EXPECT_EQ(a->count("enter"), 1);
  // 30 frames are 0.5 s, about 25 steps of 0.02 s, so 20 leaves room for rounding.
  EXPECT_GT(a->count("stay"), 20);
  EXPECT_EQ(a->count("exit"), 0);
}

TEST_F(PhysicsTest, StoppedTimeRunsNoSteps) {
  eng().setTimeScale(0);
  Sensor* a = box("spoon", 0, true, true);
  box("bowl", 0.5f, false, false);
  // Half a second of frames would give many steps at normal speed; at scale 0 they add no fixed
  // time.
  tick(30);
  EXPECT_TRUE(a->seen.empty());
  eng().setTimeScale(1);
  tick(2);
  EXPECT_EQ(a->count("enter"), 1);
}

TEST_F(PhysicsTest, ExitIsReportedOnceWhenTheyPart) {
  Sensor* a = box("spoon", 0, true, true);
  Sensor* b = box("bowl", 0.5f, true, false);
  firstStep();
  // The spoon now spans 2.5 to 3.5 and the bowl 0 to 1. Three frames hold more than one step, so a
  // repeated exit would show in the counts.
  a->object().setLocalPosition({3, 0, 0});
  tick(3);
  EXPECT_EQ(a->count("exit"), 1);
  EXPECT_EQ(b->count("exit"), 1);
  int stays = a->count("stay");
  tick(10);
  EXPECT_EQ(a->count("stay"), stays);
  EXPECT_EQ(a->count("exit"), 1);
  a->object().setLocalPosition({0, 0, 0});
  tick(3);
  EXPECT_EQ(a->count("enter"), 2);  // a new overlap is a new enter
}

struct PairCase {
  const char* name;
  bool aTrigger, aBody, bTrigger, bBody;
  bool reported;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class TriggerPair : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The pair needs at least one trigger and at least one body, but they may sit on different boxes.
// Both sensors must agree on the result.
TEST_P(TriggerPair, ReportsOnlyWithATriggerAndABody) {
  const PairCase& c = GetParam();
  Sensor* a = box("a", 0, c.aTrigger, c.aBody);
  Sensor* b = box("b", 0.5f, c.bTrigger, c.bBody);
  firstStep();
  EXPECT_EQ(a->count("enter"), c.reported ? 1 : 0);
  EXPECT_EQ(b->count("enter"), c.reported ? 1 : 0);
}

// The second row splits trigger and body between the boxes; the last three lack one or both. The
// case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Physics, TriggerPair,
                         ::testing::Values(PairCase{"TriggerWithBodyAndPlainBox", true, true, false, false, true},
                                           PairCase{"PlainBodyAndPlainTrigger", false, true, true, false, true},
                                           PairCase{"TwoTriggersBothWithBodies", true, true, true, true, true},
                                           PairCase{"TwoTriggersNoBody", true, false, true, false, false},
                                           PairCase{"NoTriggerBothBodies", false, true, false, true, false},
                                           PairCase{"NothingAtAll", false, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodyOnAnAncestorCounts) {
  SceneObject* hand = eng().createObject("hand");
  // The hand has no box of its own, and neither finger nor cookie has a body. The pair can count
  // only if the finger's box finds this one through its parent.
  hand->add<Body2D>();
  Sensor* finger = box("finger", 0, true, false, hand);
  Sensor* cookie = box("cookie", 0.5f, false, false);
  firstStep();
  EXPECT_EQ(finger->count("enter"), 1);
  EXPECT_EQ(cookie->count("enter"), 1);
}

// Two triggers and a body would normally be enough; sharing that body is what rules the pair out.
TEST_F(PhysicsTest, BoxesUnderTheSameBodyIgnoreEachOther) {
  SceneObject* tray = eng().createObject("tray");
  tray->add<Body2D>();
  Sensor* a = box("left", 0, true, false, tray);
  Sensor* b = box("right", 0.5f, true, false, tray);
  firstStep();
  EXPECT_TRUE(a->seen.empty());
  EXPECT_TRUE(b->seen.empty());
}

TEST_F(PhysicsTest, DisabledBoxesAndInactiveObjectsAreNotReported) {
  Sensor* a = box("spoon", 0, true, true);
  Sensor* off = box("off", 0.2f, true, false);
  Sensor* hidden = box("hidden", 0.4f, true, false);
  off->object().get<BoxTrigger>()->setEnabled(false);
  hidden->object().setActive(false);
  firstStep();
  EXPECT_TRUE(a->seen.empty());
  EXPECT_TRUE(off->seen.empty());
  // Only this box comes back. The hidden one still overlaps the spoon but stays inactive, hence
  // one enter and not two.
  off->object().get<BoxTrigger>()->setEnabled(true);
  tick(2);
  EXPECT_EQ(a->count("enter"), 1);
}

// Nothing moves here: switching the box off must count as parting for the one still enabled.
TEST_F(PhysicsTest, DisablingABoxDuringAnOverlapEndsIt) {
  Sensor* a = box("spoon", 0, true, true);
  Sensor* b = box("bowl", 0.5f, true, false);
  firstStep();
  b->object().get<BoxTrigger>()->setEnabled(false);
  tick(2);
  EXPECT_EQ(a->count("exit"), 1);
}

TEST_F(PhysicsTest, BoxOnAnObjectShownLaterIsReported) {
  SceneObject* hidden = eng().createObject("lid");
  // Hidden before the box is added, so the box has never been on an active object when the first
  // step runs.
  hidden->setActive(false);
  hidden->add<BoxTrigger>()->size = {1, 1};
  auto* lid = hidden->add<Sensor>();
  Sensor* pot = box("pot", 0.5f, true, true);
  firstStep();
  EXPECT_TRUE(pot->seen.empty());
  hidden->setActive(true);
  tick(2);
  EXPECT_EQ(pot->count("enter"), 1);
  EXPECT_EQ(lid->count("enter"), 1);
}

TEST_F(PhysicsTest, BodyAddedAtRunTimeMakesItsBoxesCount) {
  Sensor* a = box("a", 0, true, false);
  Sensor* b = box("b", 0.5f, true, false);
  firstStep();
  EXPECT_TRUE(a->seen.empty());
  a->object().add<Body2D>();
  tick(2);
  EXPECT_EQ(b->count("enter"), 1);
  // Destroys only the body; the object, its box and the overlap remain, so the exit comes from the
  // pair rule alone.
  eng().destroy(a->object().get<Body2D>());
  tick(3);
  EXPECT_EQ(b->count("exit"), 1) << "without the body the pair no longer counts";
}

TEST_F(PhysicsTest, CopiesOfAnObjectWithABoxAreReported) {
  Sensor* a = box("a", 0, true, true);
  Sensor* plain = box("plain", 10, true, false);
  SceneObject* copy = eng().instantiate(plain->object());
  // Moved before the first step, so the copy never meets anything at the original's x of 10. Its
  // sensor must keep its own log, as the original's stays empty.
  copy->setLocalPosition({0.5f, 0, 0});
  firstStep();
  EXPECT_EQ(a->count("enter"), 1);
  EXPECT_EQ(copy->get<Sensor>()->count("enter"), 1);
  EXPECT_TRUE(plain->seen.empty());
}

TEST_F(PhysicsTest, DestroyedBoxIsForgotten) {
  Sensor* a = box("a", 0, true, true);
  for (int i = 0; i < 3; ++i) {
    Sensor* crumb = box("crumb", 0.5f, false, false);
    firstStep();
    eng().destroy(&crumb->object());
    tick(3);
  }
  // Taken after the last crumb is gone; a stay counted later would come from a destroyed box.
  int stays = a->count("stay");
  tick(5);
  EXPECT_EQ(a->count("stay"), stays);
  EXPECT_EQ(a->count("enter"), 3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PhysicsTest, BoxesAreOrientedRectangles) {
  // Two unit squares 1.2 apart do not touch, until one turns by 45 degrees and its
  // corner (0.707 from its centre) reaches past the other's edge.
  Sensor* a = box("a", 0, true, true);
  Sensor* b = box("b", 1.2f, false, false);
  firstStep();
  EXPECT_TRUE(a->seen.empty());
  // The edge of a is at 0.5, and the turned corner reaches 1.2 - 0.707 = 0.493, just inside it.
  // Upright, the edge of b was at 0.7.
  b->object().setLocalEuler({0, 0, 45});
  tick(2);
  EXPECT_EQ(a->count("enter"), 1);
}

TEST_F(PhysicsTest, BoxSizeDefaultsToTheObjectSizeAndScales) {
  SceneObject* o = eng().createObject("plate");
  o->setSize({2, 1});
  o->setLocalScale({2, 1, 1});
  o->setLocalPosition({1, 1, 0});
  auto* b = o->add<BoxTrigger>();
  // Size 2 by 1 scaled by 2 in x gives 4 by 1 around (1, 1): x from -1 to 3, y from 0.5 to 1.5.
  EXPECT_TRUE(b->containsWorldPoint({2.9f, 1.4f}));
  EXPECT_FALSE(b->containsWorldPoint({3.1f, 1}));
  EXPECT_FALSE(b->containsWorldPoint({1, 1.6f}));
  // The offset is scaled too: 0.5 becomes 1, so the right edge moves from 3 to 4. Unscaled it
  // would stop at 3.5, short of the point below.
  b->offset = {0.5f, 0};
  EXPECT_TRUE(b->containsWorldPoint({3.9f, 1}));
}

TEST_F(PhysicsTest, HandlerHidingTheOtherObjectStopsItsReports) {
  // The first sensor to hear the enter hides the other before its own turn.
  class Hider : public Sensor {
   public:
    void onTriggerEnter(BoxTrigger& o) override {
      // Logs before hiding, so the hider's own count still shows the enter.
      Sensor::onTriggerEnter(o);
      o.object().setActive(false);
    }
  };
  tctest::registerOnce<Hider>("THider");
  SceneObject* h = eng().createObject("hider");
  h->add<Body2D>();
  h->add<BoxTrigger>()->size = {1, 1};
  auto* hider = h->add<Hider>();
  Sensor* victim = box("victim", 0.5f, true, false);
  firstStep();
  EXPECT_EQ(hider->count("enter"), 1);
  EXPECT_TRUE(victim->seen.empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
