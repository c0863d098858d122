// Pointer hit-testing and dispatch: box triggers in the world and the UI event system.
#include "platform/input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;
using tctest::json;
using tctest::screenOf;
using Events = std::vector<std::string>;

// Notes the pointer callbacks as words in the order they come. A frame that starts a press adds
// both "down" and "hold", so tests compare the whole list and the number of ticks between press
// and release matters.
class Presser : public Behaviour {
 public:
  Events seen;
  void onPointerDown() override { seen.push_back("down"); }
  void onPointerDrag() override { seen.push_back("hold"); }
  void onPointerUp() override { seen.push_back("up"); }
};

// Counts the calls that scene data makes through named methods. Both methods raise clicks, so a
// button bound to the two of them adds 2 for one click.
class ClickProbe : public Behaviour {
 public:
  int clicks = 0;
  int lastArg = 0;
  void clicked() { ++clicks; }
  void clickedWith(int v) {
    ++clicks;
    lastArg = v;
  }
  // These strings are what scene JSON writes after "TClickProbe.", so renaming one here breaks the
  // bindings that use it.
  static void bind(ClassBuilder<ClickProbe>& c) {
    c.method("clicked", &ClickProbe::clicked).method("clickedWith", &ClickProbe::clickedWith);
  }
};

// Answers every UI pointer event and keeps what it was told.
class UiProbe : public Component {
 public:
  Events seen;
  // Filled by note() alone, so an index here counts drag events and does not line up with the same
  // index in seen, which also holds "down", "up" and "click".
  std::vector<Vec2> deltas;  // of begin-drag, drag and end-drag
  // The mask says which events this component answers. A subclass narrows it to drop an event
  // without touching the handlers, as DragProbe does with the click.
  unsigned uiEvents() const override {
    return kUiPointerDown | kUiPointerUp | kUiClick | kUiBeginDrag | kUiDrag | kUiEndDrag;
  }
  void onUiPointerDown(const UiPointerEvent&) override { seen.push_back("down"); }
  void onUiPointerUp(const UiPointerEvent&) override { seen.push_back("up"); }
  void onUiClick(const UiPointerEvent&) override { seen.push_back("click"); }
  void onUiBeginDrag(const UiPointerEvent& e) override { note("begin", e); }
  void onUiDrag(const UiPointerEvent& e) override { note("drag", e); }
  void onUiEndDrag(const UiPointerEvent& e) override { note("end", e); }

 private:
  void note(const char* what, const UiPointerEvent& e) {
    seen.push_back(what);
    deltas.push_back(e.delta);
  }
};

class InputTest : public EngineTest {
 protected:
  // The base set-up goes first because the engine must be there for the tests. The names
  // registered here are the keys by which scene JSON creates these components.
  void SetUp() override {
    EngineTest::SetUp();
    tctest::registerOnce<Presser>("TPresser");
    tctest::registerOnce<ClickProbe>("TClickProbe");
    tctest::registerOnce<UiProbe>("TUiProbe");
  }
  // A unit box at (x, y) with a presser, drawn by a sprite when a layer is given.
  Presser* box(const std::string& name, Vec2 at, const std::string& layer = "", int order = 0) {
    SceneObject* o = eng().createObject(name);
    o->setLocalPosition({at.x, at.y, 0});
    o->add<BoxTrigger>()->size = {1, 1};
    // Without a layer there is no SpriteRenderer at all, and order is then ignored; the box can
    // still be pressed.
    if (!layer.empty()) {
      auto* s = o->add<SpriteRenderer>();
      s->sprite = eng().assets().sprite("dot");
      s->sortingLayerName = layer;
      s->sortingOrder = order;
    }
    return o->add<Presser>();
  }
  // Takes world units and runs one frame, so the box under the point has heard "down" and "hold"
  // when it returns.
  void press(Vec2 world) {
    eng().input().pointerDown(screenOf(world));
    tick();
  }
  void release(Vec2 world) {
    eng().input().pointerUp(screenOf(world));
    tick();
  }
  // Spans two frames, one for the press and one for the release, which is why a tapped box hears
  // "down", "hold", "up" and not just "down", "up".
  void tap(Vec2 world) {
    press(world);
    release(world);
  }
  // Canvas units from the centre, on the default 1920 x 1080 screen.
  void pressPx(Vec2 p) {
    // The point is in screen pixels. They equal canvas units on the default screen alone, so a
    // test that changes the screen size can't lean on centre().
    eng().input().pointerDown(p);
    tick();
  }
  void movePx(Vec2 p) {
    eng().input().pointerMove(p);
    tick();
  }
  void releasePx(Vec2 p) {
    eng().input().pointerUp(p);
    tick();
  }
  static Vec2 centre() { return {960, 540}; }
};

