// The pizza kitchen's receivers, row by row on the real scene, and what a
// script cannot see: where carried pieces end up, the sounds of the steps,
// presses past the last one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_types.h"
#include "frame/game_manager.h"
#include "interaction/drag.h"
#include "interaction/kit.h"
#include "kitchens/pizza/pizza_manager.h"
#include "kitchens/pizza/pizza_manager2.h"
#include "kitchens/pizza/pizza_receivers.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "sound/sound_manager.h"

namespace {

// Plays steps of the pizza kitchen in its real scene, with fixed frames of a sixtieth of a second,
// so delays are counted in frames and not waited for. A test shows the objects it needs, ticks so
// that they start, and then moves a piece onto a receiver, directly or with a simulated pointer,
// or calls a manager's step itself. It then ticks past the step's delay and looks at the objects,
// the animators and the list of sounds that NullAudio has recorded. Showing and starting come
// before arming and moving.
constexpr double kFrame = 1.0 / 60.0;

// Every test loads the scene anew, so a recipe step can be set up out of order without disturbing
// the next test.
class PizzaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    // The screen and the GameManager outlive a single engine, so both are set back before the
    // scene loads.
    tc::screen() = tc::Screen{};
    tc::GameManager::Instance().ForUI = false;
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
    engine->loadSceneNow("PizzaScene");
    // A fatal failure in SetUp keeps the test body from running, so the bodies may use m and m2
    // without checking them.
    ASSERT_EQ(engine->sceneLoadError(), "");
    tick();
    m = engine->findObjectOfType<tc::PizzaManager>();
    m2 = engine->findObjectOfType<tc::pizzaManager2>(true);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m2, nullptr);
    tc::kit::timeScale(1);  // delays below in plain seconds
  }
  // m and m2 point into the engine's scene and are dangling after this.
  void TearDown() override { engine.reset(); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame. A delay of 2.8f less 0.1 comes to just under 162
  // frames, which the cast alone would cut to 161.
  void seconds(double s) { tick(static_cast<int>(s * 60 + 0.5)); }
  // An object by its path from the root ("Canvas/table1/ Mainbowl").
  tc::SceneObject* at(const std::string& path) {
    // For "Canvas/table1/ Mainbowl" the root is "Canvas", then come the children "table1" and "
    // Mainbowl". The space belongs to the name, so paths must not be trimmed.
    size_t slash = path.find('/');
    tc::SceneObject* o = engine->find(path.substr(0, slash), true);
    // Ends after the last part, when slash becomes npos, or at the first part that is missing,
    // when o is null.
    while (o && slash != std::string::npos) {
      size_t next = path.find('/', slash + 1);
      o = o->findChild(path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1));
      slash = next;
    }
    // A wrong path fails the test but still returns null to the caller.
    if (!o) ADD_FAILURE() << "no object " << path;
    return o;
  }
  // Only this table shows, with the object and its parents active.
  void showOnly(const std::string& path) {
    // Only the tables are switched off, not what is on them. A second call for another object on
    // the same table therefore keeps the first one in sight, while a call for another table hides
    // it.
    for (int k = 1; k <= 5; ++k) at("Canvas/table" + std::to_string(k))->setActive(false);
    for (tc::SceneObject* o = at(path); o; o = o->parent()) o->setActive(true);
  }
  // The cast is unchecked and holds only as long as the engine runs with NullAudio.
  tc::NullAudio& audio() { return static_cast<tc::NullAudio&>(engine->audio()); }
  // Counts the plays of the cheer's clip over the whole record, so a test compares it with a count
  // taken earlier. Clips are told apart by name: two cheers with the same clip would be counted
  // together.
  int oneShots(int cheer) {
    const std::string clip = tc::SoundManager::instance->cheer(cheer)->name;
    int n = 0;
    for (auto& p : audio().played()) n += (p.oneShot && p.clip == clip) ? 1 : 0;
    return n;
  }
  tc::Vec2 screenOf(tc::SceneObject* o) { return engine->mainCamera()->worldToScreenPoint(o->position()).xy(); }
  // With letGo false the pointer is still down on return, and the caller has to call release().
  void dragTo(tc::SceneObject* piece, tc::SceneObject* to, bool letGo = true) {
    // Both points are taken before anything moves; a target that moves during the drag is not
    // followed.
    tc::Vec2 from = screenOf(piece), dest = screenOf(to);
    engine->input().pointerDown(from);
    tick();
    // Ten moves with a frame after each let the piece pass through places in between; the tenth,
    // at 10 / 10, lands on the target.
    for (int i = 1; i <= 10; ++i) {
      engine->input().pointerMove(from + (dest - from) * (i / 10.0f));
      tick();
    }
    if (letGo) release();
  }
  void release() {
    // Lets go where the pointer is, so releasing adds no movement.
    engine->input().pointerUp(engine->input().position());
    tick();
  }
  std::unique_ptr<tc::Engine> engine;
  tc::PizzaManager* m = nullptr;
  tc::pizzaManager2* m2 = nullptr;
};

