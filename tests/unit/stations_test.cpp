// The kit's stations on small scenes of their own: the batter table, the
// chopping station and the choice grid, as every kitchen that has one uses it.
#include "interaction/stations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_types.h"
#include "interaction/drag.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "sound/sound_manager.h"

namespace {

using json = nlohmann::ordered_json;
constexpr double kFrame = 1.0 / 60.0;

// A kitchen manager with what the stations need of one.
class Kitchen : public tc::Behaviour {
 public:
  template <class C>
  static constexpr void bind(C& c) {
    c.method("opened", &Kitchen::opened);
  }
  int openings = 0;
  void opened() { ++openings; }
  // The batter table's fields, named as the kitchens name them.
  tc::Ref<tc::SceneObject> Main_Bowl, itemHand, Grinder, loadingback, rotateArrows;
  tc::Ref<tc::Image> loadingBar;
  tc::Tween fill;
  bool val = false;
  int32_t Counter = 0;
  std::vector<tc::Ref<tc::SceneObject>> Framing;
};

class StationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    if (!tc::Registry::get().has<Kitchen>()) tc::Registry::get().add<Kitchen>("TStationKitchen");
    tc::screen() = tc::Screen{};
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  }
  void TearDown() override { engine.reset(); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  void seconds(double s) { tick(static_cast<int>(s * 60 + 0.5)); }
  // Objects under a root canvas, with a camera, a sound service and the manager.
  void scene(json canvasChildren) {
    json objects = json::array(
        {{{"name", "Main Camera"}, {"Camera", json::object()}},
         // Cheers 0 to 6, one clip each.
         {{"use", "sound_service"},
          {"SoundManager",
           {{"arrayOfCheerUps",
             {"voice/yay", "sfx/sprinkle", "sfx/pour", "sfx/hit", "sfx/wrong", "sfx/click", "sfx/select"}}}}},
         {{"name", "manager"}, {"TStationKitchen", json::object()}},
         {{"name", "stars"}, {"ParticleEffect", json::object()}},
         {{"name", "Canvas"}, {"Canvas", json::object()}, {"children", canvasChildren}}});
    engine->addSceneData("test", json{{"objects", objects}});
    tick();
    m = engine->find("manager")->get<Kitchen>();
  }
  tc::SceneObject* obj(const std::string& name) {
    tc::SceneObject* o = engine->find(name, true);
    if (!o) ADD_FAILURE() << "no object " << name;
    return o;
  }
  float x(const std::string& name) { return obj(name)->localPosition().x; }
  tc::NullAudio& audio() { return static_cast<tc::NullAudio&>(engine->audio()); }
  // The one-shot clips played since the last call, in order.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    const auto& played = audio().played();
    for (size_t k = seen; k < played.size(); ++k)
      if (played[k].oneShot) out.push_back(played[k].clip);
    seen = played.size();
    return out;
  }
  std::string cheer(int k) { return tc::SoundManager::instance->cheer(k)->name; }
  std::string click() { return tc::SoundManager::instance->buttonClick->name; }
  std::string select() { return tc::SoundManager::instance->SelectClick->name; }
  int stars() { return static_cast<int>(engine->findObjectsOfType<tc::ParticleEffect>().size()); }
  static json thing(const std::string& name, float x, json extra = json::object()) {
    json o = {{"name", name}, {"pos", {x, 0}}, {"size", {160, 160}}, {"Image", json::object()}};
    for (auto& [k, v] : extra.items()) o[k] = v;
    return o;
  }
  static json piece(const std::string& name, float x, bool armed) {
    return thing(name, x,
                 {{"BoxTrigger", {{"enabled", armed}}},
                  {"Body2D", json::object()},
                  {"Drag", {{"isCanvasObject", armed}}},
                  {"Animator", {{"enabled", true}, {"clips", {"kit/plate_take"}}}}});
  }
  static json hand(const std::string& name) { return thing(name, 0, {{"active", false}}); }

  std::unique_ptr<tc::Engine> engine;
  Kitchen* m = nullptr;
  size_t seen = 0;
};

// ---- the batter table ---------------------------------------------------------------

