// Order of the lifecycle hooks: scene load, activation, enabling, components
// added at run time, errors inside hooks.
#include <string>
#include <vector>

#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;
using tctest::json;
using Log = std::vector<std::string>;

// One log shared by all probes, whichever object they sit on, so the order between objects can be
// compared. It outlives each test.
Log& hooks() {
  static Log log;
  return log;
}

// Records every hook as "tag:hook"; the tag defaults to the object's name.
class Probe : public Behaviour {
 public:
  std::string tag;
  std::string name() const { return tag.empty() ? object().name : tag; }
  void awake() override { hooks().push_back(name() + ":awake"); }
  void onEnable() override { hooks().push_back(name() + ":enable"); }
  void start() override { hooks().push_back(name() + ":start"); }
  void update() override { hooks().push_back(name() + ":update"); }
  void onDisable() override { hooks().push_back(name() + ":disable"); }
  void onDestroy() override { hooks().push_back(name() + ":destroy"); }
  bool hasUpdate() const override { return true; }
  // Makes "tag" settable from scene JSON, which tells apart two probes on one object.
  static void bind(ClassBuilder<Probe>& c) { c.field("tag", &Probe::tag); }
};

// Does something to another object from inside its own update.
class Switcher : public Behaviour {
 public:
  // Scenes give this as an object name, "X", and it may name an object listed later than the
  // switcher itself.
  Ref<SceneObject> other;
  std::string action;
  // Limits the action to the first update, so the second frame's log holds only what the other
  // object does.
  bool done = false;
  void update() override {
    if (done) return;
    done = true;
    hooks().push_back("switcher:update");
    if (action == "enable") other->get<Probe>()->setEnabled(true);
    if (action == "activate") other->setActive(true);
    if (action == "add") other->add<Probe>();
  }
  bool hasUpdate() const override { return true; }
  static void bind(ClassBuilder<Switcher>& c) { c.field("other", &Switcher::other).field("action", &Switcher::action); }
};

// Fails in both hooks: start() throws directly, update() through an empty reference.
class Thrower : public Behaviour {
 public:
  int updates = 0;
  void start() override { throw std::runtime_error("no eggs"); }
  void update() override {
    // Counted before the throw, so it tells how often update() was entered, not how often it
    // finished.
    ++updates;
    Ref<SceneObject> empty;
    empty->setActive(false);  // an empty reference throws
  }
  bool hasUpdate() const override { return true; }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The registered name is both the key used in the scene JSON and the prefix of error lines, as
    // in "TThrower.start".
    tctest::registerOnce<Probe>("TProbe");
    tctest::registerOnce<Switcher>("TSwitcher");
    tctest::registerOnce<Thrower>("TThrower");
    // Hooks logged after the previous test's last take() would otherwise turn up in this test's
    // first one.
    hooks().clear();
  }
  // Empties the log as it returns it, so each comparison covers only the hooks since the take()
  // before it.
  Log take() {
    Log out;
    out.swap(hooks());
    return out;
  }
};