// ---- the receivers' tables ------------------------------------------------------

struct Row {
  // All names are relative to Canvas, and a leading space in the last part is meant.
  const char* receiver;  // scene path under Canvas/
  const char* dragged;
  const char* clip;   // the receiver's clip playing after the drop; "" none
  float delay;        // until the manager's step (its cheer); 0: at once
  int cheer;          // the first cheer of that step
  bool kept = false;  // the piece stays in sight (only its collider goes off)
  // The receiver's trigger is still on after the drop; of the rows below, this is so for the face
  // alone.
  bool staysArmed = false;
};

// Found by GoogleTest through the argument's type, so a failing row is shown in words and not as
// raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.dragged << " onto " << r.receiver; }

// PizzaTest brings the scene and WithParamInterface the row, so SetUp runs again for each row and
// none depends on the one before it.
class PizzaRows : public PizzaTest, public ::testing::WithParamInterface<Row> {};

TEST_P(PizzaRows, ThePieceIsTakenItsClipPlaysAndItsStepComesAfterItsDelay) {
  const Row& r = GetParam();
  tc::SceneObject* receiver = at(std::string("Canvas/") + r.receiver);
  tc::SceneObject* piece = at(std::string("Canvas/") + r.dragged);
  showOnly(std::string("Canvas/") + r.receiver);
  showOnly(std::string("Canvas/") + r.dragged);
  // A row may start in the middle of the recipe, where the steps before it have not switched this
  // trigger on.
  receiver->get<tc::BoxTrigger>()->setEnabled(true);
  receiver->get<tc::kit::DropReceiver>()->setEnabled(true);  // the baked pizza's waits for the oven
  tick(2);                                                   // the pieces' and receivers' starts
  tc::kit::arm(piece);
  // Counted after the starting frames, so a cheer played during them is not taken for the step's
  // own.
  int before = oneShots(r.cheer);
  // Placed straight on the receiver without a pointer; the two frames that follow let the overlap
  // be noticed.
  piece->setPosition(receiver->position());
  tick(2);
  EXPECT_EQ(piece->activeSelf(), r.kept);
  // Off even for a piece that stays in sight, so it cannot set off the receiver again.
  EXPECT_FALSE(piece->get<tc::BoxTrigger>()->enabled());
  EXPECT_EQ(receiver->get<tc::BoxTrigger>()->enabled(), r.staysArmed);
  // An empty clip name begins with the terminating zero, so rows without a clip skip the animator.
  if (*r.clip) {
    auto* anim = receiver->get<tc::Animator>();
    ASSERT_TRUE(anim->enabled());
    ASSERT_NE(anim->current(), nullptr);
    EXPECT_EQ(anim->current()->name, r.clip);
  }
  if (r.delay > 0) {
    // For a delay of 2.8 s, or 168 frames, the first look comes after 2 + 162 = 164 frames and the
    // second 9 later, at 173. A step that comes too early fails just as one that comes too late.
    seconds(r.delay - 0.1);
    EXPECT_EQ(oneShots(r.cheer), before) << "before its delay";
    seconds(0.15);
  }
  // Exactly one more cheer. For a delay of 0 it must have come within the two frames after the
  // drop.
  EXPECT_EQ(oneShots(r.cheer), before + 1);
}