class BatterTableTest : public StationsTest {
 protected:
  void SetUp() override {
    StationsTest::SetUp();
    json bowl = thing(" Mainbowl", 0,
                      {{"BoxTrigger", {{"enabled", false}}},
                       {"children",
                        {{{"name", "starPoint"}, {"pos", {0, 100}}},
                         {{"name", "in_sugar"}, {"Image", json::object()}},
                         {{"name", "in_milk"}, {"Image", json::object()}}}}});
    json framing = json::array();
    for (int k = 0; k < 4; ++k) framing.push_back({{"name", "f" + std::to_string(k)}, {"active", k == 0}});
    scene(json::array({bowl,
                       thing("flour", -2000),
                       thing("milk", 2000),
                       hand("itemHand"),
                       hand("milkHand"),
                       thing("grinder", -2000, {{"active", false}}),
                       thing("frame", 2000),
                       hand("arrows"),
                       {{"name", "bar"}, {"Image", {{"fill", 0}}}},
                       {{"name", "frames"}, {"children", framing}},
                       thing("cap", 0, {{"Button", json::object()}, {"Animator", {{"enabled", false}}}})}));
    m->Main_Bowl = obj(" Mainbowl");
    m->itemHand = obj("itemHand");
    m->Grinder = obj("grinder");
    m->loadingback = obj("frame");
    m->rotateArrows = obj("arrows");
    m->loadingBar = obj("bar")->get<tc::Image>();
    for (int k = 0; k < 4; ++k) m->Framing.push_back(obj("f" + std::to_string(k)));
  }
  tc::kit::BatterTable table() {
    return tc::kit::batterTableOf(*m, obj("stars"), *obj("starPoint"), {obj("in_sugar"), obj("in_milk")});
  }
};

TEST_F(BatterTableTest, AnIngredientInCheersStarsTheBowlAndArmsItAgain) {
  int before = stars();
  table().arrived(5);
  EXPECT_EQ(sounds(), std::vector<std::string>{cheer(5)});
  ASSERT_EQ(stars(), before + 1);
  EXPECT_TRUE(obj(" Mainbowl")->get<tc::BoxTrigger>()->enabled());
}

TEST_F(BatterTableTest, TheNextIngredientSlidesInThenItsHandShowsAfterTheClick) {
  table().arrive(6, obj("flour"));
  sounds();
  seconds(0.3);
  EXPECT_FALSE(obj("itemHand")->activeSelf()) << "the hand waits for the ingredient";
  seconds(0.3);
  EXPECT_FLOAT_EQ(x("flour"), tc::kit::kIngredientAt);
  EXPECT_EQ(sounds(), std::vector<std::string>{click()});
  EXPECT_TRUE(obj("itemHand")->activeSelf());
}

TEST_F(BatterTableTest, AnIngredientMayStopElsewhereWithItsOwnHandAndWorkOnArrival) {
  bool arrivedFirst = false;
  table().bringNext(obj("milk"), {.x = 550, .hand = obj("milkHand"), .arrived = [&] {
                                    arrivedFirst = !obj("milkHand")->activeSelf();
                                  }});
  seconds(0.6);
  EXPECT_FLOAT_EQ(x("milk"), 550);
  EXPECT_TRUE(arrivedFirst);
  EXPECT_TRUE(obj("milkHand")->activeSelf());
  EXPECT_FALSE(obj("itemHand")->activeSelf());
}

TEST_F(BatterTableTest, TheGrinderComesAfterWhatGoesFirstAndItsArrowsShowOnceItIsIn) {
  table().bringGrinder(tc::kit::steps(m).slide(obj(" Mainbowl"), 300), 0.2f);
  seconds(0.55);
  EXPECT_FLOAT_EQ(x(" Mainbowl"), 300);
  EXPECT_TRUE(obj("grinder")->activeSelf());
  seconds(0.5);
  EXPECT_FLOAT_EQ(x("frame"), tc::kit::BatterTable::kBarFrameAt);
  EXPECT_FALSE(obj("arrows")->activeSelf()) << "the grinder is on its way";
  seconds(0.75);
  EXPECT_FLOAT_EQ(x("grinder"), tc::kit::BatterTable::kGrinderAt);
  EXPECT_TRUE(obj("arrows")->activeSelf());
}

TEST_F(BatterTableTest, EachTurnOfTheBarShowsAPictureAndClearsTheLooseIngredients) {
  int done = 0;
  const tc::kit::FillSpec spec{0.5f, 3};
  table().grind(spec, [&] { ++done; });
  seconds(0.55);
  EXPECT_TRUE(obj("f1")->activeSelf());
  EXPECT_FALSE(obj("in_sugar")->activeSelf());
  EXPECT_FALSE(obj("in_milk")->activeSelf());
  table().stopGrinding();  // let go
  seconds(2);
  EXPECT_FALSE(obj("f2")->activeSelf());
  table().grind(spec, [&] { ++done; });  // turned again: the same bar goes on
  seconds(1.1);
  EXPECT_TRUE(obj("f3")->activeSelf());
  EXPECT_EQ(done, 1);
}

