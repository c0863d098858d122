// The ice-cream kitchen on its real scene: the receivers' tables, and what a
// script cannot reach (a machine pressed again while it pours, the next button
// pressed while one pours, the freezer's sounds, the cup choice).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "interaction/drag.h"
#include "interaction/kit.h"
#include "kitchens/icecream/icecream_manager.h"
#include "kitchens/icecream/icecream_receivers.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "sound/sound_manager.h"
#include "sound/spoken_text.h"

namespace {

// Step length of tick; seconds converts to frames at the same rate, so the two must be changed
// together.
constexpr double kFrame = 1.0 / 60.0;

// One cheer line from the trace. Looped sounds are kept apart so that cheers can leave them out of
// its count.
struct Heard {
  int index;
  bool loop;
};

// Loads the real ice-cream scene for each test and finds its manager. Tests then put the scene
// into the state a step expects, start the step by a drop, a pointer drag or a direct call, let
// simulated time pass, and read the objects and the recorded cheers.
class IceCreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    // The screen lives outside the engine, so it is reset here to keep an earlier test's settings
    // from changing the pointer coordinates.
    tc::screen() = tc::Screen{};
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
    // Attached before the scene loads, so cheers made during its start are recorded too. Tests
    // therefore compare a count with an earlier one where such a sound might already have been
    // heard.
    engine->trace().listen([this](const nlohmann::json& line) {
      if (line.value("kind", "") == "cheer")
        heard.push_back({line.value("index", -1), line.value("mode", "") == "loop"});
    });
    engine->loadSceneNow("IceCream");
    ASSERT_EQ(engine->sceneLoadError(), "");
    tick();
    m = engine->findObjectOfType<tc::IceCream_Manager>();
    ASSERT_NE(m, nullptr);
  }
  void TearDown() override { engine.reset(); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  // Rounds to the nearest frame instead of cutting off. A float delay of 2.8 is slightly below
  // 2.8, so 2.8 - 0.1 gives just under 162 frames, and truncation would run only 161.
  void seconds(double s) { tick(static_cast<int>(std::lround(s * 60))); }
  // Counts how often cheer k was played once; its looped starts are ignored.
  int cheers(int k) {
    int n = 0;
    for (auto& h : heard) n += (h.index == k && !h.loop) ? 1 : 0;
    return n;
  }
  // Puts a piece on a receiver as a drag would, armed.
  void drop(tc::SceneObject* piece, tc::SceneObject* on) {
    // Moves the piece straight onto the receiver without any pointer. It has to be active and
    // armed before the frames run, and two frames are allowed for the overlap to be noticed and
    // handled.
    piece->setActive(true);
    tc::kit::arm(piece);
    piece->setPosition(on->position());
    tick(2);
  }
  // Dereferences without a check, so the object must carry an Animator.
  tc::Animator& animatorOf(const tc::Ref<tc::SceneObject>& o) { return *o->get<tc::Animator>(); }
  std::unique_ptr<tc::Engine> engine;
  tc::IceCream_Manager* m = nullptr;
  std::vector<Heard> heard;
};

// ---- the mixing bowl's rows -----------------------------------------------------------

struct BowlRow {
  // Rows hold field names, not pointers, because they are built before any scene exists. The
  // piece's name also becomes the name of its test case, so it must be unique among the rows.
  const char* piece;  // field of the manager holding the piece
  const char* hand;   // field of the hand the drop hides
  const char* clip;
  float delay;
  int cheer;            // the manager step's cheer, heard at the delay
  const char* arrives;  // field of what the step brings (active within 1.1 s after it)
};

class BowlRowTest : public IceCreamTest, public ::testing::WithParamInterface<BowlRow> {
 protected:
  // Looks the member up through the manager's type information, which lets a row name it as a
  // string. The name must match a registered object field exactly.
  tc::SceneObject* field(const char* name) { return m->typeInfo().findField(name)->objectAt(*m, 0); }
};

