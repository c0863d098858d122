// Pointer hit-testing and dispatch: box triggers in the world and the UI event system.
#include "platform/input.h"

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

// Keeps the pointer callbacks it receives as words in order of arrival, so a test can compare the
// whole sequence at once. A "hold" comes from onPointerDrag, which the tests expect once per frame
// that ends with the pointer still down, moved or not.
class Presser : public Behaviour {
 public:
  Events seen;
  void onPointerDown() override { seen.push_back("down"); }
  void onPointerDrag() override { seen.push_back("hold"); }
  void onPointerUp() override { seen.push_back("up"); }
};

// Target for method calls named in scene text. Both methods raise clicks, so a button bound to
// both adds 2 per click, and lastArg shows that the argument of the second binding arrived.
class ClickProbe : public Behaviour {
 public:
  int clicks = 0;
  int lastArg = 0;
  void clicked() { ++clicks; }
  void clickedWith(int v) {
    ++clicks;
    lastArg = v;
  }
  // Scene text finds the methods by these names, as in "TClickProbe.clicked". Renaming one here
  // breaks kBindings and the EventTrigger scene.
  static void bind(ClassBuilder<ClickProbe>& c) {
    c.method("clicked", &ClickProbe::clicked).method("clickedWith", &ClickProbe::clickedWith);
  }
};

// Answers every UI pointer event and keeps what it was told.
class UiProbe : public Component {
 public:
  Events seen;
  std::vector<Vec2> deltas;  // of begin-drag, drag and end-drag
  // The mask tells the event system which events this component answers. The drag test depends on
  // it: a press on a child without a handler goes up to the parent that carries this probe.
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
  // Serves the three drag callbacks, the ones whose delta is kept. As down, up and click bypass
  // it, deltas is shorter than seen and its indexes count drag events alone.
  void note(const char* what, const UiPointerEvent& e) {
    seen.push_back(what);
    deltas.push_back(e.delta);
  }
};

// Fixture for pointer tests in world units and in screen pixels. Its helpers hand one pointer
// event to the input and then tick one frame, because listeners hear of the event during the tick.
// A test that needs two events in one frame calls the input directly.
class InputTest : public EngineTest {
 protected:
  // The base set-up goes first, then the probe types get the names under which scene text can
  // create them.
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
    // Without a layer the box gets no sprite. It can still be hit but is not drawn, and
    // DrawnBoxIsAboveAnUndrawnOne needs exactly that.
    if (!layer.empty()) {
      auto* s = o->add<SpriteRenderer>();
      s->sprite = eng().assets().sprite("dot");
      s->sortingLayerName = layer;
      s->sortingOrder = order;
    }
    return o->add<Presser>();
  }
  // Takes world units and runs one frame, so a box that is hit has already recorded "down" and
  // "hold" when this returns.
  void press(Vec2 world) {
    eng().input().pointerDown(screenOf(world));
    tick();
  }
  void release(Vec2 world) {
    eng().input().pointerUp(screenOf(world));
    tick();
  }
  // Two frames in all. The box under the point sees down and hold in the first and up in the
  // second, with no further hold in the frame of the release.
  void tap(Vec2 world) {
    press(world);
    release(world);
  }
  // Canvas units from the centre, on the default 1920 x 1080 screen.
  void pressPx(Vec2 p) {
    // The point goes to the input unconverted, as screen pixels. Callers add their offset to
    // centre(), and on the default screen one canvas unit is one pixel.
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
  // Middle of a 1920 x 1080 screen in pixels. It doesn't follow screen(), so a test that changes
  // the screen size has to work out its own middle.
  static Vec2 centre() { return {960, 540}; }
};

// The press at (2.3, 1.2) is 0.3 and 0.2 from the centre of the box, within its half size of 0.5.
// The box that took the press keeps the pointer until the release, wherever that happens.
TEST_F(InputTest, PressHoldAndReleaseReachTheBoxUnderThePointer) {
  addCamera();
  Presser* p = box("dough", {2, 1});
  Presser* elsewhere = box("pan", {-2, 0});
  press({2.3f, 1.2f});
  EXPECT_EQ(p->seen, (Events{"down", "hold"}));
  // Three more frames add three holds to the two entries already there, which makes five.
  tick(3);
  EXPECT_EQ(p->seen.size(), 5u);
  release({5, 5});  // released off the box: still its release
  EXPECT_EQ(p->seen, (Events{"down", "hold", "hold", "hold", "hold", "up"}));
  // After the release no more holds may arrive, so the count stays at six.
  tick(3);
  EXPECT_EQ(p->seen.size(), 6u);
  EXPECT_TRUE(elsewhere->seen.empty());
}

