// The kit's rules as the four kitchens meet them, on the real scenes through
// the real input path: a hand comes only for an action still to do, a piece
// that slides in goes home where its slide ends, one held press is one cut, a
// parked piece takes no press, a cap pops open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "canvas_path.h"
#include "frame/game_manager.h"
#include "kitchens/burger/burger_manager.h"
#include "kitchens/burger/burger_receivers.h"
#include "kitchens/burger/vegetables_manager.h"
#include "kitchens/cake/cake_manager.h"
#include "kitchens/icecream/icecream_manager.h"
#include "kitchens/pizza/pizza_manager.h"
#include "kitchens/pizza/pizza_manager2.h"
#include "kitchens/pizza/pizza_receivers.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Kitchen {
 public:
  explicit Kitchen(const std::string& scene) {
    tc::registerAllTypes();
    tc::GameManager::Instance().selected_Pattie = 0;
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
    engine->loadSceneNow(scene);
    if (!engine->sceneLoadError().empty()) throw std::runtime_error(engine->sceneLoadError());
    tick();
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  void seconds(double s) { tick(static_cast<int>(s * 60 + 0.5)); }
  template <class T>
  T& get() {
    T* t = engine->findObjectOfType<T>(true);
    if (!t) throw std::runtime_error("no manager in the scene");
    return *t;
  }
  // An object by its path under Canvas.
  tc::SceneObject* at(const std::string& path) {
    tc::SceneObject* o = tctest::underCanvas(*engine, path);
    if (!o) throw std::runtime_error("no object Canvas/" + path);
    return o;
  }
  // A table shown alone, as the kitchen's curtains leave it.
  void onlyTable(const std::string& shown, std::initializer_list<const char*> hidden) {
    for (const char* t : hidden) at(t)->setActive(false);
    at(shown)->setActive(true);
  }
  tc::Vec2 screenOf(tc::SceneObject* o) { return engine->mainCamera()->worldToScreenPoint(o->position()).xy(); }
  void press(tc::SceneObject* o) {
    finger = screenOf(o);
    engine->input().pointerDown(finger);
    tick();
  }
  // The finger moves onto o in frames steps (o's place read at each step: it may be moving).
  void moveOnto(tc::SceneObject* o, int frames) {
    tc::Vec2 from = finger;
    for (int i = 1; i <= frames; ++i) {
      finger = from + (screenOf(o) - from) * (static_cast<float>(i) / frames);
      engine->input().pointerMove(finger);
      tick();
    }
  }
  void moveBy(tc::Vec2 d) {
    finger = finger + d;
    engine->input().pointerMove(finger);
    tick();
  }
  // Held still where it is, with the small moves a child's finger makes.
  void hold(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) moveBy({i % 2 ? 2.0f : -2.0f, 0});
  }
  void release() {
    engine->input().pointerUp(finger);
    tick();
  }
  int oneShots(const std::string& clip) {
    int n = 0;
    for (auto& p : static_cast<tc::NullAudio&>(engine->audio()).played()) n += (p.oneShot && p.clip == clip) ? 1 : 0;
    return n;
  }
  std::unique_ptr<tc::Engine> engine;
  tc::Vec2 finger;
};

class KitchenRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { tc::screen() = tc::Screen{}; }
  void TearDown() override { tc::screen() = tc::Screen{}; }
  // The scene brought by setup to a step, then seconds into it, and the finger
  // pressed on piece.
  static std::unique_ptr<Kitchen> pressedAt(const char* scene, const std::function<void(Kitchen&)>& setup,
                                            double seconds, const char* piece) {
    auto k = std::make_unique<Kitchen>(scene);
    setup(*k);
    k->seconds(seconds);
    k->press(k->at(piece));
    return k;
  }
};

// ---- hands ------------------------------------------------------------------------------

// A piece used while its step is still bringing things in: the hand that step
// shows at the end of its slide stays hidden, now and later.
struct EarlyUse {
  const char* name;
  const char* scene;
  std::function<void(Kitchen&)> setup;  // up to the step that arms the piece
  double before;                        // seconds from the step to the drop
  const char* piece;                    // path under Canvas
  const char* target;
  std::function<tc::SceneObject*(Kitchen&)> hand;
  double watch;  // seconds the hand must stay hidden (until the next step's own hand)
};

