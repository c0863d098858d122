// The interaction kit: draggable pieces, pointer controls and the recipe idioms,
// driven through the real pointer path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/game_types.h"
#include "interaction/drag.h"
#include "frame/one_tap.h"
#include "interaction/hand_guide.h"
#include "interaction/hand_watch.h"
#include "interaction/one_tap.h"
#include "interaction/kit.h"
#include "interaction/kit_demo.h"
#include "interaction/pointer_controls.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "sound/sound_manager.h"

namespace {

using json = nlohmann::ordered_json;
// The engine's step in these tests. Each tick advances a sixtieth of a second, so a wait of 0.5 s
// is 30 ticks, and a moment can be checked from just before and just after within a few frames.
constexpr double kFrame = 1.0 / 60.0;

// A bowl holder for the spoon: child 1 of its bowl is the batter.
class SpoonManager : public tc::Behaviour, public tc::SpoonBowl {
 public:
  // Tests set this after the scene is built, because it points at an object that the scene data
  // creates.
  tc::Ref<tc::SceneObject> Bowl;
  tc::SceneObject* spoonBowl() override { return Bowl.get(); }
  static void bind(tc::ClassBuilder<SpoonManager>& c) { c.field("Bowl", &SpoonManager::Bowl); }
};

// Counts the calls of its CashMachine method, which is how the puzzle tests see that a coin
// reached its place. Several chain tests also use it as a plain behaviour that owns steps or a
// fill; there the count plays no part.
class Till : public tc::Behaviour, public tc::CashMachine {
 public:
  int done = 0;
  void CashMachineWOrkDone() override { ++done; }
};

// A receiver whose rows a test sets: each physics step of an overlap runs them.
class RowTable : public tc::kit::DropReceiver {
 public:
  using DropReceiver::Dropped;
  using DropReceiver::Row;
  // Empty until a test sets it, so an overlap before that does nothing. It runs on each physics
  // step of an overlap, so a repeat is stopped only by what the row switches off, the receiver's
  // trigger or the piece's. The lambdas capture locals of the test by reference, so no tick may
  // follow once the test body has returned.
  std::function<void(RowTable&, tc::BoxTrigger&)> rows;
  // Advanced by takeCounted from one contact to the next, so it has to outlive the step and cannot
  // be a local of the row. A test reads it to see how many contacts were counted.
  int32_t count = 0;
  int methodCalls = 0;
  void onTriggerStay(tc::BoxTrigger& other) override {
    if (rows) rows(*this, other);
  }
  // Passes through to take, so that a lambda written in a test, outside the class, can use it on
  // this receiver. The result of take is handed back unchanged.
  bool row(tc::BoxTrigger& other, const Row& r) { return take(other, r); }
  bool counted(tc::BoxTrigger& other, const Row& r, const std::vector<tc::MethodName>& methods) {
    return takeCounted(other, count, r, methods);
  }
  void step() { ++methodCalls; }
  void step2() { ++methodCalls; }
  template <class C>
  static constexpr void bind(C& c) {
    // The receiver's own bindings are added first, then the methods that rows name by pointer. A
    // method meant for a row is listed here together with its name.
    bindReceiver(c);
    c.method("step", &RowTable::step).method("step2", &RowTable::step2);
  }
};

// The batter bowl's receiver: records which of its methods ran.
class BatterBowl : public tc::kit::DropReceiver {
 public:
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.method("sugar", &BatterBowl::sugar).method("salt", &BatterBowl::salt).method("milk", &BatterBowl::milk);
  }
  // Appended in call order and compared as a whole list, so a method that runs twice, too early or
  // for the wrong ingredient shows up as a different list.
  std::vector<std::string> calls;
  void onTriggerStay(tc::BoxTrigger& other) override {
    // The three ingredient methods are offered on each step, and takeBatter picks one by the
    // object that overlaps, so this one receiver serves the sugar, salt and milk cases alike.
    takeBatter(other, hand("itemHand"), hand("milkHand"),
               {.sugar = &BatterBowl::sugar, .salt = &BatterBowl::salt, .milk = &BatterBowl::milk});
  }
  void sugar() { calls.push_back("sugar"); }
  void salt() { calls.push_back("salt"); }
  void milk() { calls.push_back("milk"); }

 private:
  // The second argument makes the search include hidden objects. It is needed because a row hides
  // its hand, and a later step of an overlap may ask for that hand again.
  tc::SceneObject* hand(const char* name) { return tc::engine().find(name, true); }
};

// One vegetable's receivers on a chopping table: records which of its methods ran.
class ChopTable : public tc::kit::DropReceiver {
 public:
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.method("cut1", &ChopTable::cut1).method("cut2", &ChopTable::cut2).method("inBowl", &ChopTable::inBowl);
  }
  // Given to the row by address, so the number of knife contacts lasts from one step to the next
  // and through each re-arming. It decides that cut1 runs for the first contact and cut2 for the
  // second.
  int32_t cuts = 0;
  std::vector<std::string> calls;
  void onTriggerStay(tc::BoxTrigger& other) override {
    // The same description is used by the tray, the onion and the bowl of the chopping test. Which
    // part applies depends on the names of the piece and the receiver: b_onion on the tray, Knife
    // on Onion, onionforBowl on onion_bowl. Each instance therefore records just its own methods.
    takeChopped(other, {hand("trayHand"), hand("knifeHand"), hand("bowlsHand")},
                {.whole = "b_onion",
                 .onTray = [this] { calls.push_back("onTray"); },
                 .cut = "Onion",
                 .cuts = &cuts,
                 .cutMethods = {&ChopTable::cut1, &ChopTable::cut2},
                 .chopped = "onionforBowl",
                 .bowl = "onion_bowl",
                 .bowlMethod = &ChopTable::inBowl});
  }
  void cut1() { calls.push_back("cut1"); }
  void cut2() { calls.push_back("cut2"); }
  void inBowl() { calls.push_back("inBowl"); }

 private:
  tc::SceneObject* hand(const char* name) { return tc::engine().find(name, true); }
};

// Gives each test a fresh engine, builds its scene from JSON and drives it through the engine's
// pointer input. The pointer helpers tick after every change, so input, dragging and physics have
// seen it when they return. Positions are in canvas units unless a test says otherwise.
class InteractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    auto& r = tc::Registry::get();
    // The registry is shared by the whole process while SetUp runs once for each test, so a type
    // is added only if an earlier test has not added it already.
    if (!r.has<SpoonManager>()) r.add<SpoonManager>("SpoonManager");
    if (!r.has<Till>()) r.add<Till>("Till");
    if (!r.has<RowTable>()) r.add<RowTable>("RowTable");
    if (!r.has<BatterBowl>()) r.add<BatterBowl>("BatterBowl");
    if (!r.has<ChopTable>()) r.add<ChopTable>("ChopTable");
    // The screen is global state and AParkedPieceTakesNoPress widens it. Resetting it here, before
    // the engine is made, keeps that size out of the tests that run later.
    tc::screen() = tc::Screen{};
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  }
  void TearDown() override { engine.reset(); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  // Rounds to the nearest whole tick. Adding 0.5 before the cast keeps a product that lands just
  // under a whole number from losing a tick: 0.05 s gives 3 ticks and 0.55 s gives 33. The time
  // must not be negative.
  void seconds(double s) { tick(static_cast<int>(s * 60 + 0.5)); }
  // Objects under a root canvas, with a camera and a sound service.
  void scene(json canvasChildren, json extra = json::array()) {
    // The names matter here: tests look up "Main Camera" to add behaviours to it, and paths in the
    // scene data, such as "Canvas/outline", start at the canvas. Objects in extra are added beside
    // the canvas, not under it.
    json objects = json::array({{{"name", "Main Camera"}, {"Camera", json::object()}},
                                {{"use", "sound_service"}},
                                {{"name", "Canvas"}, {"Canvas", json::object()}, {"children", canvasChildren}}});
    for (auto& e : extra) objects.push_back(e);
    engine->addSceneData("test", json{{"objects", objects}});
    // Gives the new objects one frame before the test touches them, so a test starts from a scene
    // that is already running.
    tick();
  }
  // A coin at (-300, 0) whose outline waits at (300, 0), and a till that counts.
  void tillScene(bool cash) {
    // Its colour ends in an alpha of 00, so the outline starts invisible; PuzzleTest checks that a
    // press raises the alpha to 1. The hidden child is what a successful snap turns on.
    json shadow = {{"name", "outline"},
                   {"pos", {300, 0}},
                   {"size", {100, 100}},
                   {"Image", {{"color", "#ffffff00"}}},
                   {"children", {{{"name", "placed"}, {"active", false}}}}};
    // The coin starts 600 units from its outline, well outside the snap reach. The tests that snap
    // it expect one count at the till with cash true and with cash false.
    json coin = {{"name", "coin"},
                 {"pos", {-300, 0}},
                 {"size", {100, 100}},
                 {"Image", json::object()},
                 {"BoxTrigger", json::object()},
                 {"PuzzleDrag", {{"shadow", "Canvas/outline"}, {"cash", cash}}}};
    scene(json::array({shadow, coin}), json::array({{{"name", "till"}, {"Till", json::object()}}}));
  }
  // Finds hidden objects too, which the tests rely on when they check or show again a piece that a
  // receiver has hidden.
  tc::SceneObject* obj(const std::string& name) { return engine->find(name, true); }
  // Screen point of a position in canvas units.
  tc::Vec2 at(tc::Vec2 canvas) {
    // A world unit is 108 canvas units, so canvas x 324 is world x 3. The result suits positions
    // relative to the canvas itself; for a child of another object the parent's position has to be
    // added first, as the one-tap tests do with the grid's (0, -350).
    return engine->mainCamera()->worldToScreenPoint({canvas.x / 108.0f, canvas.y / 108.0f, 0}).xy();
  }
  void press(tc::Vec2 canvas) {
    engine->input().pointerDown(at(canvas));
    tick();
  }
  // Walks the pointer in equal parts from where it is now, with a tick after each, so physics sees
  // the places in between and a receiver on the way can act. The last part is exactly the target.
  // From -300 to 300 in 10 steps the pointer moves 60 units a tick. With steps of 0 it would not
  // move.
  void moveTo(tc::Vec2 canvas, int steps = 10) {
    tc::Vec2 from = engine->input().position(), to = at(canvas);
    for (int i = 1; i <= steps; ++i) {
      engine->input().pointerMove(from + (to - from) * (static_cast<float>(i) / steps));
      tick();
    }
  }
  void release() {
    engine->input().pointerUp(engine->input().position());
    tick();
  }
  // Describes a draggable piece with what the tests need: a trigger to be pressed and overlapped,
  // a body for physics and a canvas for its drawing order. Keys in drag are copied last, so they
  // replace the default; passing isCanvasObject false, for example, wins over the true set here.
  static json piece(const std::string& name, tc::Vec2 pos, json drag = json::object()) {
    json d = {{"isCanvasObject", true}};
    for (auto& [k, v] : drag.items()) d[k] = v;
    return {{"name", name},
            {"pos", {pos.x, pos.y}},
            {"size", {100, 100}},
            {"Canvas", json::object()},
            {"Image", json::object()},
            {"BoxTrigger", json::object()},
            {"Body2D", json::object()},
            {"Drag", d}};
  }
  // Owns the scene, so the raw object and component pointers that tests hold are good only until
  // TearDown resets it.
  std::unique_ptr<tc::Engine> engine;
};