TEST_F(InputTest, PressHoldAndReleaseReachTheBoxUnderThePointer) {
  addCamera();
  Presser* p = box("dough", {2, 1});
  Presser* elsewhere = box("pan", {-2, 0});
  // The point is 0.3 and 0.2 from the middle of the dough, inside its half size of 0.5.
  press({2.3f, 1.2f});
  EXPECT_EQ(p->seen, (Events{"down", "hold"}));
  // Three more frames held add three "hold" entries to the two already there, 5 in all.
  tick(3);
  EXPECT_EQ(p->seen.size(), 5u);
  release({5, 5});  // released off the box: still its release
  EXPECT_EQ(p->seen, (Events{"down", "hold", "hold", "hold", "hold", "up"}));
  // Frames after the release add nothing: the count stays at 6.
  tick(3);
  EXPECT_EQ(p->seen.size(), 6u);
  EXPECT_TRUE(elsewhere->seen.empty());
}

TEST_F(InputTest, PressAndReleaseInOneFrameIsDownThenUp) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  // Both events are given before the one tick, so no frame passes with the pointer down and there
  // is no "hold".
  eng().input().pointerDown(screenOf({0, 0}));
  eng().input().pointerUp(screenOf({0, 0}));
  tick();
  EXPECT_EQ(p->seen, (Events{"down", "up"}));
}

TEST_F(InputTest, MissingEverythingTellsNoOne) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  tap({3, 3});
  EXPECT_TRUE(p->seen.empty());
}

TEST_F(InputTest, WithoutACameraNothingIsHit) {
  Presser* p = box("dough", {0, 0});
  // Raw pixels of the screen's middle, where the box would be if a camera looked at it. The lack
  // of a camera must also pass without a logged error.
  eng().input().pointerDown({960, 540});
  tick();
  eng().input().pointerUp({960, 540});
  tick();
  EXPECT_TRUE(p->seen.empty());
  EXPECT_TRUE(errors.empty());
}

// Two overlapping boxes and the one that should win. The test reads winner as 'a' or else b.
struct SortCase {
  const char* name;
  const char* layerA;
  int orderA;
  const char* layerB;  // B is later in the hierarchy
  int orderB;
  char winner;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure in place of the
// raw bytes of the struct.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class TopmostBox : public InputTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(TopmostBox, GetsThePress) {
  const SortCase& c = GetParam();
  addCamera();
  // a spans -0.5 to 0.5 and b spans -0.2 to 0.8. The tap at 0.15 lies in both and equally far from
  // both middles, so nearness can't pick the winner and the sorting has to.
  Presser* a = box("a", {0, 0}, c.layerA, c.orderA);
  Presser* b = box("b", {0.3f, 0}, c.layerB, c.orderB);
  tap({0.15f, 0});
  Presser* win = c.winner == 'a' ? a : b;
  Presser* lose = c.winner == 'a' ? b : a;
  EXPECT_EQ(win->seen, (Events{"down", "hold", "up"}));
  EXPECT_TRUE(lose->seen.empty());
}