TEST_F(BatterTableTest, TheGrinderGoesAwayKeepingTheLastPicturesAndTakesNoMoreTurning) {
  m->Grinder->setActive(true);
  m->Grinder->setLocalPosition({tc::kit::BatterTable::kGrinderAt, 0, 0});
  for (auto& f : m->Framing) f->setActive(true);
  obj("arrows")->setActive(true);
  bool after = false;
  table().grinderAway({.delay = 0.5f, .keepFrom = 2}).call([&] { after = true; });
  EXPECT_FALSE(obj("f0")->activeSelf());
  EXPECT_FALSE(obj("f1")->activeSelf());
  EXPECT_TRUE(obj("f2")->activeSelf());
  EXPECT_TRUE(obj("f3")->activeSelf());
  EXPECT_FALSE(obj("arrows")->activeSelf());
  EXPECT_FALSE(obj("frame")->activeSelf());
  seconds(0.45);
  EXPECT_FLOAT_EQ(x("grinder"), tc::kit::BatterTable::kGrinderAt) << "it waits its delay";
  seconds(0.6);
  EXPECT_FLOAT_EQ(x("grinder"), tc::kit::BatterTable::kGrinderAway);
  EXPECT_TRUE(after);
}

TEST_F(BatterTableTest, ACapOpensThenItsMethodComesAndItsButtonGoesOffUnlessItMustStayOn) {
  tc::SceneObject* cap = obj("cap");
  obj("itemHand")->setActive(true);
  table().openCap(*cap, obj("itemHand"), &Kitchen::opened);
  EXPECT_FALSE(cap->get<tc::Button>()->enabled());
  EXPECT_TRUE(cap->get<tc::Animator>()->enabled());
  EXPECT_FALSE(obj("itemHand")->activeSelf());
  seconds(tc::kit::BatterTable::kCapOpening - 0.1);
  EXPECT_EQ(m->openings, 0);
  seconds(0.15);
  EXPECT_EQ(m->openings, 1);
  cap->get<tc::Button>()->setEnabled(true);
  table().openCap(*cap, nullptr, &Kitchen::opened, false);
  EXPECT_TRUE(cap->get<tc::Button>()->enabled());
}

// ---- the chopping station -------------------------------------------------------------

class ChoppingTest : public StationsTest {
 protected:
  void SetUp() override {
    StationsTest::SetUp();
    json onTray0 = {{"name", "onTray0"},
                    {"active", false},
                    {"children", {thing("cut0", 0, {{"BoxTrigger", {{"enabled", false}}}})}}};
    json tray = thing("tray", 2000, {{"BoxTrigger", {{"enabled", false}}}, {"children", {onTray0}}});
    json plate = thing("plate", -2000, {{"children", {piece("item0", 0, false), piece("item1", 200, false)}}});
    scene(json::array({plate, tray, piece("knife", -2000, true), thing("bowl0", 2000, {{"BoxTrigger", json::object()}}),
                       thing("bowl1", 2000, {{"BoxTrigger", {{"enabled", false}}}}), hand("plateHand"),
                       hand("knifeHand"), hand("bowlHand")}));
    obj("bowl0")->get<tc::BoxTrigger>()->setEnabled(false);
  }
  tc::kit::ChoppingStation station() {
    return {
        *m,
        {obj("plate"), obj("tray"), obj("knife"), obj("plateHand"), obj("knifeHand"), obj("bowlHand"), obj("stars")}};
  }
  tc::kit::ChopPiece first() {
    return {obj("item0"), obj("onTray0"), engine->find("cut0", true), "chopped0", obj("bowl0")};
  }
  tc::kit::ChopPiece second() { return {obj("item1"), obj("onTray0"), nullptr, "chopped1", obj("bowl1")}; }
  bool armed(const std::string& name) { return obj(name)->get<tc::BoxTrigger>()->enabled(); }
  using Station = tc::kit::ChoppingStation;
};