// Home is fixed by the first press and is not taken again by later ones. The piece is then moved
// by hand to depth 7 and by a tween to x 400, and the second drag starts from there, yet its
// release still ends at (-200, 0, 0).
TEST_F(InteractionTest, APieceGoesHomeToItsFirstPressWithZeroDepthEvenAfterATween) {
  scene(json::array({piece("sugar", {-200, 0})}));
  tc::SceneObject* p = obj("sugar");
  press({-200, 0});
  moveTo({300, 200});
  EXPECT_NEAR(p->localPosition().x, 300, 1);
  // While held, the piece draws on the drag layer through its own canvas with sorting overridden.
  // The release has to switch the override off again, or the piece would stay above the others.
  EXPECT_EQ(p->get<tc::Canvas>()->sortingLayerName, "dragObjects");
  EXPECT_TRUE(p->get<tc::Canvas>()->overrideSorting);
  release();
  EXPECT_EQ(p->localPosition(), tc::Vec3(-200, 0, 0));
  EXPECT_FALSE(p->get<tc::Canvas>()->overrideSorting);
  p->setLocalPosition({0, 0, 7});
  tc::tween::localMoveX(p, 400, 0.5f);
  seconds(0.6);
  press({400, 0});
  moveTo({100, -100});
  release();
  EXPECT_EQ(p->localPosition(), tc::Vec3(-200, 0, 0));
}

TEST_F(InteractionTest, APieceHiddenDuringADragIsHomeAndGrabbableOnceShown) {
  scene(json::array({piece("egg", {0, 0})}));
  tc::SceneObject* p = obj("egg");
  press({0, 0});
  moveTo({250, 0});
  p->setActive(false);  // a receiver took it
  // No tick lies between the hiding and these checks: going home and switching the trigger off
  // happen within setActive itself. Showing the piece switches the trigger on again in the same
  // way.
  EXPECT_EQ(p->localPosition(), tc::Vec3(0, 0, 0));
  EXPECT_FALSE(p->get<tc::BoxTrigger>()->enabled());
  release();  // no release reaches a hidden piece
  p->setActive(true);
  EXPECT_TRUE(p->get<tc::BoxTrigger>()->enabled());
  press({0, 0});
  moveTo({-150, 0});
  EXPECT_NEAR(p->localPosition().x, -150, 1);
  release();
}

TEST_F(InteractionTest, APieceWithItsTriggerOffCannotBePressed) {
  scene(json::array({piece("salt", {0, 0})}));
  tc::SceneObject* p = obj("salt");
  p->get<tc::BoxTrigger>()->setEnabled(false);
  press({0, 0});
  moveTo({300, 0});
  EXPECT_EQ(p->localPosition(), tc::Vec3(0, 0, 0));
  release();
}

TEST_F(InteractionTest, TheIndicatorGoesOnTheFirstTriggerTouch) {
  // The bowl in this scene has a trigger and no receiver, so the indicator is turned off by the
  // touch alone. That happens while the pointer is still down, before the release.
  json p = piece("milk", {-300, 0}, {{"MouseDownIndicator", "Canvas/milk/down"}});
  p["children"] = json::array({{{"name", "down"}, {"active", false}}});
  json bowl = {{"name", "bowl"}, {"pos", {300, 0}}, {"size", {200, 200}}, {"BoxTrigger", json::object()}};
  scene(json::array({p, bowl}));
  press({-300, 0});
  EXPECT_TRUE(obj("down")->activeSelf());
  moveTo({300, 0});
  EXPECT_FALSE(obj("down")->activeSelf());
  release();
}

// One way to end a scoop and what must be left after it. The count starts at 1 and the batter at
// scale 1, so a scoop that stands gives 2 and 0.9, and one that is taken back gives 1 and 1.0.
struct SpoonCase {
  const char* name;
  int releaseAfterFrames;  // -1: delivered (hidden before release)
  int countAfter;
  float batterAfter;
};

class SpoonTest : public InteractionTest, public ::testing::WithParamInterface<SpoonCase> {};

TEST_P(SpoonTest, ScoopsMoveTheBatterOneLevelPerPress) {
  // The order of the children matters: the rim takes index 0 so that the batter is child 1, the
  // one that shrinks.
  json bowl = {{"name", "Bowl"}, {"children", {{{"name", "rim"}}, {{"name", "batter"}}}}};
  scene(json::array({bowl, piece("spoon", {0, 0}, {{"spoon", true}, {"totalTriggers", 1}})}));
  engine->find("Main Camera")->add<SpoonManager>()->Bowl = obj("Bowl");
  tick();
  tc::SceneObject* s = obj("spoon");
  auto* drag = s->get<tc::Drag>();
  press({0, 0});
  const SpoonCase& c = GetParam();
  // A negative number of frames means delivery: after 0.4 s the spoon is hidden while the pointer
  // is still down, as a receiver would do, and the pointer goes up afterwards. Otherwise the spoon
  // is released undelivered after the frames given.
  if (c.releaseAfterFrames < 0) {
    seconds(0.4);
    s->setActive(false);  // delivered into the tin
    engine->input().pointerUp(engine->input().position());
    tick();
  } else {
    tick(c.releaseAfterFrames);
    release();
  }
  seconds(0.5);
  EXPECT_EQ(drag->totalTriggers, c.countAfter);
  EXPECT_NEAR(obj("batter")->localScale().x, c.batterAfter, 1e-4);
}