// The layer is compared first, then the order in it, then the place in the hierarchy. The lambda
// at the end turns each name into part of the test's name, so names must be unique and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Input, TopmostBox,
                         ::testing::Values(SortCase{"HierarchyBreaksTies", "Default", 0, "Default", 0, 'b'},
                                           SortCase{"HigherOrder", "Default", 3, "Default", 1, 'a'},
                                           SortCase{"LayerBeatsOrder", "Foreground", 0, "Default", 50, 'a'},
                                           SortCase{"LowerLayerLoses", "Background", 9, "Default", -2, 'b'},
                                           SortCase{"DragLayerOnTopOfUi", "dragObjects", 0, "UI", 100, 'a'},
                                           SortCase{"UnknownLayerIsDefault", "NoSuchLayer", 1, "Default", 0, 'a'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, DrawnBoxIsAboveAnUndrawnOne) {
  addCamera();
  Presser* drawn = box("drawn", {0, 0}, "Background");
  // The bare box comes later in the hierarchy and would win a plain tie. It loses even to a sprite
  // on the Background layer.
  Presser* bare = box("bare", {0.3f, 0});
  tap({0.15f, 0});
  EXPECT_FALSE(drawn->seen.empty());
  EXPECT_TRUE(bare->seen.empty());
}

TEST_F(InputTest, DisabledTriggerCannotBePressedAndTheOneBelowIs) {
  addCamera();
  Presser* below = box("below", {0, 0}, "Default", 0);
  Presser* above = box("above", {0, 0}, "Default", 5);
  // Just the trigger is switched off. The object stays active with its sprite at order 5, so being
  // drawn on top is not enough to take a press.
  above->object().get<BoxTrigger>()->setEnabled(false);
  tap({0, 0});
  EXPECT_TRUE(above->seen.empty());
  EXPECT_EQ(below->seen, (Events{"down", "hold", "up"}));
}

TEST_F(InputTest, HiddenObjectGetsNoReleaseOfAnEarlierPress) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  press({0, 0});
  // Hiding stops the holds at once: the two ticks after it add nothing, and neither does the
  // release.
  p->object().setActive(false);
  tick(2);
  release({0, 0});
  EXPECT_EQ(p->seen, (Events{"down", "hold"}));
}

TEST_F(InputTest, DisabledBehaviourGetsNoReleaseButItsNeighbourDoes) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  // Two behaviours share one box and both hear the press. Being enabled is judged for each
  // behaviour at the time of the release, not for the object as a whole.
  auto* neighbour = p->object().add<Presser>();
  press({0, 0});
  p->setEnabled(false);
  release({0, 0});
  EXPECT_EQ(p->seen, (Events{"down", "hold"}));
  EXPECT_EQ(neighbour->seen, (Events{"down", "hold", "up"}));
}