// Delays and cheer numbers are written out here and not read from the game, so changing one there
// means changing its row too.
INSTANTIATE_TEST_SUITE_P(Receivers, PizzaRows,
                         ::testing::Values(
                             // PizaCollision: the dough bowl and the pan.
                             Row{"table1/ Mainbowl", "table1/flour_back", "pizza/pour_flour", 2.8f, 0},
                             Row{"table1/ Mainbowl", "table1/oil_jaar_shadow", "pizza/pour_oil", 2.8f, 1},
                             Row{"table1/ Mainbowl", "table1/salt_shadow", "pizza/pour_salt", 2.8f, 0},
                             Row{"table1/ Mainbowl", "table1/water", "pizza/pour_water", 4, 1},
                             Row{"table2/pan", "table2/oil_jaar", "pizza/pan_oil", 3, 3},
                             Row{"table2/pan", "table2/garlic_bowl", "pizza/pan_garlic", 4, 4},
                             Row{"table2/pan", "table2/ketchup", "pizza/pan_ketchup", 4, 0},
                             Row{"table2/pan", "table2/salt_shadow", "pizza/pan_salt", 4, 1},
                             Row{"table2/pan", "table2/black_pepper", "pizza/pan_pepper", 4, 5},
                             Row{"table2/pan", "table2/red_chilli", "pizza/pan_chilli", 0, 0},
                             // newPizaCol: the tray and the first cut.
                             Row{"table3/tray", "table3/vegPlate/b_mashroom", "", 0, 6},
                             Row{"table3/tray/Mashroom/mashroom", "table3/Knife", "pizza/cut_mushroom_1", 2.6f, 0},
                             Row{"table3/tray/Kabab/kabab", "table3/Knife", "pizza/cut_kabab_1", 2.7f, 1},
                             // doughcollisions.
                             Row{"table4/dough_shadow", "table4/doughBowl/dough", "", 0, 20},
                             Row{"table4/pizza_tray", "table4/Dough_for_tray", "", 0, 22},
                             Row{"table4/pizza_tray", "table4/tomatoBowl", "pizza/sauce_on_dough", 3, 4},
                             Row{"table4/cheese_cutter", "table4/cheese_plate/cheese", "", 0, 23},
                             Row{"table4/new_PizzaTray", "table4/mashroombowl", "pizza/put_mushroom", 2.4f, 0},
                             Row{"table4/new_PizzaTray", "table4/oliveBowl", "pizza/put_olive", 4, 1},
                             Row{"table4/new_PizzaTray", "table4/kababBowl", "pizza/put_kabab", 4, 3},
                             Row{"table4/capsicum_cutter", "table4/capsicum_", "", 0, 4},
                             Row{"table4/tomato_cutter", "table4/tomato2", "", 0, 5},
                             // OvenCOLIDE: the oven keeps the pizza in sight; the face takes every slice.
                             Row{"table4/Oven", "table4/PizzaForOven", "", 0, 1, true},
                             Row{"table4/Oven/bakedPizza", "table4/pizzaCutter", "pizza/cut_pizza_1", 2.95f, 3},
                             Row{"table5/character/face", "table5/plate_for_character/4", "pizza/eat_slice_4", 2, 2,
                                 false, true}));

// Each bowl's topping lands on the pizza: it shows, and of the marks that
// show where the toppings go only its own goes; the marks of those still to
// come stay.
TEST_F(PizzaTest, EachToppingOnThePizzaTakesAwayItsOwnMarkOnly) {
  struct Bowl {
    const char* bowl;
    float delay;  // until the manager's step
    const char* topping;
    const char* mark;
  };
  const Bowl bowls[] = {{"mashroombowl", 2.4f, "mushrooms", "markMushroom"},
                        {"oliveBowl", 4, "olives", "markOlive"},
                        {"kababBowl", 4, "kababs", "markKabab"}};
  tc::SceneObject* pizza = at("Canvas/table4/new_PizzaTray");
  // The bowls share one scene and build on each other, so their order in the table matters.
  for (size_t k = 0; k < 3; ++k) {
    tc::SceneObject* bowl = at(std::string("Canvas/table4/") + bowls[k].bowl);
    showOnly("Canvas/table4/new_PizzaTray");
    showOnly(std::string("Canvas/table4/") + bowls[k].bowl);
    // Taking a bowl switches the pizza's trigger off, so it has to be on again for the next one.
    pizza->get<tc::BoxTrigger>()->setEnabled(true);
    tick(2);
    tc::kit::arm(bowl);
    bowl->setPosition(pizza->position());
    tick(2);
    // Stops here if the drop was missed, as the checks after it would then only repeat that
    // failure.
    ASSERT_FALSE(bowl->activeSelf()) << bowls[k].bowl << " was not taken";
    seconds(bowls[k].delay + 0.1);
    // After the second bowl, k = 1, mushrooms and olives show and kababs do not, while of the
    // marks only markKabab is left.
    for (size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(pizza->findChild(bowls[j].topping)->activeSelf(), j <= k)
          << bowls[j].topping << " after the " << bowls[k].bowl;
      EXPECT_EQ(pizza->findChild(bowls[j].mark)->activeSelf(), j > k)
          << bowls[j].mark << " after the " << bowls[k].bowl;
    }
  }
}

