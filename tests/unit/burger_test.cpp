// The burger kitchen's receiver tables, row by row on the real scene, and what
// a script cannot see: the pictures the patty and cheese choices reach, the
// frying's fades and sound, the cut pictures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "canvas_path.h"
#include "frame/game_manager.h"
#include "interaction/kit.h"
#include "kitchens/burger/burger_manager.h"
#include "kitchens/burger/vegetables_manager.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "sound/sound_manager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class BurgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    tc::screen() = tc::Screen{};
    tc::GameManager::Instance().selected_Pattie = 0;
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
    engine->loadSceneNow("burgerScene");
    ASSERT_EQ(engine->sceneLoadError(), "");
    tick();
    stove = engine->findObjectOfType<tc::BurgerManager>();
    veg = engine->findObjectOfType<tc::vegetablesManager>(true);
    ASSERT_NE(stove, nullptr);
    ASSERT_NE(veg, nullptr);
  }
  void TearDown() override { engine.reset(); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  void seconds(double s) { tick(static_cast<int>(s * 60 + 0.5)); }
  // An object by its path under Canvas.
  tc::SceneObject* at(const std::string& path) {
    tc::SceneObject* o = tctest::underCanvas(*engine, path);
    if (!o) ADD_FAILURE() << "no object Canvas/" << path;
    return o;
  }
  // The object and everything above it shown.
  static void showAll(tc::SceneObject* o) {
    for (; o; o = o->parent()) o->setActive(true);
  }
  int oneShots(const std::string& clip) {
    int n = 0;
    for (auto& p : static_cast<tc::NullAudio&>(engine->audio()).played()) n += (p.oneShot && p.clip == clip) ? 1 : 0;
    return n;
  }
  const std::string& spriteOf(tc::SceneObject* o) { return o->get<tc::Image>()->sprite->name; }
  std::unique_ptr<tc::Engine> engine;
  tc::BurgerManager* stove = nullptr;
  tc::vegetablesManager* veg = nullptr;
};

// ---- the receiver tables ---------------------------------------------------------------

struct Row {
  const char* name;
  const char* dragged;                                      // path under Canvas/
  const char* receiver;                                     // path under Canvas/
  const char* hand;                                         // path under Canvas/
  const char* clip;                                         // played on the receiver's animator; "" for none
  float delay;                                              // before the manager's step
  bool disarms;                                             // the receiver's trigger goes off
  const char* done;                                         // path under Canvas/ of what the manager's step shows
  float chain;                                              // seconds from the step until it shows that
  std::function<void(tc::vegetablesManager&)> before = {};  // the step that makes the piece
};