TEST_F(InputTest, PressedObjectDestroyedBeforeTheRelease) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  Presser* other = box("pan", {3, 0});
  press({0, 0});
  // p is not to be read after this. The tick runs a frame with the press still down and its target
  // gone, and the tap on the pan then shows that the old press does not block a new one.
  eng().destroy(&p->object());
  tick();
  release({0, 0});
  tap({3, 0});
  EXPECT_EQ(other->seen, (Events{"down", "hold", "up"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(InputTest, ASecondPressWhileDownIsIgnored) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  press({0, 0});
  // The second press adds no "down"; its tick gives one more "hold" of the first press. One
  // release is then enough to end it.
  eng().input().pointerDown(screenOf({0, 0}));
  tick();
  release({0, 0});
  EXPECT_EQ(p->seen, (Events{"down", "hold", "hold", "up"}));
}

// On a screen wider than 16:9 the reference area is centred and keeps its scale.
TEST_F(InputTest, HitsFollowTheScreenSize) {
  // The height of 1080 gives 108 pixels a world unit, and the middle is now at x = 1200, so the
  // box at x = 1 is pressed at 1308.
  screen() = Screen{2400, 1080};
  addCamera();
  Presser* p = box("dough", {1, 0});
  eng().input().pointerDown({1200 + 108, 540});
  eng().input().pointerUp({1200 + 108, 540});
  tick();
  EXPECT_EQ(p->seen, (Events{"down", "up"}));
  screen() = Screen{1280, 720};  // two thirds: 72 pixels a world unit
  // Emptied so that the second comparison does not include the first press. The same camera and
  // box serve both screens.
  p->seen.clear();
  eng().input().pointerDown({640 + 72, 360});
  eng().input().pointerUp({640 + 72, 360});
  tick();
  EXPECT_EQ(p->seen, (Events{"down", "up"}));
}

class UiInputTest : public InputTest {
 protected:
  // A button in the middle of the screen, under a transparent overlay.
  void build(const std::string& buttonFields, const std::string& overlayGroup = "",
             const std::string& buttonGroup = "") {
    // The arguments are pasted into the JSON as they are. A group string sits before another key,
    // so it must end with a comma; buttonFields closes its object, so it must not. Overlay comes
    // after Menu and is drawn over it, and its 400 x 400 covers the 200 x 100 button.
    std::string scene = R"({ "objects": [
      { "name": "Main Camera", "Camera": {} },
      { "name": "Listener", "TClickProbe": {} },
      { "name": "Canvas", "Canvas": {}, "children": [
        { "name": "Menu", )" +
                        buttonGroup + R"( "children": [
          { "name": "Play", "size": [200, 100], "Image": {}, "Button": {)" +
                        buttonFields + R"(} } ] },
        { "name": "Overlay", "size": [400, 400], )" +
                        overlayGroup + R"( "Image": {} } ] } ] })";
    load(json::parse(scene));
    // Looked up after the load, since the object comes from the scene just built. Tests must call
    // build() before they use listener.
    listener = eng().find("Listener")->get<ClickProbe>();
  }
  // Both calls go to the same probe, so one click of the button shows as clicks == 2, and lastArg
  // == 3 tells that the argument came through.
  static constexpr const char* kBindings =
      R"("onClick": [ { "target": "Listener", "call": "TClickProbe.clicked" },
                     { "target": "Listener", "call": "TClickProbe.clickedWith", "arg": 3 } ])";
  ClickProbe* listener = nullptr;
};

TEST_F(UiInputTest, ButtonClickFiresItsBindingsInOrder) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  // Near the corner of the button, whose half size is 100 x 50. The overlay's group lets the press
  // through.
  pressPx(centre() + Vec2{90, 40});
  EXPECT_EQ(listener->clicks, 0) << "a click is a press and a release";
  releasePx(centre() + Vec2{90, 40});
  EXPECT_EQ(listener->clicks, 2);
  EXPECT_EQ(listener->lastArg, 3);
}

TEST_F(UiInputTest, OverlayThatBlocksRaycastsTakesTheHit) {
  // No group is given for the overlay, so its image stops the press even though it has no handler
  // of its own.
  build(kBindings);
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 0);
}

TEST_F(UiInputTest, NonInteractableButtonDoesNotClick) {
  // The overlay is made to let presses through here, so the button's own flag is what stops the
  // click.
  build(std::string(kBindings) + R"(, "interactable": false)", R"("CanvasGroup": { "blocksRaycasts": false },)");
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 0);
}

TEST_F(UiInputTest, ButtonInANonInteractableGroupDoesNotClick) {
  // The flag is set on Menu, the button's parent, and holds for the button below it.
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)", R"("CanvasGroup": { "interactable": false },)");
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 0);
}

TEST_F(UiInputTest, ReleaseOffTheButtonIsNoClick) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  pressPx(centre());
  // 150 is past the button's right edge at 100. The second pair is the reverse, a press outside
  // and a release on the button. A click needs both ends on it.
  releasePx(centre() + Vec2{150, 0});
  pressPx(centre() + Vec2{150, 0});
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 0);
}

TEST_F(UiInputTest, UiAboveABoxHidesItFromThePress) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  Presser* under = box("under", {0, 0}, "Default");
  tap({0, 0});
  EXPECT_TRUE(under->seen.empty());
  // One click, told to two bindings. The box at the same spot heard nothing.
  EXPECT_EQ(listener->clicks, 2);
  // Three world units are 324 pixels from the middle, outside the overlay's half width of 200 as
  // well.
  Presser* aside = box("aside", {3, 0}, "Default");  // outside the button
  tap({3, 0});
  EXPECT_EQ(aside->seen, (Events{"down", "hold", "up"}));
}

TEST_F(UiInputTest, BoxDrawnAboveTheUiLayerIsPressedFirst) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  // The dragObjects layer sorts above the UI layer, so here the box wins over the button that hid
  // a Default box in the test before.
  Presser* dragged = box("dragged", {0, 0}, "dragObjects");
  tap({0, 0});
  EXPECT_EQ(dragged->seen, (Events{"down", "hold", "up"}));
}