TEST_F(PizzaTest, ASliceOtherThanTheFourthBurstsTheConfettiAndLeavesTheFaceOpen) {
  showOnly("Canvas/table5/plate_for_character/1");
  showOnly("Canvas/table5/character/face");
  tick(2);
  tc::SceneObject* slice = at("Canvas/table5/plate_for_character/1");
  tc::SceneObject* face = at("Canvas/table5/character/face");
  slice->setPosition(face->position());
  tick(2);
  EXPECT_FALSE(slice->activeSelf());
  // Still open, so the next slice can be eaten without anything arming the face again.
  EXPECT_TRUE(face->get<tc::BoxTrigger>()->enabled());
  EXPECT_EQ(face->get<tc::Animator>()->current()->name, "pizza/eat_slice_1");
  // at() throws if the list is too short, where [] would read past its end.
  EXPECT_EQ(m2->characterFace->sprite, m2->characterface_images.at(2));
  seconds(1.6);
  EXPECT_FALSE(m2->ComplitionButton->activeSelf());  // only the fourth ends the meal
}

// ---- counted cuts ----------------------------------------------------------------

TEST_F(PizzaTest, AFifthCutOfTheKababDoesNothing) {
  showOnly("Canvas/table3/tray/Kabab/kabab");
  showOnly("Canvas/table3/Knife");
  tick(2);
  auto* kabab = at("Canvas/table3/tray/Kabab/kabab");
  auto* knife = at("Canvas/table3/Knife");
  // A reference into the component, so the test can set the count here and read the live value at
  // the end.
  int32_t& counter = kabab->get<tc::newPizaCol>()->kababCounter;
  // As if four cuts had been made, without playing them.
  counter = 4;
  kabab->get<tc::BoxTrigger>()->setEnabled(true);
  tc::kit::arm(knife);
  knife->setPosition(kabab->position());
  tick(2);
  // A cut that counts would hide the knife, switch the trigger off and start the animator; none of
  // the three may happen.
  EXPECT_TRUE(knife->activeSelf());
  EXPECT_TRUE(kabab->get<tc::BoxTrigger>()->enabled());
  EXPECT_FALSE(kabab->get<tc::Animator>()->enabled());
  // Shows that the knife was noticed at all. Without this the checks above would also pass if the
  // two had never met.
  EXPECT_GE(counter, 5);
}

// ---- where carried pieces end up -----------------------------------------------------

TEST_F(PizzaTest, ThePanLetGoAwayFromTheBowlGoesBackToWhereItLanded) {
  showOnly("Canvas/table2/stove");
  showOnly("Canvas/table2/pan");
  m->pan->setLocalPosition({193, -72, 0});
  m->foryellowBowl();
  // 2.2 s in all, or 132 frames, for the pan to finish its way.
  seconds(1.5 + 0.5 + 0.2);
  // The drag further down needs this component, so the test stops if it is missing.
  ASSERT_NE(m->pan->get<tc::Drag>(), nullptr);
  EXPECT_EQ(m->pan->localPosition(), (tc::Vec3{-542, 77, 0}));  // the jump snaps to whole units
  // With neither a receiver nor an animator left, the pan is now a piece to carry and no longer
  // takes ingredients.
  EXPECT_EQ(m->pan->get<tc::kit::DropReceiver>(), nullptr);
  EXPECT_EQ(m->pan->get<tc::Animator>(), nullptr);
  tick();
  dragTo(m->pan.get(), at("Canvas/home"));  // away from the bowl
  EXPECT_TRUE(m->pan->activeSelf());
  // Compared exactly: it must be the very place where it landed, not the one set at the start of
  // the test.
  EXPECT_EQ(m->pan->localPosition(), (tc::Vec3{-542, 77, 0}));
}