TEST_F(LifecycleTest, SceneLoadWakesEverythingThenStartsAllBeforeTheFirstUpdate) {
  load(json::parse(R"({ "objects": [
    { "name": "A", "TProbe": [ { "tag": "a1" }, { "tag": "a2" } ],
      "children": [ { "name": "C", "TProbe": {} } ] },
    { "name": "B", "TProbe": {} } ] })"));
  // No frame has run yet: loading itself wakes the objects. Awake and enable come as a pair for
  // each component, in array order on one object, then its children, then the next root.
  EXPECT_EQ(take(),
            (Log{"a1:awake", "a1:enable", "a2:awake", "a2:enable", "C:awake", "C:enable", "B:awake", "B:enable"}));
  tick();
  // The starts form a complete round before any update, so an update may rely on every other
  // component of the loaded scene having started.
  EXPECT_EQ(take(),
            (Log{"a1:start", "a2:start", "C:start", "B:start", "a1:update", "a2:update", "C:update", "B:update"}));
  tick();
  EXPECT_EQ(take(), (Log{"a1:update", "a2:update", "C:update", "B:update"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNothingUntilActivated) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "Hidden", "active": false, "TProbe": {}, "children": [ { "name": "Kid", "TProbe": {} } ] },
    { "name": "Shown", "children": [ { "name": "Off", "active": false, "TProbe": {} } ] } ] })"));
  // "Kid" is active itself but sits under an inactive parent, which is enough to hold back its
  // awake.
  tick(3);
  EXPECT_TRUE(take().empty());
  roots[0]->setActive(true);
  // Activation wakes the whole subtree inside the setActive call, while start waits for the next
  // frame.
  EXPECT_EQ(take(), (Log{"Hidden:awake", "Hidden:enable", "Kid:awake", "Kid:enable"}));
  tick();
  EXPECT_EQ(take(), (Log{"Hidden:start", "Kid:start", "Hidden:update", "Kid:update"}));
  roots[1]->findChild("Off")->setActive(true);
  EXPECT_EQ(take(), (Log{"Off:awake", "Off:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
  auto roots = load(json::parse(R"({ "objects": [ { "name": "P", "TProbe": { "enabled": false } } ] })"));
  tick(2);
  // Awake depends on the object being active, not on the component being enabled. Enabling it
  // later therefore logs no second awake.
  EXPECT_EQ(take(), (Log{"P:awake"}));
  roots[0]->get<Probe>()->setEnabled(true);
  EXPECT_EQ(take(), (Log{"P:enable"}));
  tick();
  EXPECT_EQ(take(), (Log{"P:start", "P:update"}));
}

struct LaterCase {
  // Becomes part of the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  const char* scene;
  // Covers the frame in which the switcher acts; secondFrame covers the one after it.
  Log afterFirstFrame;
  Log secondFrame;
};
// gtest finds this by argument lookup when it prints a parameter; without it the struct would be
// shown as raw bytes.
void PrintTo(const LaterCase& c, std::ostream* os) { *os << c.name; }

class EnabledLater : public LifecycleTest, public ::testing::WithParamInterface<LaterCase> {};

// Whatever an update switches on gets its start before its own first update,
// and no update in the frame that switched it on.
TEST_P(EnabledLater, StartsBeforeItsFirstUpdate) {
  load(json::parse(GetParam().scene));
  // Drops the hooks of loading, such as the "X:awake" that a disabled probe logs in the first
  // case.
  take();
  tick();
  EXPECT_EQ(take(), GetParam().afterFirstFrame);
  tick();
  EXPECT_EQ(take(), GetParam().secondFrame);
}

// In each scene S stands before X, so X's turn in the update order is still to come when S acts.
// The first frame must nevertheless end with "X:enable"; X's start and update both belong to the
// second. The last case adds a probe to a bare object, which has to follow the same rule.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, EnabledLater,
    ::testing::Values(LaterCase{"EnabledByCode",
                                R"({ "objects": [ { "name": "S", "TSwitcher": { "other": "X", "action": "enable" } },
                                   { "name": "X", "TProbe": { "enabled": false } } ] })",
                                {"switcher:update", "X:enable"},
                                {"X:start", "X:update"}},
                      LaterCase{"ActivatedByCode",
                                R"({ "objects": [ { "name": "S", "TSwitcher": { "other": "X", "action": "activate" } },
                                   { "name": "X", "active": false, "TProbe": {} } ] })",
                                {"switcher:update", "X:awake", "X:enable"},
                                {"X:start", "X:update"}},
                      LaterCase{"AddedAtRunTime",
                                R"({ "objects": [ { "name": "S", "TSwitcher": { "other": "X", "action": "add" } },
                                   { "name": "X" } ] })",
                                {"switcher:update", "X:awake", "X:enable"},
                                {"X:start", "X:update"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, DisableAndEnableComeInPairs) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "Parent", "TProbe": {}, "children": [ { "name": "Kid", "TProbe": {} },
                                                     { "name": "Off", "TProbe": { "enabled": false } } ] } ] })"));
  tick();
  take();
  Probe* kid = roots[0]->findChild("Kid")->get<Probe>();
  kid->setEnabled(false);
  // A repeated call with the same value must log nothing, so the two calls give a single
  // "Kid:disable".
  kid->setEnabled(false);
  EXPECT_EQ(take(), (Log{"Kid:disable"}));
  roots[0]->setActive(false);
  EXPECT_EQ(take(), (Log{"Parent:disable"}));  // Kid is already disabled, Off never was enabled
  kid->setEnabled(true);                       // enabled while the parent is hidden: nothing yet
  EXPECT_TRUE(take().empty());
  roots[0]->setActive(true);
  EXPECT_EQ(take(), (Log{"Parent:enable", "Kid:enable"}));  // no second awake or start
  tick();
  // Both probes had their start in the first frame, so coming back into view brings only updates.
  EXPECT_EQ(take(), (Log{"Parent:update", "Kid:update"}));
}