// Both events are queued before the single tick. The press must not be lost, and as the pointer is
// up again by the end of the frame there is no hold.
TEST_F(InputTest, PressAndReleaseInOneFrameIsDownThenUp) {
  addCamera();
  Presser* p = box("dough", {0, 0});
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

// Uses the raw middle of the screen, where the box would appear if there were a camera. A missing
// camera means no hit, and it must not be reported as an error either.
TEST_F(InputTest, WithoutACameraNothingIsHit) {
  Presser* p = box("dough", {0, 0});
  eng().input().pointerDown({960, 540});
  tick();
  eng().input().pointerUp({960, 540});
  tick();
  EXPECT_TRUE(p->seen.empty());
  EXPECT_TRUE(errors.empty());
}

// One pair of overlapping boxes with their sorting, and which of them should win the press.
struct SortCase {
  const char* name;
  const char* layerA;
  int orderA;
  const char* layerB;  // B is later in the hierarchy
  int orderB;
  char winner;
};
// GoogleTest finds this overload by argument type and prints the case name. Without it a failing
// case would be shown as raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class TopmostBox : public InputTest, public ::testing::WithParamInterface<SortCase> {};

// Box a spans x from -0.5 to 0.5 and box b from -0.2 to 0.8, so the tap at 0.15 lies in both. The
// loser must record nothing, since a press goes to one box and not to the whole stack.
TEST_P(TopmostBox, GetsThePress) {
  const SortCase& c = GetParam();
  addCamera();
  Presser* a = box("a", {0, 0}, c.layerA, c.orderA);
  Presser* b = box("b", {0.3f, 0}, c.layerB, c.orderB);
  tap({0.15f, 0});
  Presser* win = c.winner == 'a' ? a : b;
  Presser* lose = c.winner == 'a' ? b : a;
  EXPECT_EQ(win->seen, (Events{"down", "hold", "up"}));
  EXPECT_TRUE(lose->seen.empty());
}

// The cases fix the order of comparison: sorting layer first, then order within the layer, then
// the later place in the hierarchy. Foreground 0 beats Default 50. An unknown layer counts as
// Default, so its order 1 beats order 0 although b comes later.
INSTANTIATE_TEST_SUITE_P(Input, TopmostBox,
                         ::testing::Values(SortCase{"HierarchyBreaksTies", "Default", 0, "Default", 0, 'b'},
                                           SortCase{"HigherOrder", "Default", 3, "Default", 1, 'a'},
                                           SortCase{"LayerBeatsOrder", "Foreground", 0, "Default", 50, 'a'},
                                           SortCase{"LowerLayerLoses", "Background", 9, "Default", -2, 'b'},
                                           SortCase{"DragLayerOnTopOfUi", "dragObjects", 0, "UI", 100, 'a'},
                                           SortCase{"UnknownLayerIsDefault", "NoSuchLayer", 1, "Default", 0, 'a'}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bare box comes later in the hierarchy and would win a tie. Having a sprite outranks that,
// even on the Background layer.
TEST_F(InputTest, DrawnBoxIsAboveAnUndrawnOne) {
  addCamera();
  Presser* drawn = box("drawn", {0, 0}, "Background");
  Presser* bare = box("bare", {0.3f, 0});
  tap({0.15f, 0});
  EXPECT_FALSE(drawn->seen.empty());
  EXPECT_TRUE(bare->seen.empty());
}

// Both boxes lie at the same spot and order 5 would win. With its trigger off the upper box drops
// out of the search, and it doesn't shield the one below.
TEST_F(InputTest, DisabledTriggerCannotBePressedAndTheOneBelowIs) {
  addCamera();
  Presser* below = box("below", {0, 0}, "Default", 0);
  Presser* above = box("above", {0, 0}, "Default", 5);
  above->object().get<BoxTrigger>()->setEnabled(false);
  tap({0, 0});
  EXPECT_TRUE(above->seen.empty());
  EXPECT_EQ(below->seen, (Events{"down", "hold", "up"}));
}

// Hiding the object ends its part in the press: the two frames after it add no hold, and the
// release adds no up.
TEST_F(InputTest, HiddenObjectGetsNoReleaseOfAnEarlierPress) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  press({0, 0});
  p->object().setActive(false);
  tick(2);
  release({0, 0});
  EXPECT_EQ(p->seen, (Events{"down", "hold"}));
}

// Two behaviours sit on one object and both hear the press. Whether a behaviour is enabled is
// checked per behaviour at the release, so switching one off doesn't silence the other.
TEST_F(InputTest, DisabledBehaviourGetsNoReleaseButItsNeighbourDoes) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  auto* neighbour = p->object().add<Presser>();
  press({0, 0});
  p->setEnabled(false);
  release({0, 0});
  EXPECT_EQ(p->seen, (Events{"down", "hold"}));
  EXPECT_EQ(neighbour->seen, (Events{"down", "hold", "up"}));
}

// The input must let go of a press target that no longer exists. The tap on the second box proves
// it, since a press still counted as held would make the input ignore the next one.
TEST_F(InputTest, PressedObjectDestroyedBeforeTheRelease) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  Presser* other = box("pan", {3, 0});
  press({0, 0});
  // From here on p must not be read, because its object is going away. The checks below use the
  // other box alone.
  eng().destroy(&p->object());
  tick();
  release({0, 0});
  tap({3, 0});
  EXPECT_EQ(other->seen, (Events{"down", "hold", "up"}));
  EXPECT_TRUE(errors.empty());
}