void PrintTo(const EarlyUse& e, std::ostream* os) { *os << e.name; }

void pizzaSecondManager(Kitchen& k) {
  k.get<tc::PizzaManager>().setEnabled(false);
  k.get<tc::pizzaManager2>().setEnabled(true);
  k.onlyTable("table4", {"table1"});
  k.seconds(1);
}

const EarlyUse kEarlyUses[] = {
    {"BurgerPattyDroppedWhileTheGridLeaves", "burgerScene",
     [](Kitchen& k) {
       auto& m = k.get<tc::BurgerManager>();
       k.seconds(2);
       m.oilDone();
       m.stove_switch_work();
       k.seconds(0.7);
       m.index(0);
       m.nextbtn_work();
     },
     0.05, "table_burger/kabab", "table_burger/pan", [](Kitchen& k) { return k.get<tc::BurgerManager>().kabab_hand.get(); },
     4},
    {"PizzaDroppedOnTheOvenWhileItSlidesIn", "PizzaScene",
     [](Kitchen& k) {
       pizzaSecondManager(k);
       k.get<tc::pizzaManager2>().nextWorkFor_Oven();
     },
     0.65, "table4/PizzaForOven", "table4/Oven", [](Kitchen& k) { return k.get<tc::pizzaManager2>().OvenHand.get(); },
     4},
    {"PizzaSliceFedWhileThePlateSlidesIn", "PizzaScene",
     [](Kitchen& k) {
       pizzaSecondManager(k);
       k.get<tc::pizzaManager2>().finalNext();
     },
     3.1, "table5/plate_for_character/4", "table5/character/face",
     [](Kitchen& k) { return k.get<tc::pizzaManager2>().characHand.get(); }, 3},
    {"CakeFlourDroppedWhileItSlidesIn", "CakeScene",
     [](Kitchen& k) {
       k.seconds(1.5);
       k.get<tc::CakeManager>().sugarDone();
     },
     0.3, "table1/flour back", "table1/ Mainbowl", [](Kitchen& k) { return k.get<tc::CakeManager>().itemHand.get(); },
     2.5},
    {"IceCreamFlourDroppedWhileItSlidesIn", "IceCream",
     [](Kitchen& k) {
       k.seconds(1.5);
       k.get<tc::IceCream_Manager>().sugarDone();
     },
     0.3, "table1/flour back", "table1/ Mainbowl",
     [](Kitchen& k) { return k.get<tc::IceCream_Manager>().itemHand.get(); }, 2.5},
};

class EarlyUseTest : public KitchenRulesTest, public ::testing::WithParamInterface<EarlyUse> {};

TEST_P(EarlyUseTest, TheHandOfAnActionAlreadyTakenNeverShows) {
  const EarlyUse& e = GetParam();
  auto kitchen = pressedAt(e.scene, e.setup, e.before, e.piece);
  Kitchen& k = *kitchen;
  tc::SceneObject* piece = k.at(e.piece);
  k.moveOnto(k.at(e.target), 8);
  ASSERT_FALSE(piece->activeSelf() && piece->get<tc::BoxTrigger>()->enabled()) << "the receiver took nothing";
  k.release();
  for (int i = 0; i < static_cast<int>(e.watch * 60); ++i) {
    k.tick();
    ASSERT_FALSE(e.hand(k)->activeInHierarchy()) << "the hand showed " << i / 60.0 << " s after the drop";
  }
}

INSTANTIATE_TEST_SUITE_P(Kitchens, EarlyUseTest, ::testing::ValuesIn(kEarlyUses),
                         [](const ::testing::TestParamInfo<EarlyUse>& i) { return std::string(i.param.name); });

// ---- slides ----------------------------------------------------------------------------------

// A piece pressed while it slides in, and let go away from its receiver, goes
// home where its slide ends, not where it was pressed.
struct SlideHome {
  const char* name;
  const char* scene;
  std::function<void(Kitchen&)> setup;  // starts the slide
  double pressAt;                       // seconds into it: the piece in sight, still moving
  const char* piece;
  float home;  // local x where the slide ends
};