TEST_P(BowlRowTest, ThePieceGoesInWithItsClipAndItsStepFollowsAfterItsDelay) {
  const BowlRow& row = GetParam();
  seconds(1.2);  // the bowl has slid in
  tc::SceneObject* hand = field(row.hand);
  // Switched on by the test so that the drop visibly hides it.
  hand->setActive(true);
  tc::SceneObject* piece = field(row.piece);
  drop(piece, m->Main_Bowl.get());
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_FALSE(hand->activeSelf());
  // With its trigger off, the bowl cannot take another piece while this one is still pouring.
  EXPECT_FALSE(m->Main_Bowl->get<tc::BoxTrigger>()->enabled());
  tc::Animator& bowl = animatorOf(m->Main_Bowl);
  EXPECT_TRUE(bowl.enabled());
  ASSERT_NE(bowl.current(), nullptr);
  EXPECT_EQ(bowl.current()->name, row.clip);
  // Several rows share a cheer number, so only the increase over this count says that the step
  // ran.
  int before = cheers(row.cheer);
  // For a delay of 2.8 s, which is 168 frames, the two checks fall 164 and 173 frames after the
  // piece is placed, counting the two frames inside drop. The cheer must come between them.
  seconds(row.delay - 0.1);
  EXPECT_EQ(cheers(row.cheer), before);
  seconds(0.15);
  EXPECT_EQ(cheers(row.cheer), before + 1);
  tc::SceneObject* next = field(row.arrives);
  // Waits up to 66 frames, 1.1 s, and stops at the first frame in which the object is active, so
  // one that appears only briefly is still seen.
  for (int i = 0; i < 66 && !next->activeSelf(); ++i) tick();
  EXPECT_TRUE(next->activeSelf()) << row.arrives << " did not come after " << row.piece;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BowlRowTest,
    ::testing::Values(BowlRow{"sugarBottle", "itemHand", "icecream/pour_sugar", 2.8f, 0, "flour_bag"},
                      BowlRow{"flour_bag", "itemHand", "icecream/pour_flour", 2.8f, 1, "Oil_Bottle"},
                      BowlRow{"Oil_Bottle", "itemHand", "icecream/pour_oil", 2.8f, 2, "egg_bowl"},
                      // The egg's step sends its empty bowl away, then brings the salt.
                      BowlRow{"egg_bowl", "itemHand", "icecream/crack_egg", 3.5f, 3, "egg_bowl"},
                      BowlRow{"Salt_bottle", "itemHand", "icecream/pour_salt", 3.5f, 0, "milk_bottle"},
                      BowlRow{"milk_bottle", "milkHand", "icecream/pour_milk", 3.5f, 2, "butterCube_Bowl"},
                      BowlRow{"butterCube_Bowl", "milkHand", "icecream/add_butter", 2.8f, 0, "KetchupGrid"}),
    [](const ::testing::TestParamInfo<BowlRow>& i) { return std::string(i.param.piece); });

// ---- the tray's spoon table ------------------------------------------------------------

TEST_F(IceCreamTest, FiveSpoonfulsShrinkTheBatterAndBurstOverTheirCupsASixthDoesNothing) {
  // Puts the scene at the second table, as if the bowl's steps were already done.
  m->table1->setActive(false);
  m->table2->setActive(true);
  m->mainTray->setActive(true);
  m->mainTray->setLocalPosition({-500, -150, 0});
  m->AtaBowl->setActive(true);
  tick();
  // What one spoonful must leave behind: the scale of the remaining batter, the cheer number, and
  // the tray child over which the stars burst.
  struct Scoop {
    float batter;
    int cheer;
    int burstAt;
  };
  // Batter values are absolute scales, not factors: the second scoop ends at 0.85, not at 0.9 *
  // 0.85. The bursts skip tray child 2, and the fifth scoop uses cheer 0 again.
  const Scoop scoops[] = {{0.9f, 0, 0}, {0.85f, 1, 1}, {0.8f, 2, 3}, {0.7f, 3, 4}, {0.6f, 0, 5}};
  auto* tray = m->mainTray->get<tc::IceCreamCollisions>();
  for (int k = 0; k < 5; ++k) {
    int before = cheers(scoops[k].cheer);
    // Each round is one new overlap, which is why the spoon has to be moved away again afterwards;
    // left on the tray, it would not enter it anew.
    drop(m->spoon.get(), m->mainTray.get());
    m->spoon->setLocalPosition({170, 150, 0});  // home, as after a real drag
    EXPECT_EQ(tray->spoonCounter, k + 1);
    EXPECT_FALSE(m->spoon->activeSelf());
    EXPECT_EQ(animatorOf(m->mainTray).current()->name, "icecream/scoop_" + std::to_string(k + 1));
    seconds(0.5);
    // Both batter children are checked because they have to shrink together.
    for (int child : {1, 3}) EXPECT_FLOAT_EQ(m->AtaBowl->child(child)->localScale().x, scoops[k].batter);
    seconds(1.85);
    EXPECT_EQ(cheers(scoops[k].cheer), before + 1) << "scoop " << k + 1;
    tc::Vec3 at = m->mainTray->child(scoops[k].burstAt)->position();
    bool burst = false;
    // Effects are matched by position, since any of the effects in the scene could be the burst.
    // It has to lie within a thousandth of a unit of the tray child.
    for (auto* p : engine->findObjectsOfType<tc::ParticleEffect>())
      burst = burst || (p->object().position() - at).length() < 1e-3f;
    EXPECT_TRUE(burst) << "no stars over tray child " << scoops[k].burstAt;
    EXPECT_TRUE(m->spoon->activeSelf());
  }
  // Its work done, the spoon leaves with the bowl and is no piece any more.
  EXPECT_FALSE(m->spoon->get<tc::BoxTrigger>()->enabled());
  EXPECT_FALSE(m->mainTray->activeSelf());
  // The tray and its trigger are switched on again by hand, so that the sixth overlap really
  // reaches the receiver and is refused there.
  m->mainTray->setActive(true);
  m->mainTray->get<tc::BoxTrigger>()->setEnabled(true);
  // Takes the size of the whole list, so any further cheer, looped or not, would fail the test.
  size_t heardBefore = heard.size();
  drop(m->spoon.get(), m->mainTray.get());
  m->spoon->setLocalPosition({170, 150, 0});
  seconds(2.5);
  EXPECT_GE(tray->spoonCounter, 6);  // counted on every overlap, and nothing more
  EXPECT_TRUE(m->spoon->activeSelf());
  EXPECT_EQ(heard.size(), heardBefore);
}

