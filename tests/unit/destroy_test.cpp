// Destruction from inside callbacks, delayed destruction and references to
// destroyed things.
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/tween.h"
#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;

// The list is static and so outlives each test; DestroyTest::SetUp clears it, otherwise one test's
// entries would show up in the next one's expected order.
std::vector<std::string>& calls() {
  static std::vector<std::string> v;
  return v;
}

// Destroys its own object from its update, then keeps using itself.
class SelfDestroyer : public Behaviour {
 public:
  int updates = 0;
  void update() override {
    ++updates;
    engine().destroy(&object());
    object().setLocalPosition({1, 2, 0});  // still usable until the frame ends
  }
  bool hasUpdate() const override { return true; }
};

class Noted : public Behaviour {
 public:
  // Reads the object's name inside the callback, so the object must still be usable while its
  // components are being disabled and destroyed.
  void onDisable() override { calls().push_back(object().name + ":disable"); }
  void onDestroy() override { calls().push_back(object().name + ":destroy"); }
};

// Destroys its own object again from onDestroy, as cleanup code tends to.
class DoubleDestroyer : public Behaviour {
 public:
  // May stay empty, as it does on the spoon in DestroyingAgainFromOnDestroyIsHarmless. That is why
  // onDestroy asks get() for a pointer and tests it: using an empty Ref through -> throws
  // MissingReference.
  Ref<SceneObject> alsoDestroy;
  void onDestroy() override {
    engine().destroy(&object());
    if (SceneObject* o = alsoDestroy.get()) engine().destroy(o);
  }
};

// Destroys whatever it touches.
class Eater : public Behaviour {
 public:
  void onTriggerEnter(BoxTrigger& other) override {
    calls().push_back(object().name + " ate " + other.object().name);
    engine().destroy(&other.object());
  }
};

class DestroyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tctest::registerOnce<SelfDestroyer>("TSelfDestroyer");
    tctest::registerOnce<Noted>("TNoted");
    tctest::registerOnce<DoubleDestroyer>("TDoubleDestroyer");
    tctest::registerOnce<Eater>("TEater");
    calls().clear();
  }
};

TEST_F(DestroyTest, UpdateDestroyingItsOwnObjectIsSafeAndRefsReadEmptyAfterTheFrame) {
  SceneObject* o = eng().createObject("bubble");
  SceneObject* kid = eng().createObject("inner", o);
  auto* s = o->add<SelfDestroyer>();
  Ref<SceneObject> ro = o, rk = kid;
  Ref<SelfDestroyer> rs = s;
  // Counted after both objects exist, so the drop of 2 below is the bubble plus its child, which
  // was never destroyed by name.
  size_t before = eng().objectCount();
  tick();
  EXPECT_EQ(rs.get(), nullptr);
  EXPECT_EQ(ro.get(), nullptr);
  EXPECT_EQ(rk.get(), nullptr);
  EXPECT_FALSE(ro);
  EXPECT_THROW(ro->name, MissingReference);
  EXPECT_EQ(eng().objectCount(), before - 2);
  EXPECT_EQ(eng().find("inner", true), nullptr);
  // Further frames would bring out an update still being run on the destroyed component.
  tick(3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DestroyTest, ReferencesStayValidUntilTheFrameEnds) {
  SceneObject* o = eng().createObject("crumb");
  Ref<SceneObject> r = o;
  eng().destroy(o);
  EXPECT_EQ(r.get(), o);
  // destroy() only marks the object, so lookups by name still find it until the tick.
  EXPECT_EQ(eng().find("crumb"), o);
  tick();
  EXPECT_EQ(r.get(), nullptr);
}

TEST_F(DestroyTest, TweenCompletionDestroyingItsTarget) {
  SceneObject* o = eng().createObject("sticker");
  Ref<SceneObject> r = o;
  int steps = 0;
  // The lambda can hold a raw pointer because the object is still alive when the tween completes.
  Tween t = tween::scale(o, 2, 0.2f).onComplete([o] { engine().destroy(o); }).onStepComplete([&] { ++steps; });
  // Lasts 1 second, well beyond the 20 frames ticked next, so it can only be inactive by then
  // because its target went away.
  Tween other = tween::localMoveX(o, 5, 1);
  tick(20);
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(other.isActive());
  EXPECT_EQ(steps, 1);
  tick(60);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DestroyTest, TriggerHandlerDestroyingTheOtherObject) {
  SceneObject* mouth = eng().createObject("mouth");
  mouth->add<Body2D>();
  mouth->add<BoxTrigger>()->size = {1, 1};
  mouth->add<Eater>();
  std::vector<Ref<SceneObject>> crumbs;
  for (int i = 0; i < 3; ++i) {
    SceneObject* c = eng().createObject("crumb" + std::to_string(i));
    // Crumbs sit at x = 0, 0.1 and 0.2 with boxes 0.5 wide, so all of them overlap the mouth's box
    // from the start.
    c->setLocalPosition({0.1f * i, 0, 0});
    c->add<BoxTrigger>()->size = {0.5f, 0.5f};
    c->add<Eater>();  // the crumbs try to eat back
    crumbs.push_back(c);
  }
  tick(5);
  for (auto& c : crumbs) EXPECT_EQ(c.get(), nullptr);
  int mouthAte = 0;
  // rfind with position 0 matches only at the start of the entry, so this counts "mouth ate ..."
  // and skips "crumb0 ate mouth". Three means the mouth got every callback even though the crumbs
  // destroy it too.
  for (auto& c : calls()) mouthAte += c.rfind("mouth ate", 0) == 0 ? 1 : 0;
  EXPECT_EQ(mouthAte, 3);
  EXPECT_EQ(eng().find("mouth"), nullptr) << "a crumb's handler destroyed the mouth as well";
  tick(5);
  EXPECT_TRUE(errors.empty());
}

struct DelayCase {
  float timeScale;
  int framesBefore;  // still alive after this many frames
};
// GoogleTest finds this by argument lookup and uses it to show the parameter when a case fails.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << "scale " << c.timeScale; }

class DelayedDestroy : public DestroyTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroy, GoneAfterTheDelayInScaledTimeNotBefore) {
  eng().setTimeScale(GetParam().timeScale);
  SceneObject* o = eng().createObject("smoke");
  Ref<SceneObject> r = o;
  eng().destroy(o, 1.0f);
  // Checks one frame either side of the delay. At scale 2, a second takes 30 frames: alive after
  // 29, gone after 31.
  tick(GetParam().framesBefore - 1);
  EXPECT_TRUE(r) << "gone too early";
  tick(2);
  EXPECT_FALSE(r) << "still there after the delay";
}