TEST_F(LifecycleTest, ComponentAddedToAnActiveObjectIsWokenAtOnce) {
  SceneObject* o = eng().createObject("Made");
  o->add<Probe>();
  EXPECT_EQ(take(), (Log{"Made:awake", "Made:enable"}));
  SceneObject* hidden = eng().createObject("Later");
  // Hidden before the probe is added; the other way round the probe would be woken on the spot, as
  // "Made" was.
  hidden->setActive(false);
  hidden->add<Probe>();
  EXPECT_TRUE(take().empty());
  tick();
  EXPECT_EQ(take(), (Log{"Made:start", "Made:update"}));
  hidden->setActive(true);
  EXPECT_EQ(take(), (Log{"Later:awake", "Later:enable"}));
}

TEST_F(LifecycleTest, InstantiatedCopyIsWokenAtOnce) {
  auto roots = load(json::parse(R"({ "objects": [ { "name": "Cookie", "TProbe": {} } ] })"));
  take();
  // The copy keeps the name, so its log entries read the same as the original's. That is why the
  // pointers are compared as well.
  SceneObject* copy = eng().instantiate(*roots[0]);
  EXPECT_EQ(take(), (Log{"Cookie:awake", "Cookie:enable"}));
  EXPECT_NE(copy, roots[0]);
  tick();
  // The original had no frame before the copy was made, so both still need their start, and both
  // starts precede either update.
  EXPECT_EQ(take(), (Log{"Cookie:start", "Cookie:start", "Cookie:update", "Cookie:update"}));
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroys) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "Pan", "TProbe": {}, "children": [ { "name": "Egg", "TProbe": {} } ] } ] })"));
  tick();
  take();
  eng().destroy(roots[0]);
  EXPECT_TRUE(take().empty());  // at the end of the frame
  tick();
  // The doomed objects still get this frame's update. Then the whole subtree is disabled, parent
  // first, before anything in it is destroyed, so no onDestroy runs while a relative is still
  // enabled.
  EXPECT_EQ(take(), (Log{"Pan:update", "Egg:update", "Pan:disable", "Egg:disable", "Pan:destroy", "Egg:destroy"}));
}

TEST_F(LifecycleTest, AHookThatThrowsCostsOneErrorLineAndTheGameGoesOn) {
  SceneObject* o = eng().createObject("Fridge");
  auto* t = o->add<Thrower>();
  tick(3);
  // The failed start() does not keep the component from being updated, nor does one failing
  // update() stop the next.
  EXPECT_EQ(t->updates, 3);
  // Exactly one line after three frames: a start that threw is not tried again. Each failing
  // update, by contrast, logs its own line.
  EXPECT_EQ(errorsContaining("TThrower.start on \"Fridge\": no eggs"), 1);
  EXPECT_EQ(errorsContaining("TThrower.update"), 3);
}

}  // namespace