TEST_F(UiInputTest, EventTriggerBindsPointerEventsToMethods) {
  // These entries name a component and method without a target, and the method is found on the
  // Sticker itself.
  load(json::parse(R"({ "objects": [
    { "name": "Main Camera", "Camera": {} },
    { "name": "Canvas", "Canvas": {}, "children": [
      { "name": "Sticker", "size": [100, 100], "Image": {}, "TClickProbe": {},
        "EventTrigger": { "pointerDown": ["TClickProbe.clicked"], "pointerUp": ["TClickProbe.clicked"] } } ] } ] })"));
  auto* probe = eng().find("Sticker")->get<ClickProbe>();
  pressPx(centre());
  EXPECT_EQ(probe->clicks, 1);
  releasePx(centre() + Vec2{300, 0});  // the press target hears its release wherever it is
  EXPECT_EQ(probe->clicks, 2);
}

TEST_F(UiInputTest, DragStartsPastTheThresholdWithPixelDeltas) {
  load(json::parse(R"({ "objects": [
    { "name": "Main Camera", "Camera": {} },
    { "name": "Canvas", "Canvas": {}, "children": [
      { "name": "Card", "size": [300, 300], "Image": {}, "children": [
        { "name": "Face", "size": [100, 100], "Image": {} } ] } ] } ] })"));
  // The handler sits on the parent: events go to the nearest object that answers them.
  auto* probe = eng().find("Card")->add<UiProbe>();
  // The press lands on Face, which has no handler, and is told to Card.
  pressPx(centre());
  movePx(centre() + Vec2{5, 0});
  EXPECT_EQ(probe->seen, (Events{"down"})) << "still inside the drag threshold";
  movePx(centre() + Vec2{15, 0});
  // The first move past the threshold gives "begin" and "drag" together; this one gives just a
  // "drag".
  movePx(centre() + Vec2{35, 20});
  releasePx(centre() + Vec2{35, 20});
  // A drag does not cancel the click here: the release is still on the Card, 35 and 20 from the
  // middle of a 300 square. The end of the drag is told last.
  EXPECT_EQ(probe->seen, (Events{"down", "begin", "drag", "drag", "up", "click", "end"}));
  ASSERT_EQ(probe->deltas.size(), 4u);
  // The begin carries the step since the previous move, 15 - 5 = 10, not the 15 since the press.
  // The first drag repeats that step, the next is (35, 20) - (15, 0), and the end is zero because
  // the release came where the pointer already was.
  EXPECT_EQ(probe->deltas[0], (Vec2{10, 0}));
  EXPECT_EQ(probe->deltas[1], (Vec2{10, 0}));
  EXPECT_EQ(probe->deltas[2], (Vec2{20, 20}));
  EXPECT_EQ(probe->deltas[3], (Vec2{0, 0}));
}

TEST_F(UiInputTest, HiddenUiIsNotHit) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  eng().find("Menu")->setActive(false);
  // Neither the hidden button nor the overlay, which lets presses through, stands in the way of
  // this box.
  Presser* under = box("under", {0, 0}, "Default");
  tap({0, 0});
  EXPECT_EQ(listener->clicks, 0);
  EXPECT_EQ(under->seen, (Events{"down", "hold", "up"}));
}

TEST_F(UiInputTest, UiShrunkToNothingIsNotHit) {
  // The overlay at scale 0 (a tool that grows in later) covers no point.
  build(kBindings);
  // At full size this overlay would take the hit, as it has no group to let presses through.
  eng().find("Overlay")->setLocalScale({0, 0, 1});
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 2);
}

// ---- Hit areas: presses round small pictures, the nearest picture on a tie ----

// A piece: its box answers presses, and with tap-to-carry a tap picks it.
class PiecePresser : public Presser {
 public:
  bool carriedByTap() const override { return true; }
  bool answersBoxPress() const override { return true; }
};

// A tool that is dragged (rubbed), pressed but never clicked.
class DragProbe : public UiProbe {
 public:
  // Leaves out kUiClick, so the click handler inherited from UiProbe is not asked for.
  unsigned uiEvents() const override { return kUiPointerDown | kUiPointerUp | kUiBeginDrag | kUiDrag | kUiEndDrag; }
  bool rubbedByTap() const override { return true; }
};

class HitAreaTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    tctest::registerOnce<PiecePresser>("TPiecePresser");
    tctest::registerOnce<DragProbe>("TDragProbe");
  }
  // UI objects on a canvas, drawn in the order given; each "TUiProbe" notes what it hears.
  void ui(const std::string& objects) {
    load(json::parse(R"({ "objects": [ { "name": "Main Camera", "Camera": {} },
      { "name": "Canvas", "Canvas": {}, "children": [ )" +
                     objects + " ] } ] }"));
  }
  // Gives a reference into the live component, so a test can clear the list between taps. The
  // named object must exist and carry a UiProbe.
  Events& heard(const std::string& name) { return eng().find(name, true)->get<UiProbe>()->seen; }
  // A press and a release this many canvas units from the centre.
  void tapAt(Vec2 canvas) {
    pressPx(centre() + canvas);
    releasePx(centre() + canvas);
  }
  static bool clicked(const Events& e) { return std::find(e.begin(), e.end(), "click") != e.end(); }
  // Like box() but with a PiecePresser and no sprite.
  Presser* piece(const std::string& name, Vec2 at) {
    SceneObject* o = eng().createObject(name);
    o->setLocalPosition({at.x, at.y, 0});
    o->add<BoxTrigger>()->size = {1, 1};
    return o->add<PiecePresser>();
  }
};

TEST_F(HitAreaTest, ASmallButtonTakesPressesOverItsLeastHitArea) {
  ui(R"({ "name": "cap", "size": [100, 60], "Image": {}, "TUiProbe": {} })");
  // The picture ends 50 to the side and 30 up or down, but the least area reaches 75 each way: 70
  // is in on both axes and 80 is out.
  tapAt({70, 0});
  EXPECT_TRUE(clicked(heard("cap"))) << "70 units from the middle: inside 150 x 150";
  heard("cap").clear();
  tapAt({0, -70});
  EXPECT_TRUE(clicked(heard("cap")));
  heard("cap").clear();
  tapAt({80, 0});
  EXPECT_TRUE(heard("cap").empty());
}

struct NearCase {
  const char* name;
  float x;     // canvas units from the middle
  char heard;  // 'a', 'b' or '-'
};
void PrintTo(const NearCase& c, std::ostream* os) { *os << c.name; }

class NearestPicture : public HitAreaTest, public ::testing::WithParamInterface<NearCase> {};

// a and b, 100 wide, 40 apart: their areas (150) overlap between -5 and 5.
TEST_P(NearestPicture, TakesThePress) {
  // The pictures span -120 to -20 and 20 to 120. At -3 the press is 17 from a and 23 from b, so a
  // takes it; at 3 it is the other way round. b's area ends at 145, so 150 reaches nothing.
  ui(R"({ "name": "a", "pos": [-70, 0], "size": [100, 100], "Image": {}, "TUiProbe": {} },
        { "name": "b", "pos": [70, 0], "size": [100, 100], "Image": {}, "TUiProbe": {} })");
  tapAt({GetParam().x, 0});
  EXPECT_EQ(clicked(heard("a")), GetParam().heard == 'a');
  EXPECT_EQ(clicked(heard("b")), GetParam().heard == 'b');
}