// ---- the rows that keep the piece ------------------------------------------------------

struct KeptRow {
  const char* name;
  std::function<void(tc::IceCream_Manager&)> setUp;  // the scene as the step before leaves it
  // These are functions of the manager because the rows are created when the tests are registered,
  // before there is a scene to point into.
  std::function<tc::SceneObject*(tc::IceCream_Manager&)> piece, receiver, hand;
  std::function<bool(tc::IceCream_Manager&)> stepRan;  // the manager step's first sign
};

class KeptRowTest : public IceCreamTest, public ::testing::WithParamInterface<KeptRow> {};

// Taken while still held: the piece stays, let go where it is, for the step's tweens.
TEST_P(KeptRowTest, ThePieceStaysAndTheStepRunsAtOnce) {
  const KeptRow& row = GetParam();
  row.setUp(*m);
  tick();
  tc::SceneObject* piece = row.piece(*m);
  tc::SceneObject* receiver = row.receiver(*m);
  tc::SceneObject* hand = row.hand(*m);
  hand->setActive(true);
  tc::Camera* cam = engine->mainCamera();
  tc::Vec3 pressedAt = piece->position();
  // Presses on the piece's centre and moves to the receiver's, both converted to screen
  // coordinates. The pointer stays down through the checks below, so the step has to start without
  // a release.
  engine->input().pointerDown(cam->worldToScreenPoint(piece->position()).xy());
  tick();
  engine->input().pointerMove(cam->worldToScreenPoint(receiver->position()).xy());
  tick(3);
  EXPECT_TRUE(piece->activeSelf());
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_FALSE(piece->get<tc::BoxTrigger>()->enabled());
  EXPECT_FALSE(receiver->get<tc::BoxTrigger>()->enabled());
  // A drag left enabled would keep pulling the piece to the pointer and fight the step's own
  // movement.
  EXPECT_FALSE(piece->get<tc::DragPiece>()->enabled());
  EXPECT_TRUE(row.stepRan(*m));
  // The pointer no longer moves it, and its release does not send it back.
  engine->input().pointerMove({5, 5});
  tick();
  engine->input().pointerUp({5, 5});
  tick();
  tc::Vec3 pointer = cam->screenToWorldPoint({5, 5, 0});
  // The pointer is now in the corner of the screen. The piece must be more than 3 units away from
  // it, so it did not follow, and more than 1 unit from where it was pressed, so it was not sent
  // back. Depth is left out of both distances.
  EXPECT_GT((piece->position() - pointer).xy().length(), 3);
  EXPECT_GT((piece->position() - pressedAt).xy().length(), 1);
}