TEST_F(ChoppingTest, TheStationComesInAndOnlyTheFirstPieceIsArmedOnceItHasStopped) {
  station().setOut({obj("item0"), obj("item1")}, first());
  EXPECT_FALSE(obj("item0")->get<tc::Animator>()->enabled()) << "the pieces keep still";
  EXPECT_FALSE(obj("item1")->get<tc::Animator>()->enabled());
  seconds(1.2);
  EXPECT_FALSE(armed("item0")) << "armed before the bowl is in";
  seconds(0.4);
  EXPECT_FLOAT_EQ(x("plate"), Station::kPlateIn);
  EXPECT_FLOAT_EQ(x("tray"), Station::kTrayIn);
  EXPECT_FLOAT_EQ(x("bowl0"), Station::kBowlIn);
  EXPECT_EQ(sounds(), std::vector<std::string>(3, click()));
  EXPECT_TRUE(obj("plateHand")->activeSelf());
  EXPECT_TRUE(armed("item0"));
  EXPECT_TRUE(obj("item0")->get<tc::Animator>()->enabled());
  EXPECT_FALSE(armed("item1"));
}

TEST_F(ChoppingTest, APieceOnTheTrayShowsThereAndTheKnifeComesTakingNoPressUntilItHasStopped) {
  obj("plate")->setLocalPosition({Station::kPlateIn, 0, 0});
  int before = stars();
  station().onTray(first(), {.cheer = 4, .stars = obj("stars")});
  EXPECT_EQ(sounds(), std::vector<std::string>{cheer(4)});
  EXPECT_TRUE(obj("onTray0")->activeSelf());
  EXPECT_EQ(stars(), before + 1);
  seconds(1.2);  // the plate has gone; the knife is on its way
  EXPECT_FALSE(armed("knife")) << "a press while it slides in would make its home near the edge";
  EXPECT_FALSE(obj("knifeHand")->activeSelf());
  seconds(0.4);
  EXPECT_FLOAT_EQ(x("plate"), Station::kPlateOut);
  EXPECT_FLOAT_EQ(x("knife"), Station::kKnifeIn);
  EXPECT_TRUE(armed("knife"));
  EXPECT_TRUE(obj("knifeHand")->activeSelf());
}

TEST_F(ChoppingTest, ACutBringsTheKnifeBackAndArmsThePieceAgain) {
  obj("knife")->setActive(false);
  station().cut(first(), 1);
  EXPECT_EQ(sounds(), std::vector<std::string>{cheer(1)});
  EXPECT_TRUE(obj("knife")->activeSelf());
  EXPECT_TRUE(obj("knifeHand")->activeSelf());
  EXPECT_TRUE(armed("cut0"));
}

TEST_F(ChoppingTest, TheLastCutMakesTheChoppedPiecesForTheBowlAndItsHandPointsOnceTheTrayIsAside) {
  obj("tray")->setLocalPosition({Station::kTrayIn, 0, 0});
  obj("knife")->setActive(false);
  station().lastCut(first(), {.cheer = 3});
  EXPECT_EQ(sounds(), std::vector<std::string>{cheer(3)});
  tick();
  tc::SceneObject* chopped = engine->find("chopped0", true);
  ASSERT_NE(chopped, nullptr) << "the cut piece takes its new name";
  EXPECT_NE(chopped->get<tc::Drag>(), nullptr);
  EXPECT_FALSE(chopped->get<tc::BoxTrigger>()->isTrigger) << "solid, so the bowl's trigger reports it";
  EXPECT_TRUE(armed("bowl0"));
  EXPECT_FALSE(obj("bowlHand")->activeSelf()) << "the tray is still moving";
  seconds(0.55);
  EXPECT_FLOAT_EQ(x("tray"), Station::kTrayAside);
  EXPECT_FLOAT_EQ(x("knife"), Station::kKnifeOut);
  EXPECT_FALSE(obj("knife")->activeSelf()) << "the knife leaves unseen";
  EXPECT_TRUE(obj("bowlHand")->activeSelf());
}

TEST_F(ChoppingTest, ABowlHandPlacedInTheSceneShowsAtOnce) {
  station().lastCut(first(), {.handAtOnce = true});
  EXPECT_TRUE(obj("bowlHand")->activeSelf());
}

TEST_F(ChoppingTest, APieceWithNothingToCutIsNamedNotCrashedOn) {
  try {
    station().cut(second());
    ADD_FAILURE() << "no error";
  } catch (const tc::MissingReference& e) {
    EXPECT_NE(std::string(e.what()).find("has nothing to cut"), std::string::npos) << e.what();
  }
}