// The release at 30 frames (0.5 s) comes after the shrink and undoes the scoop. The one at 6
// frames (0.1 s) comes inside the 0.3 s and the scoop stands, with the same numbers as a delivery.
INSTANTIATE_TEST_SUITE_P(Spoon, SpoonTest,
                         ::testing::Values(SpoonCase{"released_after_the_shrink", 30, 1, 1.0f},
                                           SpoonCase{"released_within_0_3s", 6, 2, 0.9f},
                                           SpoonCase{"delivered", -1, 2, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionTest, ThreeDeliveredScoopsLeaveTheBatterAtPointSeven) {
  json bowl = {{"name", "Bowl"}, {"children", {{{"name", "rim"}}, {{"name", "batter"}}}}};
  scene(json::array({bowl, piece("spoon", {0, 0}, {{"spoon", true}, {"totalTriggers", 1}})}));
  engine->find("Main Camera")->add<SpoonManager>()->Bowl = obj("Bowl");
  tick();
  tc::SceneObject* s = obj("spoon");
  // Each round is one delivered scoop, and the spoon has to be shown again before the next press
  // can find it. Three rounds take the count from 1 to 4 and the batter from 1 to 1 - 3 * 0.1 =
  // 0.7.
  for (int i = 0; i < 3; ++i) {
    press({0, 0});
    seconds(0.4);
    s->setActive(false);
    engine->input().pointerUp(engine->input().position());
    tick();
    s->setActive(true);
  }
  EXPECT_EQ(s->get<tc::Drag>()->totalTriggers, 4);
  EXPECT_NEAR(obj("batter")->localScale().x, 0.7f, 1e-4);
}

// The kit demo's receiver: a drop fires on the first overlapping physics step,
// before the release, once per arming.
TEST_F(InteractionTest, AReceiverFiresOnTheFirstOverlapAndOncePerArming) {
  engine->loadSceneNow("kit_demo");
  seconds(0.7);
  tc::SceneObject* cake = obj("cake");
  tc::SceneObject* plate = obj("plate");
  // The demo scene sets its own layout, so both ends of the drag are taken from the objects' world
  // positions and not from canvas units.
  tc::Vec2 from = engine->mainCamera()->worldToScreenPoint(cake->position()).xy();
  tc::Vec2 to = engine->mainCamera()->worldToScreenPoint(plate->position()).xy();
  engine->input().pointerDown(from);
  tick();
  int frames = 0;
  // The pointer reaches the plate after 30 frames and then rests there. The loop ends as soon as
  // the cake is taken; the limit of 120 frames makes a receiver that does not fire a failed check
  // and not an endless loop.
  while (cake->activeSelf() && frames < 120) {
    engine->input().pointerMove(from + (to - from) * std::min(1.0f, frames / 30.0f));
    tick();
    ++frames;
  }
  EXPECT_FALSE(cake->activeSelf());
  EXPECT_TRUE(engine->input().pressed());  // not yet released
  EXPECT_FALSE(plate->get<tc::BoxTrigger>()->enabled());
  // Shown again while the receiver is not re-armed: nothing fires.
  cake->setActive(true);
  // Puts the cake straight onto the plate without a press. The plate's trigger went off with the
  // first drop, so 12 more ticks of overlap must leave the cake shown.
  cake->setPosition(plate->position());
  seconds(0.2);
  EXPECT_TRUE(cake->activeSelf());
}

TEST_F(InteractionTest, HoldToFillPausesResumesAndShowsOnePicturePerLoop) {
  json framing = json::array();
  for (int k = 0; k < 10; ++k) framing.push_back({{"name", "f" + std::to_string(k)}, {"active", k == 0}});
  scene(json::array({{{"name", "bar"}, {"Image", {{"fill", 0}}}}, {{"name", "frames"}, {"children", framing}}}));
  tc::Tween fill;
  bool val = false;
  int32_t counter = 0;
  std::vector<tc::Ref<tc::SceneObject>> pics;
  for (int k = 0; k < 10; ++k) pics.push_back(obj("f" + std::to_string(k)));
  auto* bar = obj("bar")->get<tc::Image>();
  int done = 0;
  // The bar works on these locals: the tween, the flag, the counter and the pictures all belong to
  // the test. They have to stay alive while the fill runs, and the same set is passed again to
  // resume it.
  tc::kit::FillBar b{fill, val, counter, bar, pics};
  tc::kit::beginFill(*obj("bar"), b, tc::kit::kCakeGrinder, {.afterStep = {}, .done = [&] { ++done; }});
  // The counts fit loops of one second. After 2.5 s two loops are complete; the pause of 3 s adds
  // nothing; 0.6 s more makes 3.1 s and the third loop; 6 s more makes 9.1 s, past the ninth and
  // last.
  seconds(2.5);
  tc::kit::endFill(fill);
  EXPECT_EQ(counter, 2);
  float held = bar->fillAmount();
  seconds(3);
  EXPECT_FLOAT_EQ(bar->fillAmount(), held);
  // No callbacks are given this time, yet done must still run once at the end: resuming goes on
  // with the fill that was started first, including its callbacks.
  tc::kit::beginFill(*obj("bar"), b, tc::kit::kCakeGrinder);  // resumes
  seconds(0.6);
  EXPECT_EQ(counter, 3);
  EXPECT_TRUE(obj("f3")->activeSelf());
  EXPECT_FALSE(obj("f4")->activeSelf());
  seconds(6);
  EXPECT_EQ(counter, 9);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(bar->fillAmount(), 1.0f, 1e-6);
  tc::kit::beginFill(*obj("bar"), b, tc::kit::kCakeGrinder);  // finished: nothing happens
  seconds(2);
  EXPECT_EQ(counter, 9);
}

class FillEndTest : public InteractionTest, public ::testing::WithParamInterface<tc::kit::FillSpec> {};

// Names each case by its position, so the list must keep the order of the specs in the
// instantiation below. A spec added there needs a name added here, because the index is not
// checked.
std::string barName(const ::testing::TestParamInfo<tc::kit::FillSpec>& i) {
  static const char* names[] = {"CakeGrinder", "IceCreamMixer", "PizzaDough",   "PizzaRoller",
                                "PizzaCheese", "PizzaCapsicum", "PizzaTomato"};
  return names[i.index];
}

// A bar shows the step's true progress: half full halfway through the turning,
// and full just when the step ends, not a loop earlier (a step past 1) nor
// never (steps short of 1).
TEST_P(FillEndTest, EveryBarShowsItsTrueProgressAndIsFullJustWhenItsStepEnds) {
  const tc::kit::FillSpec spec = GetParam();
  json framing = json::array();
  for (int k = 0; k < 12; ++k) framing.push_back({{"name", "f" + std::to_string(k)}, {"active", false}});
  scene(json::array({{{"name", "bar"}, {"Image", {{"fill", 0}}}}, {{"name", "frames"}, {"children", framing}}}));
  tc::Tween fill;
  bool val = false;
  int32_t counter = 0;
  std::vector<tc::Ref<tc::SceneObject>> pics;
  for (int k = 0; k < 12; ++k) pics.push_back(obj("f" + std::to_string(k)));
  int done = 0;
  tc::Image* bar = obj("bar")->get<tc::Image>();
  tc::kit::beginFill(*obj("bar"), {fill, val, counter, bar, pics}, spec, {.done = [&] { ++done; }});
  // The whole turning in frames. For a time of 0.5 and 4 loops it is 120, and middle is 60 + 7 =
  // 67. The bar then shows about 67 / 120 = 0.558, within 0.01 of the 0.5 + 0.25 / 4 = 0.5625
  // expected.
  const int frames = static_cast<int>(spec.time * spec.loops * 60 + 0.5);
  // A quarter of a loop past the middle of the turning, then three frames before the end.
  const int middle = frames / 2 + static_cast<int>(spec.time * 15);
  tick(middle);
  // The extra quarter of a loop tells a smooth bar from one that moves just at the loop ends. With
  // 4 loops a stepping bar would still show 0.5 here, 0.0625 away and far outside the tolerance.
  EXPECT_NEAR(bar->fillAmount(), 0.5f + 0.25f / spec.loops, 0.01f);
  tick(frames - 3 - middle);
  EXPECT_EQ(done, 0);
  EXPECT_LT(bar->fillAmount(), 0.999f);
  seconds(0.5);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(bar->fillAmount(), 1.0f, 1e-6);
  EXPECT_EQ(counter, spec.loops);
}

INSTANTIATE_TEST_SUITE_P(Bars, FillEndTest,
                         ::testing::Values(tc::kit::kCakeGrinder, tc::kit::kIceCreamMixer, tc::kit::kPizzaDough,
                                           tc::kit::kPizzaRoller, tc::kit::kPizzaCheese, tc::kit::kPizzaCapsicum,
                                           tc::kit::kPizzaTomato),
                         barName);

TEST_F(InteractionTest, AClampedMirroredToolStaysOnItsEdgeAndFlipsWithZeroDepthScale) {
  // The tool may move within -400 to 400 across and -100 to 100 up and down. Each axis is limited
  // on its own: a pointer at (700, 50) leaves the tool at (400, 50), and one at (-300, 300) leaves
  // it at (-300, 100).
  json tool = {{"name", "grinder"},
               {"pos", {0, 0}},
               {"size", {150, 150}},
               {"Image", json::object()},
               {"CanvasGroup", json::object()},
               {"newDrag",
                {{"ClampType", "Clamp"},
                 {"X1", -400},
                 {"X2", 400},
                 {"Y1", -100},
                 {"Y2", 100},
                 {"Type", "LocalPosition"},
                 {"Rotate", "Yes"},
                 {"RotateX", 0},
                 {"RotateObj", "Canvas/grinder/picture"}}},
               {"children", {{{"name", "picture"}}}}};
  scene(json::array({tool}));
  tc::SceneObject* g = obj("grinder");
  press({0, 0});
  moveTo({700, 50});
  EXPECT_NEAR(g->localPosition().x, 400, 0.5);  // on the edge
  EXPECT_NEAR(g->localPosition().y, 50, 1);     // still following on y
  moveTo({-300, 300});
  EXPECT_NEAR(g->localPosition().y, 100, 0.5);
  // Mirroring turns the sign of the x scale on the tool and on the picture named by RotateObj, and
  // writes 0 as the z scale. At x 200 both signs are positive again while z stays 0.
  EXPECT_LT(g->localScale().x, 0);
  EXPECT_LT(obj("picture")->localScale().x, 0);
  EXPECT_EQ(g->localScale().z, 0);
  moveTo({200, 0});
  EXPECT_GT(g->localScale().x, 0);
  EXPECT_GT(obj("picture")->localScale().x, 0);
  EXPECT_EQ(obj("picture")->localScale().z, 0);
  release();
  EXPECT_TRUE(g->get<tc::CanvasGroup>()->blocksRaycasts);
}

// Where a tool dragged to x 500 must be on its way back to 0, at half a second and at about one
// second after the release.
struct ReturnCase {
  const char* movement;
  float afterHalfSecond;  // x after 0.5 s
  float afterSecond;
};
class ReturnTest : public InteractionTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, ToolsGoBackToTheirStart) {
  json tool = {
      {"name", "roller"},
      {"pos", {0, 0}},
      {"size", {150, 150}},
      {"Image", json::object()},
      {"newDrag", {{"Position", "StartPosition"}, {"Type", "LocalPosition"}, {"MovetoStart", GetParam().movement}}}};
  scene(json::array({tool}));
  press({0, 0});
  moveTo({500, 0});
  release();
  seconds(0.5);
  // The wide tolerance of 30 allows for the frames around the half second, since release has
  // already ticked once. The second check, a little after one second, asks for the start itself to
  // within half a unit.
  EXPECT_NEAR(obj("roller")->localPosition().x, GetParam().afterHalfSecond, 30);
  seconds(0.55);
  EXPECT_NEAR(obj("roller")->localPosition().x, GetParam().afterSecond, 0.5);
}

// Fast is home by the first check. Smooth has 125 of its 500 left at half time, which matches a
// curve that slows down by the square: 500 * 0.5 * 0.5 = 125.
INSTANTIATE_TEST_SUITE_P(Movement, ReturnTest,
                         ::testing::Values(ReturnCase{"Fast", 0, 0}, ReturnCase{"Smooth", 125, 0}));

struct PuzzleCase {
  float releaseOffset;  // world units right of the shadow
  bool snapped;
};

class PuzzleTest : public InteractionTest, public ::testing::WithParamInterface<PuzzleCase> {};

// The piece snaps within kSnapReach (0.9 world units, a square 194 canvas
// units across round the outline, as large as a drop area a small finger finds).
TEST_P(PuzzleTest, APieceSnapsWithinItsReachOfItsShadowAndFliesHomeOtherwise) {
  tillScene(true);
  tc::SceneObject* c = obj("coin");
  press({-300, 0});
  seconds(0.25);
  EXPECT_NEAR(c->localEuler().z, -90, 0.5);
  EXPECT_FLOAT_EQ(obj("outline")->get<tc::Image>()->color.a, 1);
  // Come in from above so the path does not cross the outline on the way.
  moveTo({300 + GetParam().releaseOffset * 108, 200});
  // At 0.85 world units the coin comes down at x 391.8, which is 91.8 from the outline and within
  // the 97.2 that 0.9 units make. At 1.0 it is 108 away and stays out. The way in from above
  // passes the outline more than 140 units higher, so just this last move decides.
  moveTo({300 + GetParam().releaseOffset * 108, 0});
  // Read before the release, because a snap hides the coin while the pointer is still moving.
  // Checking after the release would not show which of the two caused it.
  bool snapped = !c->activeSelf();
  EXPECT_EQ(snapped, GetParam().snapped);
  release();
  // Leaves time for the flight home. When the coin did not snap it must end as it began: at -300,
  // upright, with its trigger on and its outline invisible, ready for another try.
  seconds(0.6);
  auto* till = engine->find("till")->get<Till>();
  if (GetParam().snapped) {
    EXPECT_EQ(till->done, 1);
    EXPECT_TRUE(obj("placed")->activeSelf());
  } else {
    EXPECT_EQ(till->done, 0);
    EXPECT_NEAR(c->localPosition().x, -300, 0.5);
    EXPECT_NEAR(c->localEuler().z, 0, 0.5);
    EXPECT_TRUE(c->get<tc::BoxTrigger>()->enabled());
    EXPECT_FLOAT_EQ(obj("outline")->get<tc::Image>()->color.a, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Distance, PuzzleTest, ::testing::Values(PuzzleCase{1.0f, false}, PuzzleCase{0.85f, true}));

// A tap (pressed and released without moving) leaves the piece where it is,
// ready to be pressed again at once, as a tap-to-carry's press that follows does.
TEST_F(InteractionTest, APuzzlePieceTappedStaysGrabbable) {
  tillScene(false);
  press({-300, 0});
  release();
  // Checked with no wait after the release: a coin that flew home first would still have its
  // trigger off here, and the press that follows would miss it.
  EXPECT_TRUE(obj("coin")->get<tc::BoxTrigger>()->enabled());
  EXPECT_FLOAT_EQ(obj("outline")->get<tc::Image>()->color.a, 0);
  press({-300, 0});
  moveTo({300, 0});
  EXPECT_FALSE(obj("coin")->activeSelf());
  EXPECT_EQ(engine->find("till")->get<Till>()->done, 1);
}

TEST_F(InteractionTest, AStarBurstCloneIsGoneAfterOneSecond) {
  scene(json::array({{{"name", "bowl"}, {"pos", {200, 100}}}}));
  tc::SceneObject* templ = nullptr;
  // A star burst is copied from a template, and the test gets hold of that template through a
  // receiver whose hand field names it. The holder is added before the objects are counted, so it
  // does not disturb the count.
  engine->addSceneData(
      "t", json{{"objects", json::array({{{"name", "holder"}, {"KitDemoReceiver", {{"hand", "@star_burst"}}}}})}});
  templ = engine->find("holder")->get<tc::KitDemoReceiver>()->hand.get();
  ASSERT_NE(templ, nullptr);
  size_t before = engine->objectCount();
  tc::kit::starBurst(templ, obj("bowl"));
  EXPECT_EQ(engine->objectCount(), before + 1);
  // The newest object is the last in the engine's list, so this is the clone as long as nothing
  // else is created after the burst.
  tc::SceneObject* clone = engine->allObjects().back();
  EXPECT_NEAR(clone->position().x, obj("bowl")->position().x, 1e-4);
  EXPECT_TRUE(clone->get<tc::ParticleEffect>()->isPlaying());
  // Closes in on the one second from both sides: the clone is still there at 0.95 s and gone at
  // 1.05 s, with the object count back at its old value.
  seconds(0.95);
  EXPECT_EQ(engine->objectCount(), before + 1);
  seconds(0.1);
  EXPECT_EQ(engine->objectCount(), before);
}

TEST_F(InteractionTest, TheCakesFakeLoadingPanelFillsInFiveSeconds) {
  engine->loadSceneNow("kit_demo");
  tick();
  tc::SceneObject* panel = obj("panel");
  // Showing the panel starts its loading. At 4.9 s the bar must still be short of full; at 5.05 s
  // it is full and the panel is hidden.
  panel->setActive(true);
  auto* bar = obj("panelFill")->get<tc::Image>();
  seconds(4.9);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_LT(bar->fillAmount(), 1);
  seconds(0.15);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  EXPECT_FALSE(panel->activeSelf());  // the demo manager's fake hides it
}

// ---- the kit's options ------------------------------------------------------------

class KitOptionsTest : public InteractionTest {
 protected:
  // A bowl receiver (trigger, animator with one clip, no body) and a piece
  // (trigger, body, animator off) resting beside it.
  RowTable* bowlAndPiece() {
    // The bowl reaches 150 units from its middle and the piece 50, so they overlap once the piece
    // is less than 200 away. At 700 it is clear of the bowl, which gives the test time to set the
    // receiver's rows before the first contact.
    json bowl = {{"name", "bowl"},
                 {"pos", {0, 0}},
                 {"size", {300, 300}},
                 {"BoxTrigger", json::object()},
                 {"Animator", {{"enabled", false}, {"clips", {"kit/plate_take"}}}},
                 {"RowTable", {{"clips", {"kit/plate_take"}}}}};
    json hand = {{"name", "hand"}, {"pos", {0, 300}}};
    scene(json::array({bowl, piece("sugar", {700, 0}), hand}));
    return obj("bowl")->get<RowTable>();
  }
  void dropSugar() {
    // Moves the piece onto the bowl without the pointer, which leaves dragging out of the test.
    // The wait is three ticks, enough for the overlap to be seen and also for a row that fails to
    // switch anything off to fire more than once.
    obj("sugar")->setLocalPosition({0, 0, 0});
    seconds(0.05);
  }
};

TEST_F(KitOptionsTest, ARowWithoutAClipLeavesTheAnimatorOffAndCallsItsStepAtOnce) {
  RowTable* bowl = bowlAndPiece();
  int called = 0;
  bowl->rows = [&](RowTable& r, tc::BoxTrigger& other) {
    r.row(other, {.dragged = "sugar", .receiver = "bowl", .hand = obj("hand"), .call = [&] { ++called; }});
  };
  dropSugar();
  // The overlap lasts for several ticks, and the count is still one because the row switched the
  // bowl's trigger off and hid the piece on the first of them.
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(obj("sugar")->activeSelf());
  EXPECT_FALSE(obj("hand")->activeSelf());
  EXPECT_FALSE(obj("bowl")->get<tc::BoxTrigger>()->enabled());
  EXPECT_FALSE(obj("bowl")->get<tc::Animator>()->enabled());
}

TEST_F(KitOptionsTest, ARowWithAClipPlaysItAndItsMethodWaitsItsDelay) {
  RowTable* bowl = bowlAndPiece();
  std::vector<std::string> order;
  bowl->rows = [&](RowTable& r, tc::BoxTrigger& other) {
    r.row(other,
          {.dragged = "sugar",
           .receiver = "bowl",
           .first = [&] { order.push_back(obj("sugar")->activeSelf() ? "first, piece shown" : "first, too late"); },
           .clip = 0,
           .method = &RowTable::step,
           .delay = 0.5f});
  };
  // The step named first runs before the piece is hidden, so it can still use the piece where it
  // was dropped. The recorded text tells which of the two came first.
  dropSugar();
  EXPECT_EQ(order, std::vector<std::string>{"first, piece shown"});
  tc::Animator* anim = obj("bowl")->get<tc::Animator>();
  EXPECT_TRUE(anim->enabled());
  ASSERT_NE(anim->current(), nullptr);
  EXPECT_EQ(anim->current()->name, "kit/plate_take");
  // With the 0.05 s of the drop this makes 0.45 s, short of the row's delay of 0.5 s. The next
  // 0.15 s brings it to 0.6 s, by which time the method must have run exactly once.
  seconds(0.4);
  EXPECT_EQ(bowl->methodCalls, 0);
  seconds(0.15);
  EXPECT_EQ(bowl->methodCalls, 1);
}

TEST_F(KitOptionsTest, AKeptPieceStaysInPlaceWithItsColliderOffAndAReceiverThatStaysArmedTakesAgain) {
  RowTable* bowl = bowlAndPiece();
  int taken = 0;
  bowl->rows = [&](RowTable& r, tc::BoxTrigger& other) {
    // With disarm off, the receiver's trigger stays on, so it is the piece's trigger going off
    // that keeps the row from firing on each tick of the overlap. Switching that trigger on again
    // is therefore enough for a second take.
    r.row(
        other,
        {.dragged = "sugar", .receiver = "bowl", .piece = RowTable::Dropped::KeepVisible, .disarm = false, .call = [&] {
           ++taken;
         }});
  };
  dropSugar();
  EXPECT_EQ(taken, 1);
  EXPECT_TRUE(obj("sugar")->activeSelf());
  EXPECT_EQ(obj("sugar")->localPosition().x, 0);
  EXPECT_FALSE(obj("sugar")->get<tc::BoxTrigger>()->enabled());
  EXPECT_TRUE(obj("bowl")->get<tc::BoxTrigger>()->enabled());
  obj("sugar")->get<tc::BoxTrigger>()->setEnabled(true);  // the next slice
  seconds(0.05);
  EXPECT_EQ(taken, 2);
}

// A tray dropped into a freezer while still held: the freezer's tween carries it
// in, and neither the pointer nor its release takes it back.
TEST_F(KitOptionsTest, AKeptPieceHeldAtTheDropIsLetGoThereAndATweenCarriesItOn) {
  RowTable* bowl = bowlAndPiece();
  bowl->rows = [&](RowTable& r, tc::BoxTrigger& other) {
    r.row(other, {.dragged = "sugar", .receiver = "bowl", .piece = RowTable::Dropped::KeepVisible, .call = [&] {
                    tc::tween::localMove(obj("sugar"), {0, -300, 0}, 0.5f);
                  }});
  };
  tc::SceneObject* sugar = obj("sugar");
  press({700, 0});
  EXPECT_TRUE(sugar->get<tc::Canvas>()->overrideSorting);  // held: drawn above everything
  // The pointer moves 65 units a step and the two triggers meet below x 200, so the bowl takes the
  // piece at about the eighth step, x 180. The rest of this move and the next one happen with the
  // pointer still down and must not move the piece.
  moveTo({50, 0});
  EXPECT_FALSE(sugar->get<tc::BoxTrigger>()->enabled());    // taken on the way
  EXPECT_FALSE(sugar->get<tc::Canvas>()->overrideSorting);  // released where it was taken
  moveTo({400, 300});
  release();
  seconds(0.6);
  EXPECT_NEAR(sugar->localPosition().x, 0, 0.5);
  EXPECT_NEAR(sugar->localPosition().y, -300, 0.5);
  EXPECT_TRUE(sugar->activeSelf());
}

TEST_F(KitOptionsTest, ACapOffLeavesItsBottleArmedAndPointedAt) {
  // The bottle starts with its trigger off and without following the canvas, so the checks at the
  // end show that capOff itself arms it and sets both.
  json bottle = piece("bottle", {0, 0}, {{"isCanvasObject", false}});
  bottle["BoxTrigger"] = {{"enabled", false}};
  bottle["children"] = {
      {{"name", "cap"}, {"pos", {0, 120}}, {"Button", json::object()}, {"Animator", {{"clips", {"kit/plate_take"}}}}}};
  scene(json::array({bottle, {{"name", "hand"}, {"active", false}}}));
  tc::SceneObject* cap = obj("cap");
  tc::kit::capOff(cap, obj("bottle"), obj("hand"));
  EXPECT_FALSE(cap->activeSelf());
  EXPECT_FALSE(cap->get<tc::Animator>()->enabled());
  EXPECT_FALSE(cap->get<tc::Button>()->enabled());
  EXPECT_TRUE(obj("hand")->activeSelf());
  EXPECT_TRUE(obj("bottle")->get<tc::BoxTrigger>()->enabled());
  EXPECT_TRUE(obj("bottle")->get<tc::Drag>()->isCanvasObject);
}

TEST_F(KitOptionsTest, ARestartedAnimatorPlaysItsFirstClipFromTheStartAndAMissingOneIsNamed) {
  scene(json::array(
      {{{"name", "machine"}, {"Animator", {{"enabled", false}, {"clips", {"kit/plate_take"}}}}}, {{"name", "shelf"}}}));
  tc::Animator* a = obj("machine")->get<tc::Animator>();
  tc::kit::restartAnimator(obj("machine"));
  EXPECT_TRUE(a->enabled());
  ASSERT_NE(a->current(), nullptr);
  EXPECT_EQ(a->current()->name, "kit/plate_take");
  seconds(0.3);
  EXPECT_GT(a->clipTime(), 0.2f);
  // Restarting has to act at once. With no tick in between, the clip time is back at exactly 0 and
  // the first frame's scale of 0.8 is already on the object.
  tc::kit::restartAnimator(obj("machine"));
  EXPECT_EQ(a->clipTime(), 0);
  EXPECT_FLOAT_EQ(obj("machine")->localScale().x, 0.8f);  // its first frame
  // Looks for three parts that the shelf lacks, through three different helpers. All of them must
  // give the same wording with the part's name and the object's full path, which is what lets a
  // reader find the wrong object in a scene.
  for (auto* what : {"Animator", "Button", "Image"}) {
    try {
      if (std::string(what) == "Animator")
        tc::kit::restartAnimator(obj("shelf"));
      else if (std::string(what) == "Button")
        tc::kit::button(obj("shelf"));
      else
        tc::kit::need<tc::Image>(obj("shelf"));
      ADD_FAILURE() << "no error for a shelf without " << what;
    } catch (const tc::MissingReference& e) {
      EXPECT_EQ(std::string(e.what()), std::string("no ") + what + " on Canvas/shelf");
    }
  }
  EXPECT_EQ(&tc::kit::need<tc::Animator>(obj("machine")), a);
  // A null object must give the same kind of error as a missing part. The cast gives the bare
  // nullptr the object type that need expects.
  EXPECT_THROW(tc::kit::need<tc::Image>(static_cast<tc::SceneObject*>(nullptr)), tc::MissingReference);
}

// A receiver's manager, found by type when the scene starts, even while hidden.
class Pantry : public tc::Behaviour {};
class PantryShelf : public tc::kit::ReceiverFor<Pantry> {
 public:
  // Makes the manager visible to the test by way of its scene object, so it can be compared with
  // the one looked up by name.
  tc::SceneObject* found() { return &manager().object(); }
};

TEST_F(KitOptionsTest, AReceiverFindsItsManagerHiddenOrNotAndNamesItWhenThereIsNone) {
  auto& r = tc::Registry::get();
  if (!r.has<Pantry>()) r.add<Pantry>("Pantry");
  if (!r.has<PantryShelf>()) r.add<PantryShelf>("PantryShelf");
  scene(json::array({{{"name", "shelf"}, {"PantryShelf", json::object()}}}),
        json::array({{{"name", "pantry"}, {"active", false}, {"Pantry", json::object()}}}));
  EXPECT_EQ(obj("shelf")->get<PantryShelf>()->found(), obj("pantry"));
  // The pantry has to be gone before the second scene starts, or the new shelf would find it. A
  // second shelf is used because the first has already looked up its manager.
  engine->destroyImmediate(obj("pantry"));
  scene(json::array({{{"name", "shelf2"}, {"PantryShelf", json::object()}}}));
  try {
    // Building the scene without a pantry raises nothing; the error comes when the manager is
    // asked for, and its text names the type that was looked for.
    obj("shelf2")->get<PantryShelf>()->found();
    ADD_FAILURE() << "no error for a shelf without its pantry";
  } catch (const tc::MissingReference& e) {
    EXPECT_NE(std::string(e.what()).find("found no Pantry"), std::string::npos) << e.what();
  }
}

TEST_F(KitOptionsTest, ACountedRowFiresItsContactsInTurnAndIgnoresThoseAfterItsLast) {
  RowTable* bowl = bowlAndPiece();
  bowl->clips.push_back(bowl->clips.front());  // clip 1 for the second contact
  bowl->rows = [&](RowTable& r, tc::BoxTrigger& other) {
    r.counted(other, {.dragged = "sugar", .receiver = "bowl", .clip = 0, .method = &RowTable::step},
              {&RowTable::step, &RowTable::step2});
  };
  // The first two contacts are taken, so the loop re-arms the bowl and shows the piece again
  // before each drop. The third finds no method left: the piece and the trigger stay on, the
  // overlap goes on, and each further step is counted, which is why the count is checked as at
  // least 3.
  for (int contact = 1; contact <= 3; ++contact) {
    obj("bowl")->get<tc::BoxTrigger>()->setEnabled(true);  // the manager re-arms
    obj("sugar")->setActive(true);
    dropSugar();
    seconds(0.05);
    if (contact <= 2) {
      EXPECT_EQ(bowl->count, contact);
    }
  }
  EXPECT_EQ(bowl->methodCalls, 2);
  // Past the last: counted, and nothing else.
  EXPECT_GE(bowl->count, 3);
  EXPECT_TRUE(obj("sugar")->activeSelf());
  EXPECT_TRUE(obj("bowl")->get<tc::BoxTrigger>()->enabled());
}

// An ingredient, the method and clip it must lead to, the wait in seconds between the two, and
// which of the two hands goes away and which one stays or appears.
struct BatterCase {
  const char* piece;
  const char* method;
  const char* clip;
  float delay;
  const char* hiddenHand;
  const char* shownHand;
};
class BatterTest : public InteractionTest, public ::testing::WithParamInterface<BatterCase> {};

TEST_P(BatterTest, AnIngredientPoursItsClipAndHandsOverAfterItsWait) {
  const BatterCase& c = GetParam();
  // The receiver and its animator get the same list in the same order, since a row picks a clip by
  // its place in the list. The list holds clips that the three cases do not play, so a wrong place
  // would show as a wrong name.
  json clips = {"cake/pour_sugar", "cake/pour_flour", "cake/pour_oil",
                "cake/crack_egg",  "cake/pour_salt",  "cake/pour_milk"};
  // The leading space is part of the bowl's name, and the lookups further down repeat it. Without
  // it they would not find the bowl.
  json bowl = {{"name", " Mainbowl"},
               {"size", {300, 300}},
               {"BoxTrigger", json::object()},
               {"Animator", {{"enabled", false}, {"clips", clips}}},
               {"BatterBowl", {{"clips", clips}}}};
  scene(json::array({bowl, piece(c.piece, {700, 0}), {{"name", "itemHand"}}, {{"name", "milkHand"}}}));
  obj(c.piece)->setLocalPosition({0, 0, 0});
  seconds(0.05);
  auto* receiver = obj(" Mainbowl")->get<BatterBowl>();
  tc::Animator* anim = obj(" Mainbowl")->get<tc::Animator>();
  ASSERT_NE(anim->current(), nullptr);
  EXPECT_EQ(anim->current()->name, c.clip);
  EXPECT_FALSE(obj(c.piece)->activeSelf());
  EXPECT_FALSE(obj(c.hiddenHand)->activeSelf());
  EXPECT_TRUE(obj(c.shownHand)->activeSelf());
  // The drop has already used 0.05 s, so this stops 0.1 s before the wait is over, and the next
  // 0.2 s ends 0.1 s after it. For sugar, with 2.8 s, the checks fall at 2.7 s and 2.9 s.
  seconds(c.delay - 0.15);
  EXPECT_TRUE(receiver->calls.empty());
  seconds(0.2);
  EXPECT_EQ(receiver->calls, std::vector<std::string>{c.method});
}

INSTANTIATE_TEST_SUITE_P(
    Bowl, BatterTest,
    ::testing::Values(BatterCase{"sugar_bottle_shadow", "sugar", "cake/pour_sugar", 2.8f, "itemHand", "milkHand"},
                      BatterCase{"salt_shadow", "salt", "cake/pour_salt", 3.5f, "itemHand", "milkHand"},
                      BatterCase{"Milk", "milk", "cake/pour_milk", 3.5f, "milkHand", "itemHand"}));

// The chopping table's rows: the whole piece onto the tray, a cut for each
// knife contact up to its last, the chopped pieces into their bowl; each hides
// its own hand and hands over after its wait.
TEST_F(InteractionTest, AChoppingRowTakesThePieceCutsItInTurnAndFillsItsBowl) {
  json clip = {"kit/plate_take", "kit/plate_take"};
  auto receiver = [&](const char* name, tc::Vec2 pos) {
    return json{{"name", name},
                {"pos", {pos.x, pos.y}},
                {"size", {200, 200}},
                {"BoxTrigger", json::object()},
                {"Animator", {{"enabled", false}, {"clips", clip}}},
                {"ChopTable", {{"clips", clip}}}};
  };
  // The three receivers stand 600 units apart and each piece waits 400 above its own, so no two of
  // them touch until drop moves a piece onto its receiver.
  scene(json::array({receiver("tray", {-600, 0}),
                     receiver("Onion", {0, 0}),
                     receiver("onion_bowl", {600, 0}),
                     piece("b_onion", {-600, 400}),
                     piece("Knife", {0, 400}),
                     piece("onionforBowl", {600, 400}),
                     {{"name", "trayHand"}},
                     {{"name", "knifeHand"}},
                     {{"name", "bowlsHand"}}}));
  auto drop = [&](const char* what, tc::Vec2 where) {
    obj(what)->setActive(true);
    obj(what)->setLocalPosition({where.x, where.y, 0});
    seconds(0.05);
  };
  using Calls = std::vector<std::string>;
  ChopTable& tray = obj("tray")->need<ChopTable>();
  ChopTable& onion = obj("Onion")->need<ChopTable>();
  ChopTable& bowl = obj("onion_bowl")->need<ChopTable>();

  drop("b_onion", {-600, 0});
  EXPECT_EQ(tray.calls, Calls{"onTray"});
  EXPECT_FALSE(obj("b_onion")->activeSelf());
  EXPECT_FALSE(obj("trayHand")->activeSelf());
  EXPECT_TRUE(obj("knifeHand")->activeSelf());

  drop("Knife", {0, 0});
  EXPECT_FALSE(obj("knifeHand")->activeSelf());
  // The first cut must still be waiting at 2.55 s after the drop began and must have run by 2.75
  // s. The loop below waits 2.7 s and the drop's own 0.05 s for the same reason.
  seconds(2.5);
  EXPECT_TRUE(onion.calls.empty());
  seconds(0.2);
  EXPECT_EQ(onion.calls, Calls{"cut1"});
  // The second contact runs cut2. On the third the table is armed again but has no cut left, so
  // the knife is not taken and is still shown afterwards, and the list stays at two.
  for (int contact = 2; contact <= 3; ++contact) {
    obj("Onion")->need<tc::BoxTrigger>().setEnabled(true);  // the manager re-arms for the next cut
    drop("Knife", {0, 0});
    seconds(2.7);
  }
  EXPECT_EQ(onion.calls, (Calls{"cut1", "cut2"}));  // the contact after the last does nothing
  EXPECT_TRUE(obj("Knife")->activeSelf());

  drop("onionforBowl", {600, 0});
  EXPECT_FALSE(obj("bowlsHand")->activeSelf());
  seconds(2.1);
  EXPECT_EQ(bowl.calls, Calls{"inBowl"});
  EXPECT_EQ(tray.calls, Calls{"onTray"});
}

TEST_F(KitOptionsTest, MakeDraggableTurnsAReceiverIntoAPieceUnderItsNewName) {
  RowTable* bowl = bowlAndPiece();
  // Switched off first, so that finding the trigger on later shows that makeDraggable turned it
  // on.
  obj("bowl")->get<tc::BoxTrigger>()->setEnabled(false);
  tc::DragPiece* piece = tc::kit::makeDraggable(obj("bowl"), {.rename = "bowlForTray", .solid = true});
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->isCanvasObject);
  tick();
  // From here the object is looked up by its new name. The earlier pointer to its RowTable must
  // not be used any more, since that component has been removed along with the animator.
  tc::SceneObject* o = engine->find("bowlForTray");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->get<RowTable>(), nullptr);
  EXPECT_EQ(o->get<tc::Animator>(), nullptr);
  ASSERT_NE(o->get<tc::Body2D>(), nullptr);
  EXPECT_TRUE(o->get<tc::Body2D>()->kinematic);
  EXPECT_TRUE(o->get<tc::BoxTrigger>()->enabled());
  EXPECT_FALSE(o->get<tc::BoxTrigger>()->isTrigger);
  (void)bowl;
  // It is carried like any piece, and goes home on release.
  press({0, 0});
  moveTo({200, 100});
  EXPECT_NEAR(o->localPosition().x, 200, 1);
  release();
  EXPECT_EQ(o->localPosition().x, 0);
}

TEST_F(KitOptionsTest, MakeDraggableCanWaitToBeArmedAndKeepItsReceiver) {
  bowlAndPiece();
  tc::DragPiece* piece =
      tc::kit::makeDraggable(obj("bowl"), {.colliderOn = false, .canvasFollow = false, .keepReceiver = true});
  // The piece exists now but is not armed: its trigger is off, so the press below finds nothing.
  // Calling arm switches on both the trigger and the canvas following, and the same drag then
  // works.
  tick();
  EXPECT_FALSE(piece->isCanvasObject);
  EXPECT_FALSE(obj("bowl")->get<tc::BoxTrigger>()->enabled());
  EXPECT_NE(obj("bowl")->get<RowTable>(), nullptr);
  press({0, 0});
  moveTo({200, 0});
  EXPECT_EQ(obj("bowl")->localPosition().x, 0);  // not armed: not grabbable
  release();
  tc::kit::arm(obj("bowl"));
  EXPECT_TRUE(piece->isCanvasObject);
  press({0, 0});
  moveTo({200, 0});
  EXPECT_NEAR(obj("bowl")->localPosition().x, 200, 1);
  release();
}

TEST_F(KitOptionsTest, ArmingCanSwitchThePiecesAnimatorOn) {
  json basket = piece("onion", {0, 0});
  basket["Animator"] = {{"enabled", false}, {"clips", {"kit/plate_take"}}};
  scene(json::array({basket}));
  tick();
  obj("onion")->get<tc::Animator>()->setEnabled(false);  // as the kitchen's start does
  // Arming leaves the animator as it was unless asked otherwise, because a running clip could go
  // on moving the piece. The second call asks for it.
  tc::kit::arm(obj("onion"));
  EXPECT_FALSE(obj("onion")->get<tc::Animator>()->enabled());
  tc::kit::arm(obj("onion"), {.animator = true});
  EXPECT_TRUE(obj("onion")->get<tc::Animator>()->enabled());
}

TEST_F(KitOptionsTest, AFillBarSkipsAMissingPictureAndItsCallbacksDieWithTheOwner) {
  json framing = json::array();
  for (int k = 0; k < 3; ++k) framing.push_back({{"name", "f" + std::to_string(k)}, {"active", false}});
  scene(json::array({{{"name", "bar"}, {"Image", {{"fill", 0}}}},
                     {{"name", "frames"}, {"children", framing}},
                     {{"name", "manager"}, {"Till", json::object()}}}));
  tc::Tween fill;
  bool val = false;
  int32_t counter = 0;
  // The third entry is null and the list is shorter than the four loops, so the fill meets both a
  // missing picture and an index past the end.
  std::vector<tc::Ref<tc::SceneObject>> pics = {obj("f0"), obj("f1"), nullptr};  // 2 missing, 3 and 4 past the end
  int steps = 0, done = 0;
  tc::kit::beginFill(*obj("manager")->get<Till>(), {fill, val, counter, obj("bar")->get<tc::Image>(), pics}, {0.5f, 4},
                     {.afterStep = [&] { ++steps; }, .done = [&] { ++done; }});
  // At half a second a loop, three loops are complete by 1.55 s and the fourth would end at 2 s.
  // The owner is destroyed before that, and a further second must change neither the counter nor
  // done.
  seconds(1.55);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(steps, 3);  // no picture for 2 and 3, and the steps went on
  EXPECT_TRUE(obj("f1")->activeSelf());
  engine->destroy(obj("manager"));
  seconds(1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(counter, 3);
}

TEST_F(KitOptionsTest, ASlideTakesItsOwnTimeAndEase) {
  scene(json::array({{{"name", "plate"}, {"pos", {0, 0}}}}));
  tc::SceneObject* plate = obj("plate");
  // Takes 0.7 s. The checks fall at 0.2 s, while the ease still pulls the plate to the right, at
  // 0.65 s, when it is most of the way, and at 0.75 s, when it must rest exactly on its target.
  tc::kit::slide(plate, -1800, {.time = 0.7f, .ease = tc::Ease::InBack});
  seconds(0.2);
  EXPECT_GT(plate->localPosition().x, 0);  // in-back first pulls the other way
  seconds(0.45);
  EXPECT_LT(plate->localPosition().x, -1000);
  EXPECT_GT(plate->localPosition().x, -1800);
  seconds(0.1);
  EXPECT_EQ(plate->localPosition().x, -1800);
}

TEST_F(KitOptionsTest, ACarryMovesAndScalesTogetherAndItsMoveCarriesTheChainOn) {
  scene(json::array({{{"name", "oven"}, {"pos", {400, 100}}, {"children", {{{"name", "tin"}, {"pos", {-300, 0}}}}}},
                     {{"name", "manager"}, {"Till", json::object()}}}));
  tc::SceneObject* tin = obj("tin");
  bool carried = false;
  tc::kit::steps(obj("manager")->get<Till>())
      .then([&] {
        // The chain waits for the tween returned here, so the step after it runs when the tin has
        // arrived. The position is relative to the oven, the tin's parent.
        return tc::kit::carry(tin, {-20, -18, 1}, 0.5f, 1);
      })
      .call([&] { carried = true; });
  seconds(0.5);
  EXPECT_GT(tin->localScale().x, 0.5f);
  EXPECT_LT(tin->localScale().x, 1.0f);
  EXPECT_GT(tin->localPosition().x, -300);
  EXPECT_LT(tin->localPosition().x, -20);
  EXPECT_FALSE(carried);
  seconds(0.55);
  EXPECT_TRUE(carried);
  EXPECT_EQ(tin->localPosition(), (tc::Vec3{-20, -18, 1}));
  EXPECT_FLOAT_EQ(tin->localScale().y, 0.5f);
  EXPECT_THROW(tc::kit::carry(nullptr, {}, 1, 1), tc::MissingReference);
  // Linear: half way in half the time, the scale as the move.
  tc::kit::carry(tin, {-220, -18, 1}, 1.5f, 1, tc::Ease::Linear);
  seconds(0.5);
  EXPECT_NEAR(tin->localPosition().x, -120, 0.5);
  EXPECT_NEAR(tin->localScale().x, 1.0f, 1e-3);
}

// A wipe whose middle work waits for a tween before the curtain opens.
TEST_F(KitOptionsTest, ACurtainWipesMiddleMayWaitAndTheStepsGoOnOnceItIsOpen) {
  scene(json::array({{{"name", "curtain"}, {"active", false}, {"Image", {{"fill", 0}}}},
                     {{"name", "cup"}, {"pos", {0, 0}}},
                     {{"name", "manager"}, {"Till", json::object()}}}));
  Till* owner = obj("manager")->get<Till>();
  tc::Ref<tc::SceneObject> curtain(obj("curtain"));
  auto* img = obj("curtain")->get<tc::Image>();
  std::vector<std::string> seen;
  tc::kit::steps(owner)
      .curtainIn(curtain, 0.5f)
      .then([&] { return tc::tween::localMoveY(obj("cup"), -822, 0.5f); })
      .call([&] { seen.push_back("swapped"); })
      .curtainOut(curtain)
      .call([&] { seen.push_back("open"); });
  // Checked without a tick: the first step of the chain starts as it is added, so the curtain is
  // already shown here.
  EXPECT_TRUE(obj("curtain")->activeSelf());
  // At 1.5 s the curtain is closed and the cup is still on its way. By 2.05 s the cup's 0.5 s move
  // is over and the swap has run, and by 3.1 s the curtain is open. Had the chain not waited for
  // the cup, the swap would be seen too early.
  seconds(1.5);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  EXPECT_TRUE(seen.empty());
  seconds(0.55);
  EXPECT_EQ(seen, std::vector<std::string>{"swapped"});
  seconds(1.05);
  EXPECT_EQ(seen.back(), "open");
  EXPECT_FLOAT_EQ(img->fillAmount(), 0);
  EXPECT_TRUE(obj("curtain")->activeSelf());  // stays, with fill 0
}

TEST_F(KitOptionsTest, AChoiceRingMovesToTheButtonPressedLast) {
  json buttons = json::array();
  for (int k = 0; k < 3; ++k)
    buttons.push_back({{"name", "b" + std::to_string(k)}, {"children", {{{"name", "ring"}, {"active", false}}}}});
  scene(buttons);
  std::vector<tc::Ref<tc::SceneObject>> b = {obj("b0"), obj("b1"), obj("b2")};
  // Writes the rings as one character for each button, "o" when shown, so a single comparison also
  // catches a second ring left on.
  auto rings = [&] {
    std::string s;
    for (auto& x : b) s += x->child("ring")->activeSelf() ? "o" : "-";
    return s;
  };
  tc::kit::markChoice(b, 2);
  EXPECT_EQ(rings(), "--o");
  tc::kit::markChoice(b, 0);
  EXPECT_EQ(rings(), "o--");
  tc::kit::markChoice(b, 0);
  EXPECT_EQ(rings(), "o--");
  // The index is one past the last button. The rings are compared again afterwards because a
  // refused choice must not have cleared the old one first.
  EXPECT_THROW(tc::kit::markChoice(b, 3), std::out_of_range);
  EXPECT_EQ(rings(), "o--");
}

// A grid's hand: shown when its choices open, gone at the first choice; a grid
// without a hand, or no grid, is left alone.
TEST_F(KitOptionsTest, AGridsHandShowsWhenItsChoicesOpenAndGoesAtTheFirstChoice) {
  scene(json::array(
      {{{"name", "machines"}, {"children", {{{"name", "machine0"}}, {{"name", "hand"}, {"active", false}}}}},
       {{"name", "plain"}, {"children", {{{"name", "b0"}}}}}}));
  tc::SceneObject* hand = obj("machines")->findChild("hand");
  tc::kit::choiceOffered(obj("machines"));
  EXPECT_TRUE(hand->activeSelf());
  tc::kit::choiceMade(obj("machines"));
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_TRUE(obj("machines")->findChild("machine0")->activeSelf());
  tc::kit::choiceOffered(obj("plain"));
  tc::kit::choiceMade(nullptr);
  EXPECT_TRUE(obj("b0")->activeSelf());
}

// A pop (scale 0 to 1) replayed after it ended starts from 0 again; one replayed
// on the frame its object is first shown pops once, as if it had not been replayed.
TEST_F(KitOptionsTest, ReplayingAPresetTweenStartsItFromItsStartOnce) {
  json pop = {{"kind", "scale"}, {"to", {1, 1}}, {"duration", 0.5}, {"ease", "Linear"}};
  scene(json::array({{{"name", "cheese"}, {"scale", 0}, {"TweenAnimation", pop}},
                     {{"name", "patty"}, {"active", false}, {"scale", 0}, {"TweenAnimation", pop}}}));
  seconds(0.6);
  tc::SceneObject* cheese = obj("cheese");
  EXPECT_FLOAT_EQ(cheese->localScale().x, 1);
  // The pop is linear and lasts 0.5 s, so 0.25 s after the replay the scale must be back at about
  // 0.5. A replay that went on from the end would still show 1.
  tc::kit::replay(cheese);
  seconds(0.25);
  EXPECT_NEAR(cheese->localScale().x, 0.5f, 0.05f);
  seconds(0.3);
  EXPECT_FLOAT_EQ(cheese->localScale().x, 1);

  tc::SceneObject* patty = obj("patty");
  // Taken while the patty is hidden. Showing it starts its own tween and the replay follows on the
  // same frame; one more active tween, and not two, shows that they did not both run.
  int tweens = engine->tweens().activeCount();
  patty->setActive(true);
  tc::kit::replay(patty);
  seconds(0.25);
  EXPECT_NEAR(patty->localScale().x, 0.5f, 0.05f);
  EXPECT_EQ(engine->tweens().activeCount(), tweens + 1);
}

TEST_F(KitOptionsTest, TheWrongClipPlaysOnTheEffectSource) {
  scene(json::array());
  // The cast is unchecked and relies on the fixture's engine using the null audio, which records
  // what it was asked to play.
  auto& audio = static_cast<tc::NullAudio&>(engine->audio());
  tc::kit::wrong();
  ASSERT_FALSE(audio.played().empty());
  EXPECT_EQ(audio.played().back().clip, "sfx/wrong");
  EXPECT_EQ(audio.played().back().source, tc::SoundManager::instance->effectSource->id());
  tc::kit::stopEffects();
  EXPECT_EQ(tc::SoundManager::instance->effectSource->clip, nullptr);
}

// ---- pieces that slide, park and come back; picked pieces; hands -----------------------------

// A piece's home is where its slide ends, whenever it is first pressed; held on
// the way, it stays under the finger and the slide goes on without it.
TEST_F(InteractionTest, APieceThatSlidesInGoesHomeWhereItsSlideEndsAndStaysUnderTheFingerMeanwhile) {
  scene(json::array({piece("flour", {-900, 0})}));
  tc::SceneObject* p = obj("flour");
  tc::kit::slide(p, -300);
  seconds(0.1);
  float x = p->localPosition().x;
  // Makes sure that the slide is really under way, neither at its start nor near its end;
  // otherwise the test would press a resting piece and prove nothing about a moving one.
  ASSERT_GT(x, -900);
  ASSERT_LT(x, -400);
  press({x, 0});
  moveTo({-700, 250}, 12);
  seconds(0.5);  // the slide's time is over
  EXPECT_NEAR(p->localPosition().x, -700, 2);
  EXPECT_NEAR(p->localPosition().y, 250, 2);
  release();
  EXPECT_EQ(p->localPosition(), tc::Vec3(-300, 0, 0));
}

// Hidden under the finger (a receiver took it) and shown again while the
// finger is still down, a piece waits for a new press: one stroke, one drop.
TEST_F(InteractionTest, APieceShownAgainUnderAHeldPressWaitsForANewPress) {
  scene(json::array({piece("knife", {-400, 0})}));
  tc::SceneObject* p = obj("knife");
  press({-400, 0});
  moveTo({200, 0});
  p->setActive(false);
  seconds(0.5);
  p->setActive(true);
  moveTo({300, 100});
  EXPECT_EQ(p->localPosition(), tc::Vec3(-400, 0, 0));
  release();
  EXPECT_EQ(p->localPosition(), tc::Vec3(-400, 0, 0));
  press({-400, 0});
  moveTo({100, 0});
  EXPECT_NEAR(p->localPosition().x, 100, 1);
  release();
}

// Past the 16:9 stage (a wider window shows it), a piece is parked: a press
// there takes nothing. In, it is a piece again.
TEST_F(InteractionTest, AParkedPieceTakesNoPress) {
  // At a height of 1080 the 16:9 stage is 1920 wide and ends at 960 on either side. The piece at
  // -1300 is past that but still within this wide screen, so the press does land on it and is
  // refused because it is parked. At -800 it is back on the stage.
  tc::screen() = tc::Screen{3840, 1080};
  scene(json::array({piece("knife", {-1300, 0})}));
  tc::SceneObject* p = obj("knife");
  ASSERT_TRUE(p->get<tc::DragPiece>()->parked());
  press({-1300, 0});
  moveTo({-500, 0});
  EXPECT_EQ(p->localPosition(), tc::Vec3(-1300, 0, 0));
  release();
  p->setLocalPosition({-800, 0, 0});
  EXPECT_FALSE(p->get<tc::DragPiece>()->parked());
  press({-800, 0});
  moveTo({-500, 0});
  EXPECT_NEAR(p->localPosition().x, -500, 1);
  release();
}

// One-finger play: a piece picked by a tap shows it is held (larger, drawn
// above the rest, its held indicator on) until the next tap carries it.
TEST_F(InteractionTest, APiecePickedByATapIsShownLiftedUntilItIsCarried) {
  json p = piece("egg", {-300, 0}, {{"MouseDownIndicator", "Canvas/egg/down"}, {"downSortingOrder", 5}});
  p["children"] = json::array({{{"name", "down"}, {"active", false}}});
  scene(json::array({p}));
  // Switches on carrying by taps for this engine. The press and release without a move that follow
  // are a tap, which picks the piece; the second tap says where to take it.
  engine->input().tapToCarry = [] { return true; };
  tc::SceneObject* egg = obj("egg");
  press({-300, 0});
  release();
  tick();
  ASSERT_EQ(engine->input().picked(), egg);
  EXPECT_GT(egg->localScale().x, 1.05f);
  EXPECT_TRUE(egg->get<tc::Canvas>()->overrideSorting);
  EXPECT_TRUE(obj("down")->activeSelf());
  press({300, 0});
  release();
  seconds(1);
  EXPECT_FALSE(engine->input().carrying());
  EXPECT_FLOAT_EQ(egg->localScale().x, 1);
  EXPECT_FALSE(egg->get<tc::Canvas>()->overrideSorting);
  EXPECT_FALSE(obj("down")->activeSelf());
  EXPECT_EQ(egg->localPosition(), tc::Vec3(-300, 0, 0));  // carried to where nothing takes it, and home
}

// Picked while it pops up (its scale tweened from 0), the piece still ends at
// its own size once carried.
TEST_F(InteractionTest, APiecePickedWhileItPopsUpEndsAtItsOwnSize) {
  json p = piece("patty", {-300, 0});
  p["scale"] = 0.2;
  p["TweenAnimation"] = {{"kind", "scale"}, {"to", {1, 1}}, {"duration", 0.5}, {"ease", "Linear"}};
  scene(json::array({p}));
  engine->input().tapToCarry = [] { return true; };
  tc::SceneObject* patty = obj("patty");
  seconds(0.1);
  press({-300, 0});
  release();
  ASSERT_EQ(engine->input().picked(), patty);
  // The pop ends at scale 1 while the piece is held, so 1.12 is the lift on top of the piece's own
  // size. Once carried, the lift must come off and leave 1, not the smaller size that the piece
  // had when it was picked.
  seconds(0.6);  // the pop is over
  EXPECT_NEAR(patty->localScale().x, 1.12f, 0.01f);
  press({300, 0});
  release();
  seconds(1);
  EXPECT_FLOAT_EQ(patty->localScale().x, 1);
}

// A hand a chain shows at the end of a slide stays hidden once its action has
// been taken; a chain made after that shows it again for the next action.
TEST_F(InteractionTest, AHandAChainWouldShowStaysHiddenOnceItsActionIsTaken) {
  scene(json::array({piece("flour", {-900, 0}), {{"name", "hand"}, {"active", false}}}));
  tc::SceneObject* owner = obj("Main Camera");
  tc::SceneObject* hand = obj("hand");
  tc::kit::steps(owner).slide(obj("flour"), -300).show(hand);
  seconds(0.2);
  // The hand is still hidden at this point, so hiding it again would change nothing by itself.
  // What counts is that the show still waiting in the earlier chain no longer takes effect.
  tc::kit::handDone(hand);  // the flour went in on its way
  seconds(0.5);
  EXPECT_FALSE(hand->activeSelf());
  tc::kit::steps(owner).slide(obj("flour"), -200).show(hand);
  seconds(0.6);
  EXPECT_TRUE(hand->activeSelf());
}

// A hand aimed at a piece and at where it goes bobs with its finger tip from
// the middle of the one to the middle of the other.
TEST_F(InteractionTest, AnAimedHandBobsFromItsPieceToWhereItGoes) {
  // The target of (100, 0) is a leftover that aimHand has to replace while the tween is already
  // running. The hand is also turned by 20 degrees, so its tip is not simply a fixed distance from
  // its position.
  json bob = {{"kind", "localMoveX"}, {"to", {100, 0}}, {"duration", 0.5}, {"loops", -1}, {"loopType", "Yoyo"}};
  json hand = {{"name", "hand"}, {"pos", {0, 300}}, {"size", {160, 180}}, {"rot", 20}, {"TweenAnimation", bob}};
  json bowl = {{"name", "bowl"}, {"pos", {400, -100}}, {"size", {300, 200}}, {"BoxTrigger", {{"offset", {0, 40}}}}};
  scene(json::array({piece("egg", {-500, -50}), bowl, hand}));
  seconds(0.2);  // bobbing already
  tc::SceneObject* h = obj("hand");
  tc::kit::aimHand(h, obj("egg"), obj("bowl"));
  // Takes the finger tip, given as a share of the picture's 160 by 180 size from its middle,
  // through the hand's matrix, which covers the rotation, and turns world units back into canvas
  // units.
  auto tip = [&] {
    tc::Vec2 w = h->worldMatrix().apply({tc::kit::kHandTipX * 160, tc::kit::kHandTipY * 180});
    return tc::Vec2{w.x * 108, w.y * 108};
  };
  EXPECT_NEAR(tip().x, -500, 1);
  EXPECT_NEAR(tip().y, -50, 1);
  // Thirty ticks are the 0.5 s of one way. The tip must then be at y -60 and not at the bowl's
  // -100, because the goal is the middle of its trigger, which is offset by 40.
  tick(30);  // one way of its bobbing
  EXPECT_NEAR(tip().x, 400, 1);
  EXPECT_NEAR(tip().y, -60, 1);
}

// ---- the hand watch ------------------------------------------------------------------------

struct WatchedHand {
  const char* name;
  json hand;          // the hand object under the canvas
  const char* fault;  // part of the fault found, "" when it points right
};

// GoogleTest finds this by its argument type and prints the case's name in messages instead of the
// contents of the struct.
void PrintTo(const WatchedHand& w, std::ostream* os) { *os << w.name; }

json bobbing(tc::Vec2 to) {
  return {{"kind", "localMove"}, {"to", {to.x, to.y}}, {"duration", 0.5}, {"loops", -1}, {"loopType", "Yoyo"}};
}
json pulsing() { return {{"kind", "scale"}, {"to", {1.15, 1.15}}, {"duration", 0.5}, {"loops", -1}, {"loopType", "Yoyo"}}; }
// The receiver the hands' pieces go to.
json bowlAt(tc::Vec2 at) {
  // Its table has no rows, so the bowl stands as a place for pieces without taking one, unless a
  // test sets them.
  return {{"name", "bowl"}, {"pos", {at.x, at.y}}, {"size", {300, 300}}, {"BoxTrigger", json::object()}, {"RowTable", json::object()}};
}
// A hand picture whose finger tip is at the point given (canvas units), bobbing to another tip point.
json handAt(tc::Vec2 tip, json bob) {
  // The position in the scene data is the picture's middle, so the tip's offset is taken off
  // first. The 160 by 180 used here must match the size given below.
  tc::Vec2 middle{tip.x - tc::kit::kHandTipX * 160, tip.y - tc::kit::kHandTipY * 180};
  // A move's target is converted in the same way, so the tip and not the middle ends on the point
  // asked for. The target of a pulse is a scale and is left alone.
  if (bob.value("kind", "") == "localMove") {
    tc::Vec2 to{bob["to"][0].get<float>() - tc::kit::kHandTipX * 160, bob["to"][1].get<float>() - tc::kit::kHandTipY * 180};
    bob["to"] = {to.x, to.y};
  }
  return {{"name", "hand"},
          {"active", false},
          {"pos", {middle.x, middle.y}},
          {"size", {160, 180}},
          {"Image", {{"sprite", "ui/hand"}, {"raycastTarget", false}}},
          {"TweenAnimation", bob}};
}

// Built before any test runs and so before there is an engine, which is why the helpers above make
// JSON and nothing else. A tip at (-200, 0) lies between the piece, which ends at -350, and the
// bowl, which begins at 150. The point (300, 300) lies above the bowl's top at 150.
const WatchedHand kWatchedHands[] = {
    {"FromThePieceToItsReceiver", handAt({-400, 0}, bobbing({300, 0})), ""},
    {"AtAButton", handAt({0, 300}, pulsing()), ""},
    {"BesideThePiece", handAt({-200, 0}, bobbing({300, 0})), "points at nothing a press there reaches: its tip at canvas (-200, 0)"},
    {"PastTheReceiver", handAt({-400, 0}, bobbing({300, 300})), "moves to where nothing takes a piece: its tip at canvas (300, 300)"},
    {"CutOffByTheBottomEdge", handAt({-400, -500}, pulsing()), "is not wholly on the screen"},
};

class HandWatchTest : public KitOptionsTest, public ::testing::WithParamInterface<WatchedHand> {};

TEST_P(HandWatchTest, AShownHandMustPointAtWhatToPressAndWhereItGoes) {
  json bowl = bowlAt({300, 0});
  json button = {{"name", "button"}, {"pos", {0, 300}}, {"size", {180, 180}}, {"Image", json::object()}, {"Button", json::object()}};
  // A piece under the hand of the bottom edge case, so that its tip points at something to press
  // and what is left to report is the picture running off the screen.
  json low = piece("low", {-400, -480});
  scene(json::array({piece("sugar", {-400, 0}), low, bowl, button, GetParam().hand}));
  tc::kit::HandWatch watch(*engine);
  EXPECT_EQ(watch.step(), "");
  obj("hand")->setActive(true);
  std::string faults;
  // One second covers the 0.5 s there and the 0.5 s back. What each step reports is added up, so a
  // remark made at one moment of the bobbing is not lost. One more step follows after the hand is
  // hidden.
  for (int i = 0; i < 60; ++i) {
    tick();
    faults += watch.step();
  }
  obj("hand")->setActive(false);
  faults += watch.step();
  if (std::string(GetParam().fault).empty())
    EXPECT_EQ(faults, "");
  else
    EXPECT_NE(faults.find(GetParam().fault), std::string::npos) << faults;
}

INSTANTIATE_TEST_SUITE_P(Hands, HandWatchTest, ::testing::ValuesIn(kWatchedHands),
                         [](const ::testing::TestParamInfo<WatchedHand>& i) { return std::string(i.param.name); });

// ---- what a step asks, and one-tap play --------------------------------------------

// The hand guide reads a shown hand as the child would: what its finger tip
// points at where its bobbing starts, and where the tip goes.
struct AskedHand {
  const char* name;
  json hand;
  const char* asks;  // what the guide asks ("" for nothing)
};
void PrintTo(const AskedHand& a, std::ostream* os) { *os << a.name; }

json pulsingTo(float size) {
  return {{"kind", "scale"}, {"to", {size, size}}, {"duration", 0.5}, {"loops", -1}, {"loopType", "Yoyo"}};
}

// The button's top edge is at 300 + 90 = 390, so the tip at 380 rests just 10 inside it. A pulse
// at the piece names no goal, and a drag without a goal is not something to ask for.
const AskedHand kAskedHands[] = {
    {"APieceToItsReceiver", handAt({-400, 0}, bobbing({300, 0})), "drag \"sugar\" to \"bowl\""},
    {"AButton", handAt({0, 300}, pulsing()), "tap \"button\""},
    {"AToolToRub", handAt({600, -300}, pulsing()), "rub \"tool\" until its bar is full"},
    {"BesideThePiece", handAt({-200, 0}, bobbing({300, 0})), ""},
    {"APieceAndNoPlaceToGo", handAt({-400, 0}, pulsing()), ""},
    // Read where it rests: at its largest the tip leaves the button.
    {"ABigPulseAtAButtonsEdge", handAt({0, 380}, pulsingTo(1.8f)), "tap \"button\""},
};

class HandGuideTest : public KitOptionsTest, public ::testing::WithParamInterface<AskedHand> {
 protected:
  // A piece, its receiver, a button and a tool to rub, and the hand.
  void build(json hand) {
    json bowl = bowlAt({300, 0});
    json button = {{"name", "button"}, {"pos", {0, 300}}, {"size", {180, 180}}, {"Image", json::object()}, {"Button", json::object()}};
    json tool = {{"name", "tool"}, {"pos", {600, -300}}, {"size", {200, 200}}, {"Image", json::object()}, {"newDrag", json::object()}};
    scene(json::array({piece("sugar", {-400, 0}), bowl, button, tool, hand}));
  }
};

TEST_P(HandGuideTest, AShownHandAsksForWhatItPointsAt) {
  build(GetParam().hand);
  tc::kit::HandGuide guide(*engine);
  EXPECT_FALSE(guide.handAsks());
  obj("hand")->setActive(true);
  // The tip is now between the piece and the bowl, over neither. The guide still has to name both,
  // so it must go by the ends of the movement and not by where the hand is.
  seconds(0.25);  // half-way through its bobbing
  std::optional<tc::HandAsk> ask = guide.handAsks();
  if (std::string(GetParam().asks).empty()) {
    EXPECT_FALSE(ask) << ask->text;
    return;
  }
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->text, GetParam().asks);
  EXPECT_EQ(ask->step, "the hand \"Canvas/hand\"");
}

INSTANTIATE_TEST_SUITE_P(Hands, HandGuideTest, ::testing::ValuesIn(kAskedHands),
                         [](const ::testing::TestParamInfo<AskedHand>& i) { return std::string(i.param.name); });

// A step that shows no hand waits for the press it declared: a next button.
// A hand shown comes first; the button gone, nothing is asked.
TEST_F(HandGuideTest, AStepWithoutAHandAsksForItsNextButton) {
  build(handAt({-400, 0}, bobbing({300, 0})));
  // Hidden first, so the ask that follows shows that showNext both brought the button up and
  // declared it as the press to wait for.
  obj("button")->setActive(false);
  tc::kit::HandGuide guide(*engine);
  tc::kit::showNext(obj("button"), nullptr, false);
  tick();
  std::optional<tc::HandAsk> ask = guide.handAsks();
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->text, "tap \"button\"");
  EXPECT_EQ(ask->step, "the press the step waits for, \"Canvas/button\"");
  obj("hand")->setActive(true);
  tick();
  EXPECT_EQ(guide.handAsks()->text, "drag \"sugar\" to \"bowl\"");
  obj("hand")->setActive(false);
  obj("button")->setActive(false);
  EXPECT_FALSE(guide.handAsks());
  // Lists what a press could take at this moment: the piece and the tool. The bowl takes drops and
  // no press, and the button is hidden.
  EXPECT_EQ(guide.pressablesOnScreen(), "\"sugar\", \"tool\"");
}