// Each row names its own first sign that the step began: the tray has become a child of the
// freezer, the card has shrunk below 0.7, or the face shows image 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeptRowTest,
    ::testing::Values(KeptRow{"trayIntoTheFreezer",
                              [](tc::IceCream_Manager& m) {
                                m.table1->setActive(false);
                                m.table2->setActive(true);
                                m.Freezer->setActive(true);
                                m.Freezer->setLocalPosition({517, -150, 0});
                                m.tray_For_Freezer->setActive(true);
                                tc::kit::arm(m.tray_For_Freezer.get());
                              },
                              [](tc::IceCream_Manager& m) { return m.tray_For_Freezer.get(); },
                              [](tc::IceCream_Manager& m) { return m.Freezer.get(); },
                              [](tc::IceCream_Manager& m) { return m.freezerHand.get(); },
                              [](tc::IceCream_Manager& m) { return m.tray_For_Freezer->parent() == m.Freezer.get(); }},
                      KeptRow{"cardIntoTheMachine",
                              [](tc::IceCream_Manager& m) {
                                m.table1->setActive(false);
                                m.table3->setActive(true);
                                m.CashPanel->setActive(true);
                                m.card->setActive(true);
                                m.card->setLocalPosition({646, -190, 0});
                                tc::kit::arm(m.card.get());
                              },
                              [](tc::IceCream_Manager& m) { return m.card.get(); },
                              [](tc::IceCream_Manager& m) { return m.CashPanel->child(8); },
                              [](tc::IceCream_Manager& m) { return m.atmHand.get(); },
                              [](tc::IceCream_Manager& m) { return m.card->localScale().x < 0.7f; }},
                      KeptRow{"cupToTheFace",
                              [](tc::IceCream_Manager& m) {
                                m.table1->setActive(false);
                                m.CharacterBg->setActive(true);
                                m.cup->setActive(true);
                                m.cup->setParent(m.CharacterTable.get(), false);
                                m.cup->setLocalPosition({0, -20, 0});
                                tc::kit::makeDraggable(m.cup.get());
                              },
                              [](tc::IceCream_Manager& m) { return m.cup.get(); },
                              [](tc::IceCream_Manager& m) { return &m.characterFace->object(); },
                              [](tc::IceCream_Manager& m) { return m.characHand.get(); },
                              [](tc::IceCream_Manager& m) {
                                return m.characterFace->sprite == m.characterface_images.at(2);
                              }}),
    [](const ::testing::TestParamInfo<KeptRow>& i) { return std::string(i.param.name); });

TEST_F(IceCreamTest, TheCardSlidesIntoTheSlotAndIsAcceptedThreeSecondsAfterItsDrop) {
  m->table1->setActive(false);
  m->table3->setActive(true);
  m->CashPanel->setActive(true);
  // The card starts away from the slot, and drop then moves it onto child 8 of the cash panel, the
  // receiver.
  m->card->setLocalPosition({646, -190, 0});
  drop(m->card.get(), m->CashPanel->child(8));
  EXPECT_TRUE(m->card->activeSelf());
  int praised = cheers(13);
  // Counting the two frames of drop, the checks come 65, 176 and 185 frames after the card is
  // placed. By the first it lies turned in the slot, at the second it is not yet accepted, and at
  // the third, past 180 frames or 3 s, it is.
  seconds(1.05);
  tc::Canvas* own = m->card->get<tc::Canvas>();
  // A canvas of its own with overridden sorting lets the card be drawn behind one part of the
  // machine and in front of others.
  EXPECT_TRUE(own->overrideSorting);
  EXPECT_EQ(own->sortingLayerName, "UI");
  EXPECT_EQ(own->sortingOrder, 1);  // under the machine's front (2)
  EXPECT_NEAR(m->card->localPosition().x, 190, 0.5);
  EXPECT_NEAR(m->card->localPosition().y, 136, 0.5);
  EXPECT_NEAR(m->card->localEuler().z, -90, 0.5);
  seconds(1.85);
  EXPECT_EQ(cheers(13), praised);
  seconds(0.15);
  EXPECT_EQ(cheers(13), praised + 1);  // atmDone
  EXPECT_NEAR(m->card->localPosition().y, 220, 0.5);
}

// ---- the face: the bite 0.75 s after the cup arrives ---------------------------------------