const Row kRows[] = {
    {"OilIntoThePan", "table_burger/oil_jaar_shadow", "table_burger/pan", "table_burger/oilHand", "burger/pour_oil",
     2.8f, true, "table_burger/stove/stoveSwitch/switchHint", 0},
    {"PattyIntoThePan", "table_burger/kabab", "table_burger/pan", "table_burger/pattyHand", "burger/patty_drop", 1.5f,
     true, "table_burger/loadingback", 0},
    {"CookedPattyOntoThePlate", "table_burger/pan/backedkabab", "table_burger/plate", "table_burger/cookedHand", "", 0,
     false, "table_burger/plate/cookedOnPlate", 0},
    {"OnionOntoTheTray", "table_veg/basket/b_onion", "table_veg/tray", "table_veg/basketHand", "", 0, true,
     "table_veg/tray/trayOnion", 0},
    {"CucumberOntoTheTray", "table_veg/basket/b_cucumber", "table_veg/tray", "table_veg/basketHand", "", 0, true,
     "table_veg/tray/trayCucumber", 0},
    {"TomatoOntoTheTray", "table_veg/basket/b_tomato", "table_veg/tray", "table_veg/basketHand", "", 0, true,
     "table_veg/tray/trayTomato", 0},
    {"KnifeOnTheOnion", "table_veg/Knife", "table_veg/tray/trayOnion/Onion", "table_veg/knifeHand", "burger/onion_cut1",
     2.6f, true, "table_veg/Knife", 0},
    {"KnifeOnTheCucumber", "table_veg/Knife", "table_veg/tray/trayCucumber/Cucumber", "table_veg/knifeHand",
     "burger/cucumber_cut1", 2.6f, true, "table_veg/Knife", 0},
    {"KnifeOnTheTomato", "table_veg/Knife", "table_veg/tray/trayTomato/tomato", "table_veg/knifeHand",
     "burger/tomato_cut1", 2.6f, true, "table_veg/Knife", 0},
    {"OnionIntoItsBowl", "table_veg/tray/trayOnion/onionforBowl", "table_veg/onion_bowl", "table_veg/bowlsHand",
     "burger/bowl_fill", 2, true, "table_veg/basketHand", 2.1f, [](tc::vegetablesManager& m) { m.onion3Done(); }},
    {"CucumberIntoItsBowl", "table_veg/tray/trayCucumber/cucmberforBowl", "table_veg/cucumber_bowl",
     "table_veg/bowlsHand", "burger/bowl_fill", 2, true, "table_veg/basketHand", 2.1f,
     [](tc::vegetablesManager& m) { m.cucmber3Done(); }},
    {"TomatoIntoItsBowl", "table_veg/tray/trayTomato/tomatoforBowl", "table_veg/tomato_bowl", "table_veg/bowlsHand",
     "burger/bowl_fill", 2, true, "table_veg/vegNext", 0, [](tc::vegetablesManager& m) { m.tomato2Done(); }},
    {"PattyOntoTheBun", "table_burger/pattyPlate/pattie", "table_burger/burgerPlate/bun", "table_burger/pattieHand", "",
     0, true, "table_burger/burgerPlate/bun/pattyOnBun", 0},
    {"KetchupOntoThePatty", "table_burger/ketchup_bottle", "table_burger/burgerPlate/bun", "table_burger/ketchupHand",
     "burger/ketchup_squeeze", 4.4f, true, "table_burger/cheeseGrid", 0},
    {"TomatoOntoTheBurger", "table_burger/tomato_bowl", "table_burger/burgerPlate/bun", "table_burger/itemsHand",
     "burger/add_tomato", 2.5f, true, "table_burger/itemsHand", 1.1f},
    {"OnionOntoTheBurger", "table_burger/onion_bowl", "table_burger/burgerPlate/bun", "table_burger/itemsHand",
     "burger/add_onion", 2.5f, true, "table_burger/itemsHand", 1.1f},
    {"CucumberOntoTheBurger", "table_burger/cucumber_bowl", "table_burger/burgerPlate/bun", "table_burger/itemsHand",
     "burger/add_cucumber", 2.5f, true, "table_burger/upperBunPlate", 0},
    {"UpperBunOntoTheBurger", "table_burger/upperBunPlate/upperbun", "table_burger/burgerPlate/bun",
     "table_burger/itemsHand", "", 0, true, "table_burger/burgerPlate/bun/upperBun", 0},
    {"BurgerToTheFace", "table_burger/characterPlate/burger", "table_burger/finalbg/character/face",
     "table_burger/characHand", "burger/eat", 2, true, "table_burger/lastNext", 0},
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class ReceiverRowTest : public BurgerTest, public ::testing::WithParamInterface<Row> {};

// The piece, placed on its receiver, is taken on the first physics step: the
// hand and the piece go, the receiver is off (the plate stays on), its clip
// plays, and the manager's step comes after the row's delay.
TEST_P(ReceiverRowTest, APieceOnItsReceiverRunsItsRow) {
  const Row& r = GetParam();
  if (r.before) {
    showAll(at("table_veg"));
    r.before(*veg);
    tick();
  }
  tc::SceneObject* piece = at(r.dragged);
  tc::SceneObject* receiver = at(r.receiver);
  tc::SceneObject* hand = at(r.hand);
  tc::SceneObject* done = at(r.done);
  ASSERT_TRUE(piece && receiver && hand && done);
  showAll(receiver);
  showAll(piece);
  hand->setActive(true);
  tc::kit::arm(piece);
  receiver->get<tc::BoxTrigger>()->setEnabled(true);
  if (auto* rc = receiver->get<tc::kit::DropReceiver>()) rc->setEnabled(true);
  // Whatever the step shows is not shown yet (a hand that the row itself hid is shown again by the step).
  done->setActive(done == hand || done == piece);
  tick();  // the receivers' start
  tc::Vec3 home = piece->position();
  piece->setPosition(receiver->position());
  tick();
  piece->setPosition(home);  // where it goes back to: shown again, it is off the receiver
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(receiver->get<tc::BoxTrigger>()->enabled(), !r.disarms);
  tc::Animator* anim = receiver->get<tc::Animator>();
  if (*r.clip) {
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->enabled());
    ASSERT_NE(anim->current(), nullptr);
    EXPECT_EQ(anim->current()->name, r.clip);
  } else if (anim) {
    EXPECT_FALSE(anim->enabled());
  }
  if (r.delay > 0) {
    EXPECT_FALSE(done->activeInHierarchy()) << r.done << " before the row's delay";
    seconds(r.delay - 0.1);
    EXPECT_FALSE(done->activeInHierarchy()) << r.done << " before the row's delay";
    seconds(0.15);
  }
  seconds(r.chain + 0.05);
  EXPECT_TRUE(done->activeInHierarchy()) << r.done << " after the row's delay";
}