TEST_F(ChoppingTest, AFullBowlLeavesAndTheNextPieceIsArmedWithTheTrayOnceItsBowlIsIn) {
  obj("plate")->setLocalPosition({Station::kPlateOut, 0, 0});
  obj("tray")->setLocalPosition({Station::kTrayAside, 0, 0});
  obj("bowl0")->setLocalPosition({Station::kBowlIn, 0, 0});
  bool bowlGone = false;
  station().nextPiece(obj("bowl0"), second(), {.afterBowl = [&] { bowlGone = x("bowl0") == Station::kBowlOut; }});
  seconds(0.55);
  EXPECT_FLOAT_EQ(x("tray"), Station::kTrayIn);
  EXPECT_FLOAT_EQ(x("plate"), Station::kPlateIn);
  EXPECT_FALSE(armed("item1"));
  seconds(1.6);
  EXPECT_TRUE(bowlGone);
  EXPECT_FLOAT_EQ(x("bowl1"), Station::kBowlIn);
  EXPECT_TRUE(armed("item1"));
  EXPECT_TRUE(armed("tray"));
  EXPECT_TRUE(obj("plateHand")->activeSelf());
}

// ---- choice grids ---------------------------------------------------------------------

class ChoiceTest : public StationsTest {
 protected:
  void SetUp() override {
    StationsTest::SetUp();
    json buttons = json::array({thing("hand", 0, {{"TweenAnimation", json::object()}})});
    for (int k = 0; k < 3; ++k)
      buttons.push_back(thing("b" + std::to_string(k), 0, {{"children", {{{"name", "ring"}, {"active", false}}}}}));
    scene(json::array({{{"name", "grid"}, {"children", buttons}},
                       thing("topping", 0, {{"active", false}}),
                       thing("group", 0, {{"active", false}}),
                       thing("next", 0, {{"active", false}})}));
    for (int k = 0; k < 3; ++k) sprites.push_back(engine->assets().sprite("ui/hand"));
    sprites[1] = engine->assets().sprite("ui/bar_fill");
    for (int k = 0; k < 3; ++k) buttons_.push_back(obj("b" + std::to_string(k)));
  }
  std::vector<const tc::Sprite*> sprites;
  std::vector<tc::Ref<tc::SceneObject>> buttons_;
};

TEST_F(ChoiceTest, AChoicePlaysItsSoundsInTheirOrderShowsItsPictureRingsItsButtonAndBringsTheNext) {
  tc::kit::Choice c{.cheer = 5,
                    .pictures = {obj("topping")->get<tc::Image>()},
                    .sprites = &sprites,
                    .rings = &buttons_,
                    .group = obj("group"),
                    .next = obj("next")};
  tc::kit::choose(obj("grid"), 1, c);
  EXPECT_EQ(sounds(), (std::vector<std::string>{select(), cheer(5)}));
  EXPECT_FALSE(obj("hand")->activeSelf()) << "the grid's hand goes at the first choice";
  EXPECT_EQ(obj("topping")->get<tc::Image>()->sprite, sprites[1]);
  EXPECT_TRUE(obj("topping")->activeSelf());
  EXPECT_TRUE(obj("group")->activeSelf());
  EXPECT_TRUE(obj("next")->activeSelf());
  EXPECT_TRUE(obj("b1")->child("ring")->activeSelf());
  // Chosen again, otherwise: the cheer first this time, the ring moves.
  c.cheerFirst = true;
  tc::kit::choose(obj("grid"), 2, c);
  EXPECT_EQ(sounds(), (std::vector<std::string>{cheer(5), select()}));
  EXPECT_EQ(obj("topping")->get<tc::Image>()->sprite, sprites[2]);
  EXPECT_FALSE(obj("b1")->child("ring")->activeSelf());
  EXPECT_TRUE(obj("b2")->child("ring")->activeSelf());
}

TEST_F(ChoiceTest, AChoiceWithoutAClickOrPicturesOnlyCheersAndBringsTheNext) {
  tc::kit::choose(obj("grid"), 0, {.click = false, .cheer = 1, .next = obj("next")});
  EXPECT_EQ(sounds(), std::vector<std::string>{cheer(1)});
  EXPECT_TRUE(obj("next")->activeSelf());
  EXPECT_FALSE(obj("b0")->child("ring")->activeSelf());
}

}  // namespace