// One-tap play: a tap anywhere in a kitchen does what the hand shows, through
// the input path; a grid's choice tapped is taken, tapped again goes on; the
// home button keeps its press; off, nothing changes.
class OneTapTest : public KitOptionsTest {
 protected:
  void build(bool withPiece) {
    json bowl = bowlAt({300, 0});
    auto button = [](const char* name, tc::Vec2 at) {
      return json{{"name", name}, {"pos", {at.x, at.y}}, {"size", {170, 170}}, {"Image", json::object()}, {"Button", json::object()}};
    };
    json grid = {{"name", "grid"},
                 {"pos", {0, -350}},
                 {"children", {button("choice0", {-200, 0}), button("choice1", {200, 0}), handAt({-200, 0}, pulsing())}}};
    // One hand is shown in either layout: the grid's when there is no piece, the piece's own when
    // there is. With both on, it would not be clear which action a tap stands for.
    grid["children"][2]["active"] = withPiece ? false : true;
    json items = json::array({bowl, grid, button("next", {600, 300}), button("home", {-840, 340})});
    if (withPiece) {
      items.push_back(piece("sugar", {-400, 0}));
      json h = handAt({-400, 0}, bobbing({300, 0}));
      h["name"] = "sugarHand";
      h["active"] = true;
      items.push_back(h);
    }
    scene(items);
    obj("next")->setActive(false);
    bowl_ = obj("bowl")->get<RowTable>();
    // Hiding the hand with the drop is part of what is tested: afterwards nothing is asked, so a
    // second tap has nothing to do.
    bowl_->rows = [this](RowTable& r, tc::BoxTrigger& other) {
      r.row(other, {.dragged = "sugar", .receiver = "bowl", .hand = obj("sugarHand"), .call = [this] { ++dropped; }});
    };
    for (const char* b : {"choice0", "choice1", "next", "home"})
      obj(b)->get<tc::Button>()->addListener([this, b] { pressed.push_back(b); });
    // A second listener beside the one that records the name. It plays the part of the kitchen:
    // the choice hides the grid's hand and brings up the next button, which then becomes what a
    // tap leads to.
    obj("choice0")->get<tc::Button>()->addListener([this] {
      tc::kit::choiceMade(obj("grid"));
      tc::kit::showNext(obj("next"), nullptr, false);
    });
    // The guide is passed to the one-tap play, so it is kept in a member and outlasts the engine,
    // which TearDown destroys first.
    guide = std::make_unique<tc::kit::HandGuide>(*engine);
    tc::kit::installOneTap(*engine, *guide);
    engine->prefs().setInt(tc::kOneTapPref, 1);
  }
  // The second at the end gives a piece time to be carried to its goal before the test looks.
  void tap(tc::Vec2 canvas) {
    press(canvas);
    release();
    seconds(1);
  }
  std::unique_ptr<tc::kit::HandGuide> guide;
  RowTable* bowl_ = nullptr;
  int dropped = 0;
  std::vector<std::string> pressed;
};