// The second pointerDown adds no second "down". Its frame counts as one more frame of holding,
// which gives down and hold, then hold, then up.
TEST_F(InputTest, ASecondPressWhileDownIsIgnored) {
  addCamera();
  Presser* p = box("dough", {0, 0});
  press({0, 0});
  eng().input().pointerDown(screenOf({0, 0}));
  tick();
  release({0, 0});
  EXPECT_EQ(p->seen, (Events{"down", "hold", "hold", "up"}));
}

// On a screen wider than 16:9 the reference area is centred and keeps its scale.
TEST_F(InputTest, HitsFollowTheScreenSize) {
  screen() = Screen{2400, 1080};
  addCamera();
  Presser* p = box("dough", {1, 0});
  // The middle of a 2400 pixel wide screen is x = 1200, and at 1080 pixels of height a world unit
  // is 108 pixels. World (1, 0) is therefore at x = 1308.
  eng().input().pointerDown({1200 + 108, 540});
  eng().input().pointerUp({1200 + 108, 540});
  tick();
  EXPECT_EQ(p->seen, (Events{"down", "up"}));
  screen() = Screen{1280, 720};  // two thirds: 72 pixels a world unit
  // Emptied so that the second comparison sees the events of the smaller screen alone.
  p->seen.clear();
  eng().input().pointerDown({640 + 72, 360});
  eng().input().pointerUp({640 + 72, 360});
  tick();
  EXPECT_EQ(p->seen, (Events{"down", "up"}));
}

// Fixture for tests where canvas elements compete with each other, or with world boxes, for the
// pointer.
class UiInputTest : public InputTest {
 protected:
  // A button in the middle of the screen, under a transparent overlay.
  void build(const std::string& buttonFields, const std::string& overlayGroup = "",
             const std::string& buttonGroup = "") {
    // The group texts are pasted in front of another key, so each must be empty or end with a
    // comma. The button fields fill a whole object and must not end with one. Overlay comes after
    // Menu and at 400 x 400 covers the 200 x 100 button, so it is hit first unless its group lets
    // rays through.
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
    // Fetched again on each build, since the probe belongs to the scene just loaded.
    listener = eng().find("Listener")->get<ClickProbe>();
  }
  // Two bindings on one click, without and with an argument: a full click leaves clicks at 2 and
  // lastArg at 3.
  static constexpr const char* kBindings =
      R"("onClick": [ { "target": "Listener", "call": "TClickProbe.clicked" },
                     { "target": "Listener", "call": "TClickProbe.clickedWith", "arg": 3 } ])";
  ClickProbe* listener = nullptr;
};

// The offset (90, 40) is near a corner but inside the half size of 100 x 50. The overlay's group
// lets the ray through to the button.
TEST_F(UiInputTest, ButtonClickFiresItsBindingsInOrder) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  pressPx(centre() + Vec2{90, 40});
  EXPECT_EQ(listener->clicks, 0) << "a click is a press and a release";
  releasePx(centre() + Vec2{90, 40});
  EXPECT_EQ(listener->clicks, 2);
  EXPECT_EQ(listener->lastArg, 3);
}

// With no group on it, the overlay's image takes the hit although it handles no events. The press
// isn't passed on to the button underneath.
TEST_F(UiInputTest, OverlayThatBlocksRaycastsTakesTheHit) {
  build(kBindings);
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 0);
}