INSTANTIATE_TEST_SUITE_P(HitArea, NearestPicture,
                         ::testing::Values(NearCase{"LeftOfTheMiddleGoesToA", -3, 'a'},
                                           NearCase{"RightOfTheMiddleGoesToB", 3, 'b'},
                                           NearCase{"InsideAsPicture", -25, 'a'},
                                           NearCase{"PastBsArea", 150, '-'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitAreaTest, APictureUnderThePressBeatsALargerAreaAboveIt) {
  // a is drawn above b and its area covers b's picture: a press on b is b's.
  ui(R"({ "name": "b", "pos": [150, 0], "size": [100, 100], "Image": {}, "TUiProbe": {} },
        { "name": "a", "size": [100, 100], "Image": {}, "TUiProbe": {}, "HitArea": { "size": [400, 400] } })");
  // b's picture spans 100 to 200, and a's area reaches 200. At -150 there is no other picture, so
  // a's area counts.
  tapAt({150, 0});
  EXPECT_TRUE(clicked(heard("b")));
  EXPECT_TRUE(heard("a").empty());
  tapAt({-150, 0});
  EXPECT_TRUE(clicked(heard("a")));
}

TEST_F(HitAreaTest, ATablesHitAreaSizesEveryButtonOnItAndAnOffsetMovesItsOwn) {
  ui(R"({ "name": "table", "HitArea": { "size": [240, 240] }, "children": [
          { "name": "next", "size": [100, 100], "Image": {}, "TUiProbe": {} },
          { "name": "cap", "pos": [600, 0], "size": [100, 50], "Image": {}, "TUiProbe": {},
            "HitArea": { "size": [150, 200], "offset": [0, 75] } } ] })");
  // 110 is inside the table's half size of 120 and outside the least area's 75, so the size must
  // come from the parent.
  tapAt({110, 0});
  EXPECT_TRUE(clicked(heard("next")));
  // The cap's own area counts, the nearest: 150 x 200, its middle 75 above the picture's.
  tapAt({670, 165});
  EXPECT_TRUE(clicked(heard("cap")));
  heard("cap").clear();
  // The cap's area runs from -25 to 175 in height. The table's 240 x 240 would have reached down
  // to -120, so this miss shows that the two areas are not added together.
  tapAt({600, -40});
  EXPECT_TRUE(heard("cap").empty());
}

TEST_F(HitAreaTest, AGraphicDrawnAboveHidesTheAreasBelowIt) {
  ui(R"({ "name": "cap", "size": [100, 100], "Image": {}, "TUiProbe": {} },
        { "name": "panel", "pos": [300, 0], "size": [490, 490], "Image": {} })");
  // The panel spans 55 to 545. It has no handler, yet it hides the part of the cap's area that it
  // covers.
  tapAt({65, 0});  // in the cap's area, on the panel drawn above
  EXPECT_TRUE(heard("cap").empty());
  tapAt({45, 0});  // on the cap's picture
  EXPECT_TRUE(clicked(heard("cap")));
}

TEST_F(HitAreaTest, APieceIsPressedBesideItsBoxAndOverAReceiversBox) {
  addCamera();
  Presser* p = piece("tomato", {0, 0});
  SceneObject* bowl = eng().createObject("bowl");
  bowl->setLocalPosition({1, 0, 0});
  bowl->add<BoxTrigger>()->size = {1.2f, 1.2f};
  tick();
  // The piece's box ends at 0.5 and the bowl's starts at 0.4, so the point is off the first and on
  // the second. The piece's area reaches 75 units and wins.
  tap({0.62f, 0});  // 67 canvas units from the middle, on the bowl's box
  EXPECT_EQ(p->seen, (Events{"down", "hold", "up"}));
  EXPECT_EQ(eng().input().hitTest(screenOf({0.62f, 0}), false).box, bowl->get<BoxTrigger>())
      << "without the areas: the bowl's box";
}

TEST_F(HitAreaTest, ATapOnAReceiverBesideAnotherPieceCarriesThePickedOne) {
  addCamera();
  // The hook is asked whether tap-to-carry is on; here it is.
  eng().input().tapToCarry = [] { return true; };
  Presser* sugar = piece("sugar", {-3, 0});
  Presser* flour = piece("flour", {1, 0});
  SceneObject* bowl = eng().createObject("bowl");
  bowl->add<BoxTrigger>()->size = {1.2f, 1.2f};
  tick();
  tap({-3, 0});
  ASSERT_EQ(eng().input().picked(), &sugar->object());
  // Emptied after the pick so that the "down" and "up" checked below belong to the carry.
  sugar->seen.clear();
  // The flour's box starts at 0.5, but its area of 75 units reaches in to about 0.31. With a piece
  // picked, the bowl under the finger comes first.
  tap({0.45f, 0});  // on the bowl, in the flour's enlarged area
  EXPECT_TRUE(eng().input().carrying());
  // The carry is played over many frames; these are enough for it to reach its release.
  tick(120);
  EXPECT_TRUE(flour->seen.empty());
  EXPECT_EQ(sugar->seen.front(), "down");
  EXPECT_EQ(sugar->seen.back(), "up");
  // With nothing picked, the same tap is the flour's.
  tap({0.45f, 0});
  EXPECT_EQ(flour->seen, (Events{"down", "hold", "up"}));
}