void PrintTo(const SlideHome& s, std::ostream* os) { *os << s.name; }

const SlideHome kSlideHomes[] = {
    {"PizzaFlourBag", "PizzaScene", [](Kitchen&) {}, 0.95, "table1/flour_back", -550},
    {"PizzaKnife", "PizzaScene",
     [](Kitchen& k) {
       auto& m = k.get<tc::PizzaManager>();
       k.onlyTable("table3", {"table1"});
       m.veg_plate();
       k.seconds(2.5);
       m.b_mashroomDone();
     },
     1.45, "table3/Knife", -624},
    {"CakeFlourBag", "CakeScene",
     [](Kitchen& k) {
       k.seconds(1.5);
       k.get<tc::CakeManager>().sugarDone();
     },
     0.3, "table1/flour back", -550},
    {"IceCreamFlourBag", "IceCream",
     [](Kitchen& k) {
       k.seconds(1.5);
       k.get<tc::IceCream_Manager>().sugarDone();
     },
     0.3, "table1/flour back", -550},
};

class SlideHomeTest : public KitchenRulesTest, public ::testing::WithParamInterface<SlideHome> {};

TEST_P(SlideHomeTest, APiecePressedWhileItSlidesInGoesHomeWhereTheSlideEnds) {
  const SlideHome& s = GetParam();
  auto kitchen = pressedAt(s.scene, s.setup, s.pressAt, s.piece);
  Kitchen& k = *kitchen;
  tc::SceneObject* piece = k.at(s.piece);
  ASSERT_GT(std::abs(piece->localPosition().x - s.home), 30) << "pressed after its slide";
  // Held, it stays under the finger: the slide goes on without it.
  k.moveBy({0, 120});
  k.hold(0.3);
  EXPECT_NEAR(k.screenOf(piece).y - k.finger.y, 0, 130);
  k.release();
  k.seconds(1);
  EXPECT_NEAR(piece->localPosition().x, s.home, 0.5f);
  // Pressed and let go again, still there.
  k.press(piece);
  k.moveBy({0, 150});
  k.release();
  EXPECT_NEAR(piece->localPosition().x, s.home, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Kitchens, SlideHomeTest, ::testing::ValuesIn(kSlideHomes),
                         [](const ::testing::TestParamInfo<SlideHome>& i) { return std::string(i.param.name); });

// ---- one stroke, one cut ------------------------------------------------------------------

// A knife or cutter held on its vegetable for nine seconds cuts once: hidden
// by the cut and shown again, it waits for a new press.
struct OneStroke {
  const char* name;
  const char* scene;
  std::function<void(Kitchen&)> setup;  // to the tool armed beside its vegetable
  const char* tool;
  const char* target;
  std::function<int(Kitchen&)> cuts;
};

void PrintTo(const OneStroke& s, std::ostream* os) { *os << s.name; }

const OneStroke kOneStrokes[] = {
    {"BurgerKnifeOnTheOnion", "burgerScene",
     [](Kitchen& k) {
       k.onlyTable("table_veg", {"table_burger"});
       auto& m = k.get<tc::vegetablesManager>();
       m.b_Onion();
       k.seconds(1.8);
     },
     "table_veg/Knife", "table_veg/tray/trayOnion/Onion",
     [](Kitchen& k) { return k.at("table_veg/tray/trayOnion/Onion")->get<tc::vegColl>()->onionCount; }},
    {"PizzaKnifeOnTheMushroom", "PizzaScene",
     [](Kitchen& k) {
       auto& m = k.get<tc::PizzaManager>();
       k.onlyTable("table3", {"table1"});
       m.veg_plate();
       k.seconds(2.5);
       m.b_mashroomDone();
       k.seconds(2.5);
     },
     "table3/Knife", "table3/tray/Mashroom/mashroom",
     [](Kitchen& k) { return k.at("table3/tray/Mashroom/mashroom")->get<tc::newPizaCol>()->mashroomCounter; }},
    {"PizzaCutterOnTheBakedPizza", "PizzaScene",
     [](Kitchen& k) {
       pizzaSecondManager(k);
       auto& m = k.get<tc::pizzaManager2>();
       m.StartCoroutine(m.pizaDone());
       k.seconds(10);
     },
     "table4/pizzaCutter", "table4/items/bakedPizza",
     [](Kitchen& k) { return k.get<tc::pizzaManager2>().BakedPizza->get<tc::OvenCOLIDE>()->pc; }},
};

class OneStrokeTest : public KitchenRulesTest, public ::testing::WithParamInterface<OneStroke> {};

TEST_P(OneStrokeTest, OneHeldPressCutsOnce) {
  const OneStroke& s = GetParam();
  Kitchen k(s.scene);
  s.setup(k);
  ASSERT_EQ(s.cuts(k), 0);
  k.press(k.at(s.tool));
  k.moveOnto(k.at(s.target), 10);
  k.hold(9);
  k.release();
  k.seconds(3);
  EXPECT_EQ(s.cuts(k), 1);
  // A new stroke is the next cut.
  k.press(k.at(s.tool));
  k.moveOnto(k.at(s.target), 10);
  k.release();
  EXPECT_EQ(s.cuts(k), 2);
}

INSTANTIATE_TEST_SUITE_P(Kitchens, OneStrokeTest, ::testing::ValuesIn(kOneStrokes),
                         [](const ::testing::TestParamInfo<OneStroke>& i) { return std::string(i.param.name); });

// ---- parked pieces -----------------------------------------------------------------------------

// In a window wider than 16:9 the burger's knife shows while it waits left of
// the stage: pressed there and held until it has been called in, it is not
// taken, and it stays at its place beside the tray, where its hand points.
TEST_F(KitchenRulesTest, TheBurgerKnifePressedWhileParkedStillComesIn) {
  tc::screen() = tc::Screen{3840, 1080};
  Kitchen k("burgerScene");
  k.onlyTable("table_veg", {"table_burger"});
  auto& m = k.get<tc::vegetablesManager>();
  m.b_Onion();
  k.seconds(0.6);
  tc::SceneObject* knife = m.knife.get();
  ASSERT_LT(knife->localPosition().x, -1000);
  k.press(knife);
  k.moveBy({100, 0});
  k.hold(1.2);
  ASSERT_FLOAT_EQ(knife->localPosition().x, -624);  // its slide has ended under the finger
  k.release();
  k.seconds(1.5);
  EXPECT_FLOAT_EQ(knife->localPosition().x, -624);
  EXPECT_TRUE(m.KnifeHand->activeSelf());
  // And it cuts.
  k.press(knife);
  k.moveOnto(k.at("table_veg/tray/trayOnion/Onion"), 10);
  k.release();
  EXPECT_EQ(k.at("table_veg/tray/trayOnion/Onion")->get<tc::vegColl>()->onionCount, 1);
}

// ---- caps --------------------------------------------------------------------------------------

struct Cap {
  const char* name;
  const char* scene;
  std::function<void(Kitchen&)> press;
};

void PrintTo(const Cap& c, std::ostream* os) { *os << c.name; }

const Cap kCaps[] = {
    {"CakeSugar", "CakeScene", [](Kitchen& k) { k.get<tc::CakeManager>().capWorking(); }},
    {"CakeMilk", "CakeScene", [](Kitchen& k) { k.get<tc::CakeManager>().milkCapBtnWork(); }},
    {"IceCreamSugar", "IceCream", [](Kitchen& k) { k.get<tc::IceCream_Manager>().capWorking(); }},
    {"IceCreamMilk", "IceCream", [](Kitchen& k) { k.get<tc::IceCream_Manager>().milkCapBtnWork(); }},
};

class CapTest : public KitchenRulesTest, public ::testing::WithParamInterface<Cap> {};

TEST_P(CapTest, ACapPopsOpen) {
  Kitchen k(GetParam().scene);
  int pops = k.oneShots("sfx/pop");
  GetParam().press(k);
  EXPECT_EQ(k.oneShots("sfx/pop"), pops + 1);
}

INSTANTIATE_TEST_SUITE_P(Kitchens, CapTest, ::testing::ValuesIn(kCaps),
                         [](const ::testing::TestParamInfo<Cap>& i) { return std::string(i.param.name); });

}  // namespace