TEST_F(PizzaTest, ThePizzaCarriedIntoTheOvenStaysThereWhenLetGoLate) {
  showOnly("Canvas/table4/Oven");
  showOnly("Canvas/table4/PizzaForOven");
  m2->Oven->setLocalPosition({469, 160, 0});
  tick(2);
  // The pointer stays down, so the pizza is taken by the oven while it is still being held.
  dragTo(m2->ovenPizza.get(), m2->Oven.get(), false);
  ASSERT_EQ(m2->ovenPizza->parent(), m2->Oven.get());
  seconds(1.2);  // carried to the hearth while still held
  release();
  EXPECT_TRUE(m2->ovenPizza->activeSelf());
  EXPECT_EQ(m2->ovenPizza->parent(), m2->Oven.get());
  // Relative to the oven, which is the pizza's parent by now, so the oven's own place on the table
  // does not matter.
  tc::Vec3 p = m2->ovenPizza->localPosition();
  EXPECT_NEAR(p.x, -38.99997f, 0.01f);
  EXPECT_NEAR(p.y, -38, 0.01f);
  // Drawn in its place again, under the oven's door and glow.
  EXPECT_FALSE(m2->ovenPizza->get<tc::Canvas>()->overrideSorting);
}

// ---- sounds ---------------------------------------------------------------------------

TEST_F(PizzaTest, TheSauceAndTheRollerCheerAndClickOnceLeavingTheLoopSourceQuiet) {
  tc::SoundManager& s = *tc::SoundManager::instance;
  showOnly("Canvas/table4/pizza_tray");
  // The count is taken first, because the cheer may sound at any time after the two calls.
  int super = oneShots(4);
  m2->tomatoSauceDone();
  // Called right after the other step with no frame between them, and still only one such cheer
  // may come of the two.
  m2->dough_shadowDone();
  seconds(4);
  EXPECT_EQ(oneShots(4), super + 1);
  EXPECT_EQ(audio().current(s.loopSource->id()), "");
  // The click may be in the record, but not as a looping sound.
  for (auto& p : audio().played()) EXPECT_FALSE(p.loop && p.clip == s.buttonClick->name);
}

TEST_F(PizzaTest, TheSizzleRunsFromTheHotOilUntilTheFireGoesOut) {
  tc::SoundManager& s = *tc::SoundManager::instance;
  showOnly("Canvas/table2/stove/stoveSwitch");
  m->panOil_Done();
  tick();
  // Compared on the loop source, since a one-shot of the same clip would not keep sounding.
  EXPECT_EQ(audio().current(s.loopSource->id()), s.cheer(14)->name);
  // Set by hand, so that the next call is the one that puts the fire out.
  m->switchCount = 1;
  m->stove_switch_work();
  tick();
  EXPECT_EQ(audio().current(s.loopSource->id()), "");
}

// ---- presses ----------------------------------------------------------------------------

TEST_F(PizzaTest, TheLastButtonLeavesOnceAndIsOffAfterItsPress) {
  showOnly("Canvas/table5/ComplitionButton");
  m2->lastBtnWork();
  // Checked before any frame has passed: the button is off as soon as the call returns, so a
  // second press finds it disabled.
  EXPECT_FALSE(m2->ComplitionButton->get<tc::Button>()->enabled());
  seconds(0.1);
  EXPECT_EQ(engine->sceneName(), "Loading");
}

TEST_F(PizzaTest, TheHomeButtonLeadsToTheDishSelectionAlsoAfterTheHandOver) {
  // Puts the managers in the state after the hand-over, the first one off and the second one on,
  // without playing the steps before it.
  m->setEnabled(false);
  m2->setEnabled(true);
  tick();
  engine->find("home")->get<tc::Button>()->click();
  seconds(0.1);
  EXPECT_EQ(engine->sceneName(), "Loading");
  // Time for the Loading scene to run and to bring in the scene that follows.
  seconds(3);
  EXPECT_EQ(engine->sceneName(), "SelectionScene");
  // An object of the selection itself, so the scene has been filled and not just named.
  EXPECT_NE(engine->find("card3", true), nullptr);
}

}  // namespace