TEST_F(IceCreamTest, TheFaceChangesAtOnceAndTheBiteFollowsAfterThreeQuartersOfASecond) {
  // The receiver component sits on the face's own object; without it the drop below would have
  // nothing to react to it.
  auto* face = m->characterFace->object().get<tc::IceCreamCollisions>();
  ASSERT_NE(face, nullptr);
  int bites = cheers(16);
  m->CharacterBg->setActive(true);
  m->table1->setActive(false);
  m->cup->setActive(true);
  m->cup->setParent(m->CharacterTable.get(), false);
  tc::kit::makeDraggable(m->cup.get());
  tick();
  drop(m->cup.get(), &m->characterFace->object());
  EXPECT_EQ(m->characterFace->sprite, m->characterface_images.at(2));
  // 44 frames after the cup is placed, one short of the 45 that make 0.75 s, there must be no bite
  // yet; 6 frames later there must be one.
  seconds(0.7);
  EXPECT_EQ(cheers(16), bites);
  seconds(0.1);
  EXPECT_EQ(cheers(16), bites + 1);
  seconds(0.8);
  // After the bite the cup has shrunk to nothing, the face has moved on to image 1 and the next
  // button is offered.
  EXPECT_NEAR(m->cup->localScale().x, 0, 1e-4);
  EXPECT_EQ(m->characterFace->sprite, m->characterface_images.at(1));
  EXPECT_TRUE(m->next6->activeSelf());
}

// ---- the machines ----------------------------------------------------------------------

class MachinesTest : public IceCreamTest {
 protected:
  // The base SetUp has to run first, since it loads the scene and finds the manager used here. The
  // third table is then shown with the cup in place and the machine buttons enabled, so a button
  // that is locked later was locked by a running machine.
  void SetUp() override {
    IceCreamTest::SetUp();
    m->table1->setActive(false);
    m->table3->setActive(true);
    m->cup->setActive(true);
    m->cup->setLocalPosition({0, -290, 0});
    for (int k = 0; k < 3; ++k) tc::kit::button(m->iceCreamMachines->child(k)).setEnabled(true);  // child 3 is the hand
    tick();
  }
  bool interactable(int k) { return tc::kit::button(m->iceCreamMachines->child(k)).isInteractable(); }
};

TEST_F(MachinesTest, TheRunningMachinePressedAgainStartsOverFullAndKeepsTheOthersLocked) {
  // Counted from the second press, the cup arrives after 0.5 s, its clip has played 1 s at 1.5 s,
  // and the run is over by 3.1 s. Steps left over from the first run would show up as an early
  // unlock in between.
  m->IceCreamMachineWork(2);
  seconds(2.0);  // arrived 1.5 s ago: the hopper starts emptying at 2 s
  EXPECT_FALSE(interactable(0));
  m->IceCreamMachineWork(2);
  // The second press must undo the progress of the first at once: the hopper is full, and the
  // cream is hidden and empty again.
  EXPECT_FLOAT_EQ(m->Ice_machines_layer[2]->fillAmount(), 1);
  EXPECT_FALSE(m->cream_mainParent->activeSelf());
  for (auto& layer : m->creamOnCup) EXPECT_EQ(layer->fillAmount(), 0);
  // The first run would have ended here and unlocked the others.
  seconds(1.5);
  EXPECT_FALSE(interactable(0));
  EXPECT_FALSE(interactable(1));
  // The running machine keeps its own button usable, which is what makes a restart possible.
  EXPECT_TRUE(interactable(2));
  tc::Animator& cupFill = animatorOf(m->cup);
  EXPECT_TRUE(cupFill.enabled());
  EXPECT_NEAR(cupFill.clipTime(), 1.0, 0.05);  // restarted at the second arrival
  seconds(1.6);
  EXPECT_TRUE(interactable(0));
  EXPECT_FLOAT_EQ(m->Ice_machines_layer[2]->fillAmount(), 0);
  // Each layer takes the image with the same index from the set of machine 2, so all_Creams3 needs
  // at least as many entries as creamOnCup.
  for (size_t k = 0; k < m->creamOnCup.size(); ++k) EXPECT_EQ(m->creamOnCup[k]->sprite, m->all_Creams3[k]);
}

TEST_F(MachinesTest, AMachineOutsideTheThreeOnlyClicksAndHidesTheCream) {
  m->cream_mainParent->setActive(true);
  // Index 3 is one past the last machine, so it must not lock a button or start a run.
  m->IceCreamMachineWork(3);
  EXPECT_FALSE(m->cream_mainParent->activeSelf());
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(interactable(k));
  // Longer than a complete run of about 3 s, so a next button shown at the end of a run would have
  // appeared by now.
  seconds(3.5);
  EXPECT_FALSE(m->next3->activeSelf());
}