TEST_F(HitAreaTest, AFingerHeldOnARubbedToolRubsItWhileItStays) {
  ui(R"({ "name": "whisk", "size": [200, 200], "Image": {}, "TDragProbe": {} })");
  eng().input().tapToCarry = [] { return true; };
  auto* whisk = eng().find("whisk")->get<DragProbe>();
  pressPx(centre());
  tick(10);
  EXPECT_EQ(whisk->seen, (Events{"down"})) << "a rest shorter than kHoldToRub is still a tap";
  // With the ten before, this is past the rest that still counts as a tap, so the rub starts by
  // itself with no move of the finger.
  tick(110);  // two seconds held
  size_t drags = std::count(whisk->seen.begin(), whisk->seen.end(), "drag");
  EXPECT_EQ(whisk->seen[1], "begin");
  EXPECT_GT(drags, 90u);
  // The finger wanders off while it rubs: the rub goes on where it was.
  movePx(centre() + Vec2{600, 300});
  tick(5);
  // The finger's move is about 671 long, so a step that followed it would fail this at once.
  for (Vec2 d : whisk->deltas) EXPECT_LT(d.length(), 40) << "a step of the rub, not the finger's move";
  releasePx(centre() + Vec2{600, 300});
  EXPECT_EQ(whisk->seen.back(), "end");
  size_t heardAtRelease = whisk->seen.size();
  // Longer than the second of rubbing that a plain tap starts, so a rub set off by the release
  // would show.
  tick(90);
  EXPECT_EQ(whisk->seen.size(), heardAtRelease) << "the release ends it: no tap's rub follows";
}

TEST_F(HitAreaTest, ATapOnARubbedToolStillRubsForASecond) {
  ui(R"({ "name": "whisk", "size": [200, 200], "Image": {}, "TDragProbe": {} })");
  eng().input().tapToCarry = [] { return true; };
  auto* whisk = eng().find("whisk")->get<DragProbe>();
  tapAt({0, 0});
  // Long enough for the rub to run its second and end by itself, with no second touch.
  tick(80);
  EXPECT_GT(std::count(whisk->seen.begin(), whisk->seen.end(), "drag"), 50);
  EXPECT_EQ(whisk->seen.back(), "end");
}

// A hook may take the player's own presses (one-tap play does): such a press
// and its release reach nothing, while input planned through the queue goes
// past the hook as a finger's would.
TEST_F(UiInputTest, APressTheHookTakesReachesNothingAndPlannedInputGoesPastIt) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  int asked = 0;
  // The hook holds a reference to the local counter, so it must be replaced before that counter
  // goes away.
  eng().input().takePress = [&](Vec2) {
    ++asked;
    return true;
  };
  pressPx(centre());
  releasePx(centre());
  // Asked once for the press; the release that follows is dropped without asking again.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(listener->clicks, 0);
  eng().input().planTap(centre());
  // A planned tap is played in the frames after the call, so they must run before the clicks are
  // counted.
  tick(3);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(listener->clicks, 2);
  // A press the hook lets through is the game's as before.
  eng().input().takePress = [](Vec2) { return false; };
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 4);
}

// A planned rub goes on for at most its time and lets go at the first frame
// its done() says so; the player's own presses wait for it.
TEST_F(UiInputTest, APlannedRubLetsGoWhenItIsDone) {
  build(kBindings);
  int frames = 0;
  // done() counts its own calls and says yes at the twentieth, well before the rub's time of 10 is
  // up.
  eng().input().planRub(centre(), centre() + Vec2{100, 0}, 10, [&] { return ++frames >= 20; });
  tick(5);
  EXPECT_TRUE(eng().input().carrying());
  // A planned rub shows as a press held down, the same as a finger's would.
  EXPECT_TRUE(eng().input().pressed());
  pressPx(centre());  // the player's press waits
  releasePx(centre());
  // Leaves room for the rub to let go and for the waiting press and release to play out after it,
  // so nothing is held at the end.
  tick(20);
  EXPECT_FALSE(eng().input().carrying());
  EXPECT_FALSE(eng().input().pressed());
  EXPECT_LT(frames, 30);
}

}  // namespace