TEST_F(OneTapTest, ATapAnywhereCarriesThePieceWhereItsHandGoes) {
  build(true);
  tap({700, -300});
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(obj("sugar")->activeSelf());
  // Nothing asked now: a tap does nothing at all.
  tap({700, -300});
  EXPECT_TRUE(pressed.empty());
}

TEST_F(OneTapTest, AChoiceTappedIsTakenAndTappedAgainGoesOn) {
  build(false);
  tap({600, -100});  // elsewhere: the hand's choice
  EXPECT_EQ(pressed, std::vector<std::string>({"choice0"}));
  // The grid sits at (0, -350), so this is choice1. The next button is already waiting, but a tap
  // right on a choice not yet taken goes to that choice; the same tap repeated goes to the next
  // button.
  tap({200, -350});  // another choice, tapped: taken
  tap({200, -350});  // the same again: on to the next button
  EXPECT_EQ(pressed, std::vector<std::string>({"choice0", "choice1", "next"}));
  tap({-840, 340});  // home keeps its press
  EXPECT_EQ(pressed.back(), "home");
}

TEST_F(OneTapTest, OffATapIsATap) {
  build(true);
  // Set after the installation, so the setting has to be followed as it changes and not be read
  // just once at the start. The tap on empty ground then carries nothing, and the one on choice0
  // presses it directly.
  engine->prefs().setInt(tc::kOneTapPref, 0);
  tap({700, -300});
  EXPECT_EQ(dropped, 0);
  tap({-200, -350});
  EXPECT_EQ(pressed, std::vector<std::string>({"choice0"}));
}

}  // namespace