// next3 pressed while a third machine pours, one second after the second run
// ended: the toppings get a full cup, and neither that run nor the next button
// the second run would show follows them.
TEST_F(MachinesTest, NextPressedWhileAMachinePoursLeavesTheCupFullAndNothingBehind) {
  m->IceCreamMachineWork(0);
  // Just past the end of a run, when the other machines are unlocked again and the next one can be
  // started.
  seconds(3.05);
  ASSERT_TRUE(interactable(1));
  m->IceCreamMachineWork(1);
  seconds(3.05);
  ASSERT_TRUE(m->next3->activeSelf());
  m->IceCreamMachineWork(2);
  seconds(0.2);  // on its way: the cream is hidden
  // At 0.2 s the cup is still on its way, as it arrives only after 0.5 s. The method therefore has
  // to stop the run, fill the cream and put the cup back itself.
  m->n3Work();
  EXPECT_FALSE(m->next3->activeSelf());
  // Outlasts what the third run had left, so a delayed step that was not cancelled would hide the
  // cream, move the cup or show next3 again before the checks.
  seconds(5);
  EXPECT_TRUE(m->cream_mainParent->activeSelf());
  for (auto& layer : m->creamOnCup) EXPECT_EQ(layer->fillAmount(), 1);
  EXPECT_FALSE(m->next3->activeSelf());
  // An animator still running would go on writing the fill amounts and could empty the finished
  // cup.
  EXPECT_FALSE(animatorOf(m->cup).enabled());
  EXPECT_NEAR(m->cup->localPosition().x, 0, 1e-3);
}

// ---- the freezer -----------------------------------------------------------------------

TEST_F(IceCreamTest, TheFreezerHumsWhileTheCupcakesRiseThenOpens) {
  m->table1->setActive(false);
  m->table2->setActive(true);
  m->Freezer->setActive(true);
  // The test enables the switch itself, so finding it disabled below shows that the press locked
  // it.
  tc::kit::button(m->freezerSwitch.get()).setEnabled(true);
  m->FreezerSwicthWork();
  tc::EntityId loop = tc::SoundManager::instance->loopSource->id();
  auto& audio = static_cast<tc::NullAudio&>(engine->audio());
  // The hum is compared by clip name, taken from cheer 14, because the audio log identifies clips
  // that way.
  std::string hum = tc::SoundManager::instance->cheer(14)->name;
  EXPECT_EQ(audio.current(loop), hum);
  EXPECT_FALSE(tc::kit::button(m->freezerSwitch.get()).enabled());
  // At 5.95 s the loop still runs and cheer 15 has not been heard. A tenth of a second later, at
  // 6.05 s, the loop has stopped and the cheer has played exactly once.
  seconds(0.1 + 5.85);
  EXPECT_EQ(audio.current(loop), hum);
  EXPECT_EQ(cheers(15), 0);
  seconds(0.1);
  EXPECT_EQ(audio.current(loop), "");
  EXPECT_EQ(cheers(15), 1);
  // Full white with full opacity means that the fade-in of each cake has finished by the time the
  // freezer opens.
  for (auto& cake : m->bakedCakes) EXPECT_EQ(cake->color, (tc::Color{1, 1, 1, 1}));
  EXPECT_TRUE(m->Freezer->child(1)->activeSelf());
  EXPECT_FALSE(m->Freezer->child(2)->activeSelf());
}

// ---- the cup ---------------------------------------------------------------------------

TEST_F(IceCreamTest, TheChosenCupcakeIsStoredShowsItsCupFrontAndTheOthersTakeNoPress) {
  m->table1->setActive(false);
  m->table2->setActive(true);
  // Every cup is made pressable first, so the locked state checked below can only come from the
  // choice.
  for (auto& c : m->last_cup_Cakes) tc::kit::button(c.get()).setEnabled(true);
  m->cupSelection(1);
  // The index is stored as it was passed and also picks the front image, so choice 1 gives
  // allCuptFronts[1]. It must be a valid index into that list.
  EXPECT_EQ(engine->prefs().getInt("cup"), 1);
  EXPECT_EQ(m->cupfront->sprite, m->allCuptFronts.at(1));
  // The loop covers the chosen cup as well, so a second press cannot change the choice while the
  // tables are being swapped.
  for (auto& c : m->last_cup_Cakes) EXPECT_FALSE(tc::kit::button(c.get()).isInteractable());
  seconds(1.6);
  EXPECT_TRUE(m->table3->activeSelf());
  EXPECT_FALSE(m->table2->activeSelf());
}