INSTANTIATE_TEST_SUITE_P(Rows, ReceiverRowTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

// ---- choices ------------------------------------------------------------------------------

TEST_F(BurgerTest, TheLastPattyChosenReachesThePanThePlateTheBunTheServedBurgerAndTheFace) {
  for (int i : {2, 0, 1}) stove->index(i);
  EXPECT_EQ(tc::GameManager::Instance().selected_Pattie, 1);
  EXPECT_EQ(stove->item_pattie->sprite, stove->Item_Image_ch1[1]);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(stove->btns[b]->child(0)->activeSelf(), b == 1) << "ring " << b;
  stove->nextbtn_work();
  EXPECT_EQ(stove->kabab_in_Pan->sprite, stove->Item_Image_ch1[1]);
  EXPECT_EQ(stove->kabab_pan_wala->get<tc::Image>()->sprite, stove->Item_Image_ch1[1]);
  EXPECT_EQ(stove->baked_kabab_in_Pan->get<tc::Image>()->sprite, stove->backedKababs[1]);
  EXPECT_EQ(stove->baked_kabab_in_plate->get<tc::Image>()->sprite, stove->backedKababs[1]);
  stove->fake();
  EXPECT_FALSE(stove->enabled());
  EXPECT_TRUE(veg->enabled());
  tick();
  for (tc::Image* i :
       {veg->pattie.get(), veg->pattie_on_Bun.get(), veg->pattie_for_character.get(), veg->pattie_forface.get()})
    EXPECT_EQ(i->sprite, veg->pattiesImages[1]) << i->object().path();
  EXPECT_EQ(veg->pattiesImages[1], stove->backedKababs[1]);
}

TEST_F(BurgerTest, TheLastCheeseChosenIsOnTheBunTheServedBurgerAndTheFace) {
  int cheers = oneShots(tc::SoundManager::instance->cheer(1)->name);
  veg->cheese_index(0);
  veg->cheese_index(2);
  EXPECT_EQ(oneShots(tc::SoundManager::instance->cheer(1)->name), cheers + 2);
  EXPECT_EQ(tc::GameManager::Instance().selected_Cheese, 2);
  for (tc::Image* i : {veg->cheese_On_Bun.get(), veg->cheese_for_character.get(), veg->cheese_forface.get()})
    EXPECT_EQ(i->sprite, veg->cheeseImages[2]) << i->object().path();
  for (int b = 0; b < 3; ++b) EXPECT_EQ(veg->btns[b]->child(0)->activeSelf(), b == 2) << "ring " << b;
  EXPECT_TRUE(veg->nextBtn_forGrid->activeSelf());
}

// ---- frying and cutting -----------------------------------------------------------------

TEST_F(BurgerTest, ThePattyFriesForFiveSecondsWithItsSizzleThenTheSwitchTurnsTheStoveOff) {
  stove->index(0);
  stove->nextbtn_work();
  int sizzles = oneShots("sfx/fry");
  stove->kababInPanDone();
  EXPECT_EQ(oneShots("sfx/fry"), sizzles + 1);
  tc::Button* sw = stove->stoveSwitch->get<tc::Button>();
  seconds(4.9);
  EXPECT_FALSE(sw->enabled());
  EXPECT_EQ(stove->switchCount, 0);
  EXPECT_GT(stove->kabab_pan_wala->get<tc::Image>()->color.a, 0);
  seconds(0.15);
  EXPECT_TRUE(sw->enabled());
  EXPECT_EQ(stove->switchCount, 1);
  EXPECT_FALSE(stove->kabab_pan_wala->activeSelf());
  EXPECT_FLOAT_EQ(stove->baked_kabab_in_Pan->get<tc::Image>()->color.a, 1);
  EXPECT_FLOAT_EQ(stove->bar->get<tc::Image>()->fillAmount(), 1);
  stove->stove_switch_work();
  EXPECT_FALSE(sw->enabled());
  EXPECT_EQ(tc::SoundManager::instance->effectSource->clip, nullptr);  // the effect source stopped
  EXPECT_FALSE(stove->fire->isEmitting());
  EXPECT_TRUE(stove->baked_kabab_in_Pan->get<tc::BoxTrigger>()->enabled());
  EXPECT_TRUE(stove->plate->get<tc::BoxTrigger>()->enabled());
  // A press after the stove is off (the button is off too) changes nothing.
  stove->stove_switch_work();
  EXPECT_TRUE(stove->baked_pattie_hand->activeSelf());
}

struct Cuts {
  const char* vegetable;  // the field of vegetablesManager
  const char* stem;       // the pictures, stem_0 whole to stem_N fully cut
  int cuts;
};

void PrintTo(const Cuts& c, std::ostream* os) { *os << c.vegetable; }

class CutTest : public BurgerTest, public ::testing::WithParamInterface<Cuts> {};

// Each knife contact cuts the vegetable one picture further; after the last it
// is the piece for its bowl (with the last picture) and the knife cuts no more.
TEST_P(CutTest, EachCutShowsTheVegetableCutFurther) {
  const Cuts& c = GetParam();
  const tc::FieldInfo* f = veg->typeInfo().findField(c.vegetable);
  ASSERT_NE(f, nullptr);
  tc::SceneObject* onTray = f->objectAt(*veg, 0);
  tc::SceneObject* cut = onTray->child(0);
  tc::SceneObject* knife = veg->knife.get();
  showAll(onTray);
  veg->setEnabled(true);
  seconds(1.6);  // the tray and the first bowl in their places
  const std::string stem = std::string("burger/") + c.stem + "_";
  EXPECT_EQ(spriteOf(cut), stem + "0");
  tc::Vec3 home = knife->position();
  for (int k = 1; k <= c.cuts; ++k) {
    knife->setActive(true);
    knife->setPosition(cut->position());
    tick();
    knife->setPosition(home);
    EXPECT_FALSE(knife->activeSelf()) << "cut " << k;
    seconds(2.7);
    EXPECT_EQ(spriteOf(cut), stem + std::to_string(k)) << "after cut " << k;
  }
  EXPECT_NE(cut->name, onTray->name);  // renamed for its bowl
  EXPECT_TRUE(cut->activeSelf());
  knife->setActive(true);
  knife->setPosition(cut->position());
  seconds(0.5);
  EXPECT_TRUE(knife->activeSelf());
  EXPECT_EQ(spriteOf(cut), stem + std::to_string(c.cuts));
}

INSTANTIATE_TEST_SUITE_P(Vegetables, CutTest,
                         ::testing::Values(Cuts{"Onion", "onion", 3}, Cuts{"Cucumber", "cucumber", 3},
                                           Cuts{"Tomato", "tomato", 2}),
                         [](const ::testing::TestParamInfo<Cuts>& i) { return std::string(i.param.vegetable); });

// ---- the patty grid ------------------------------------------------------------------------

// The grid leaves once the patty is chosen: a patty button tapped in the frame
// before it moves brings back no next button (which would arm the pan again
// and bring back the patty's hand), so the patty fries once and the switch
// then turns the stove off.
TEST_F(BurgerTest, APattyButtonPressedAsTheGridLeavesArmsThePanNoSecondTime) {
  auto screenOf = [&](tc::SceneObject* o) { return engine->mainCamera()->worldToScreenPoint(o->position()).xy(); };
  auto click = [&](tc::SceneObject* o) {
    tc::Vec2 p = screenOf(o);
    engine->input().pointerDown(p);
    tick();
    engine->input().pointerUp(p);
    tick();
  };
  seconds(2);
  stove->oilDone();
  stove->stove_switch_work();
  seconds(0.7);
  click(stove->btns.at(0).get());
  ASSERT_TRUE(stove->nextBtn_forGrid->activeSelf());
  tc::Vec2 next = screenOf(stove->nextBtn_forGrid.get());
  tc::Vec2 beef = screenOf(stove->btns.at(0).get());
  engine->input().pointerDown(next);
  tick();
  engine->input().pointerUp(next);
  tick();  // the next button's click: the grid starts to leave
  // A quick tap, down and up within one frame, before the grid has moved.
  engine->input().pointerDown(beef);
  engine->input().pointerUp(beef);
  tick();
  seconds(1);
  EXPECT_FALSE(stove->nextBtn_forGrid->activeSelf());
  if (stove->nextBtn_forGrid->activeSelf()) click(stove->nextBtn_forGrid.get());  // as a child would
  for (int drop = 0; drop < 2; ++drop) {
    tc::SceneObject* patty = &stove->item_pattie->object();
    if (!patty->activeInHierarchy()) continue;
    patty->setPosition(stove->pan->position());
    seconds(2);
  }
  seconds(7);
  EXPECT_EQ(stove->switchCount, 1);
  stove->stove_switch_work();
  EXPECT_FALSE(stove->stove->child(1)->activeSelf());  // the flames are out
}

// ---- pieces that slide in ----------------------------------------------------------------

class SlideInTest : public BurgerTest {
 protected:
  tc::Vec2 screenOf(tc::SceneObject* o) { return engine->mainCamera()->worldToScreenPoint(o->position()).xy(); }
  // A press on the piece, a short move and the release.
  void grab(tc::SceneObject* o) {
    tc::Vec2 p = screenOf(o);
    engine->input().pointerDown(p);
    tick();
    engine->input().pointerMove(p + tc::Vec2{40, 40});
    tick(3);
    engine->input().pointerUp(p + tc::Vec2{40, 40});
    tick();
  }
};

// The first press of a piece makes its home: one while it slides in would make
// that a spot near the edge. The jug and the knife take presses once their hand shows.
TEST_F(SlideInTest, TheJugPressedWhileItSlidesInStillGoesHomeBesideTheStove) {
  tc::SceneObject* jug = stove->oil_jug.get();
  seconds(1.1);
  ASSERT_LT(jug->localPosition().x, -700);  // on its way in
  grab(jug);
  seconds(0.5);
  ASSERT_TRUE(stove->oilJug_hand->activeSelf());
  grab(jug);
  EXPECT_FLOAT_EQ(jug->localPosition().x, -595);
}

TEST_F(SlideInTest, TheKnifePressedWhileItSlidesInStillGoesHomeBesideTheTray) {
  showAll(veg->tableveg.get());
  tc::SceneObject* knife = veg->knife.get();
  veg->b_Onion();
  seconds(1.1);
  ASSERT_LT(knife->localPosition().x, -700);
  grab(knife);
  seconds(0.4);
  ASSERT_TRUE(veg->KnifeHand->activeSelf());
  grab(knife);
  EXPECT_FLOAT_EQ(knife->localPosition().x, -624);
}

}  // namespace