TEST_F(UiInputTest, NonInteractableButtonDoesNotClick) {
  // The extra field starts with a comma because it follows the bindings inside the same object.
  build(std::string(kBindings) + R"(, "interactable": false)", R"("CanvasGroup": { "blocksRaycasts": false },)");
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 0);
}

// Here the flag is on the parent's group while the button itself stays interactable. The group's
// setting reaches down to its children.
TEST_F(UiInputTest, ButtonInANonInteractableGroupDoesNotClick) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)", R"("CanvasGroup": { "interactable": false },)");
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 0);
}

// The offset of 150 is outside the button's half width of 100. Both directions are tried, pressed
// on and released off, then the reverse, because a click needs both ends on the same button.
TEST_F(UiInputTest, ReleaseOffTheButtonIsNoClick) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  pressPx(centre());
  releasePx(centre() + Vec2{150, 0});
  pressPx(centre() + Vec2{150, 0});
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 0);
}

// A box on the Default layer lies below the UI, so the button takes the tap and fires both
// bindings. World x = 3 is 324 pixels from the middle, clear of the button and the overlay, and
// there the box gets its press.
TEST_F(UiInputTest, UiAboveABoxHidesItFromThePress) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  Presser* under = box("under", {0, 0}, "Default");
  tap({0, 0});
  EXPECT_TRUE(under->seen.empty());
  EXPECT_EQ(listener->clicks, 2);
  Presser* aside = box("aside", {3, 0}, "Default");  // outside the button
  tap({3, 0});
  EXPECT_EQ(aside->seen, (Events{"down", "hold", "up"}));
}

// The counterpart of the test above: same place and same button, but the dragObjects layer ranks
// above the UI, so the box is asked first.
TEST_F(UiInputTest, BoxDrawnAboveTheUiLayerIsPressedFirst) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  Presser* dragged = box("dragged", {0, 0}, "dragObjects");
  tap({0, 0});
  EXPECT_EQ(dragged->seen, (Events{"down", "hold", "up"}));
}

// The entries name no target, so the methods are looked up on the sticker's own object. Press and
// release both call clicked, which takes the count to 1 and then 2.
TEST_F(UiInputTest, EventTriggerBindsPointerEventsToMethods) {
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
  pressPx(centre());
  movePx(centre() + Vec2{5, 0});
  EXPECT_EQ(probe->seen, (Events{"down"})) << "still inside the drag threshold";
  // The drag begins in this frame. Its delta is the movement since the last frame, 15 - 5 = 10,
  // not the 15 since the press, and the same frame also sends a first drag with the same delta.
  movePx(centre() + Vec2{15, 0});
  movePx(centre() + Vec2{35, 20});
  // The pointer didn't move in this frame, so the end delta is zero. The release is still over the
  // card, so a click comes too, after up and before end.
  releasePx(centre() + Vec2{35, 20});
  EXPECT_EQ(probe->seen, (Events{"down", "begin", "drag", "drag", "up", "click", "end"}));
  ASSERT_EQ(probe->deltas.size(), 4u);
  EXPECT_EQ(probe->deltas[0], (Vec2{10, 0}));
  EXPECT_EQ(probe->deltas[1], (Vec2{10, 0}));
  EXPECT_EQ(probe->deltas[2], (Vec2{20, 20}));
  EXPECT_EQ(probe->deltas[3], (Vec2{0, 0}));
}

TEST_F(UiInputTest, HiddenUiIsNotHit) {
  build(kBindings, R"("CanvasGroup": { "blocksRaycasts": false },)");
  // Hiding the parent takes its button out of the search as well. The overlay lets rays through
  // here, so the press reaches the box.
  eng().find("Menu")->setActive(false);
  Presser* under = box("under", {0, 0}, "Default");
  tap({0, 0});
  EXPECT_EQ(listener->clicks, 0);
  EXPECT_EQ(under->seen, (Events{"down", "hold", "up"}));
}

TEST_F(UiInputTest, UiShrunkToNothingIsNotHit) {
  // The overlay at scale 0 (a tool that grows in later) covers no point.
  build(kBindings);
  // The overlay has no group in this test and would take the hit at full size, as
  // OverlayThatBlocksRaycastsTakesTheHit shows. At scale 0 the button below gets the click.
  eng().find("Overlay")->setLocalScale({0, 0, 1});
  pressPx(centre());
  releasePx(centre());
  EXPECT_EQ(listener->clicks, 2);
}

}  // namespace