// Once the grinder has made it batter nothing lies loose in the bowl any more:
// neither the ingredients nor the sauce poured in among them.
TEST_F(IceCreamTest, TheGrinderLeavesNoLooseIngredientNorTheSauceInTheBowl) {
  m->KetchupIndex(1);
  m->next1Work();  // the sauce is poured into the bowl
  seconds(3);
  tc::SceneObject* bowl = m->Main_Bowl.get();
  ASSERT_TRUE(bowl->findChild("sauceInBowl")->activeSelf());
  m->beginDrag();
  seconds(0.7);  // one turn of the bar
  for (const char* loose :
       {"in_sugar", "in_flour", "in_oil", "in_egg", "in_salt", "in_milk", "in_butter", "in_foam", "sauceInBowl"})
    EXPECT_FALSE(bowl->findChild(loose)->activeSelf()) << loose;
  seconds(5);
  EXPECT_TRUE(m->Framing.at(8)->activeSelf());
  EXPECT_FALSE(bowl->findChild("sauceInBowl")->activeSelf());
}

// The batter takes the colour of the sauce stirred into it (the strawberry's
// is pink), in the bowl as it is mixed and in the bowl of table 2.
TEST_F(IceCreamTest, TheBatterIsTheColourOfTheChosenSauce) {
  std::vector<tc::Color> seen;
  for (int k = 0; k < 4; ++k) {
    m->KetchupIndex(k);
    tc::kit::beginFill(*m, {m->fill, m->val, m->Counter, m->loadingBar.get(), m->Framing}, tc::kit::kIceCreamMixer);
    seconds(5.5);
    tc::Color shown = m->Framing.at(7)->get<tc::Image>()->color;
    EXPECT_EQ(m->AtaBowl->findChild("batter")->get<tc::Image>()->color, shown);
    EXPECT_FALSE(shown == tc::Color::white()) << "sauce " << k;
    for (const tc::Color& before : seen) EXPECT_FALSE(before == shown) << "sauce " << k;
    seen.push_back(shown);
    // Stirred again from the start for the next sauce.
    m->val = false;
    m->Counter = 0;
    m->loadingBar->setFillAmount(0);
  }
  const tc::Color& strawberry = seen.at(1);
  EXPECT_GT(strawberry.r, strawberry.g);
  EXPECT_GT(strawberry.b, strawberry.g);
}

}  // namespace

// The cup texts are the kitchen's instructions: each is said as it appears,
// not again while it stays, and again when it comes back.
TEST_F(IceCreamTest, EachCupTextIsSpokenWhenItAppearsAndNotAgainWhileItStays) {
  auto said = [this](const std::string& clip) {
    int n = 0;
    for (auto& p : static_cast<tc::NullAudio&>(engine->audio()).played()) n += (p.oneShot && p.clip == clip) ? 1 : 0;
    return n;
  };
  std::vector<std::string> errors;
  engine->trace().listen([&](const nlohmann::json& line) {
    if (line.value("kind", "") == "error") errors.push_back(line.value("text", ""));
  });
  tc::Text& text = *m->suggestions;
  for (tc::SceneObject* o = text.object().parent(); o; o = o->parent()) o->setActive(true);  // its table is out
  m->itemsComing();  // the tray slides in, then the text shows
  seconds(1);
  ASSERT_TRUE(text.object().activeInHierarchy());
  EXPECT_EQ(said("voice/select_all_cups"), 1);
  seconds(3);
  EXPECT_EQ(said("voice/select_all_cups"), 1) << "a text that stays is said once";
  text.object().setActive(false);
  tick();
  text.text = "Select any one Cup";
  text.object().setActive(true);
  tick(2);
  EXPECT_EQ(said("voice/select_one_cup"), 1);
  text.object().setActive(false);
  tick();
  text.object().setActive(true);
  tick(2);
  EXPECT_EQ(said("voice/select_one_cup"), 2) << "shown again, said again";
  EXPECT_EQ(said("voice/select_all_cups"), 1);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}