// Each pair comes to one scaled second at 60 frames a second: 60 x 1, 120 x 0.5 and 30 x 2.
INSTANTIATE_TEST_SUITE_P(Destroy, DelayedDestroy,
                         ::testing::Values(DelayCase{1, 60}, DelayCase{0.5f, 120}, DelayCase{2, 30}));

TEST_F(DestroyTest, DelayedDestroyWaitsWhileTimeIsStopped) {
  SceneObject* o = eng().createObject("smoke");
  Ref<SceneObject> r = o;
  eng().destroy(o, 0.5f);
  // Stopped after the delay was set, so a wait already under way has to freeze as well. The 300
  // frames are ten times the 30 it needs.
  eng().setTimeScale(0);
  tick(300);
  EXPECT_TRUE(r);
  eng().setTimeScale(1);
  tick(31);
  EXPECT_FALSE(r);
}

TEST_F(DestroyTest, ComponentThenItsObjectInOneFrameIsDestroyedOnce) {
  SceneObject* o = eng().createObject("jar");
  auto* n = o->add<Noted>();
  eng().destroy(n);
  // The component is now due to go twice, by itself and with its object. Handling both would log
  // four entries instead of two.
  eng().destroy(o);
  tick();
  EXPECT_EQ(calls(), (std::vector<std::string>{"jar:disable", "jar:destroy"}));
}

TEST_F(DestroyTest, ChildThenParentInOneFrame) {
  SceneObject* parent = eng().createObject("tray");
  SceneObject* child = eng().createObject("tart", parent);
  SceneObject* grandchild = eng().createObject("cherry", child);
  child->add<Noted>();
  grandchild->add<Noted>();
  size_t before = eng().objectCount();
  eng().destroy(grandchild);
  eng().destroy(child);
  eng().destroy(parent);
  tick();
  EXPECT_EQ(eng().objectCount(), before - 3);
  // The tray has no Noted, so it leaves no entry. Each child logs one pair, though it is reached
  // both directly and through its parent.
  EXPECT_EQ(calls(), (std::vector<std::string>{"cherry:disable", "cherry:destroy", "tart:disable", "tart:destroy"}));
}

TEST_F(DestroyTest, DestroyingAgainFromOnDestroyIsHarmless) {
  SceneObject* bowl = eng().createObject("bowl");
  SceneObject* spoon = eng().createObject("spoon", bowl);
  // The spoon is destroyed by the bowl's onDestroy while also going down as its child, and then
  // asks for its own destruction again.
  bowl->add<DoubleDestroyer>()->alsoDestroy = spoon;
  spoon->add<DoubleDestroyer>();
  size_t before = eng().objectCount();
  eng().destroy(bowl);
  tick();
  EXPECT_EQ(eng().objectCount(), before - 2);
  // Gives any request left over from onDestroy a frame in which to surface.
  tick();
}

TEST_F(DestroyTest, DestroyImmediateIsGoneAtOnce) {
  SceneObject* o = eng().createObject("flash");
  Ref<SceneObject> r = o;
  eng().destroyImmediate(o);
  // No tick comes first: the Ref reads empty straight away, and the raw pointer must not be used
  // from here on.
  EXPECT_FALSE(r);
}

}  // namespace
