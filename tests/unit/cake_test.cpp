// The cake kitchen's steps that a script cannot reach directly: refusals,
// double presses, the bake's sounds and the cream choices.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_types.h"
#include "frame/game_manager.h"
#include "interaction/kit.h"
#include "kitchens/cake/cake_manager.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "sound/sound_manager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class CakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    // The screen is shared state behind a reference, so a size left by an earlier test would carry
    // over unless it is reset here.
    tc::screen() = tc::Screen{};
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
    engine->loadSceneNow("CakeScene");
    ASSERT_EQ(engine->sceneLoadError(), "");
    tick();
    m = engine->findObjectOfType<tc::CakeManager>();
    ASSERT_NE(m, nullptr);
  }
  void TearDown() override { engine.reset(); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so seconds(0.15) is 9 ticks even if
  // the product comes out just under 9. These are engine seconds, before any time scale.
  void seconds(double s) { tick(static_cast<int>(s * 60 + 0.5)); }
  tc::NullAudio& audio() { return static_cast<tc::NullAudio&>(engine->audio()); }
  // Counts over everything played since the engine was made, so a test that may have earlier plays
  // takes a count first and compares against it.
  int oneShots(const std::string& clip) {
    int n = 0;
    for (auto& p : audio().played()) n += (p.oneShot && p.clip == clip) ? 1 : 0;
    return n;
  }
  std::string cheerName(int k) { return tc::SoundManager::instance->cheer(k)->name; }
  std::unique_ptr<tc::Engine> engine;
  tc::CakeManager* m = nullptr;
};

TEST_F(CakeTest, TheBowlRefusesTheFlourUntilTheSugarsStepHasRun) {
  seconds(1.5);
  tc::SceneObject* sugar = m->sugarBottle.get();
  tc::kit::arm(sugar);
  sugar->setPosition(m->Main_Bowl->position());
  seconds(0.1);
  ASSERT_FALSE(sugar->activeSelf());  // taken
  tc::SceneObject* flour = m->flour_bag.get();
  // Put out by hand, since the step that would bring the flour has not run; only the bowl's own
  // state decides whether it is taken.
  flour->setActive(true);
  flour->setPosition(m->Main_Bowl->position());
  seconds(1.0);
  EXPECT_TRUE(flour->activeSelf());  // the bowl's trigger is still off
  seconds(3.0);                      // sugarDone re-arms the bowl
  EXPECT_FALSE(flour->activeSelf());
}

TEST_F(CakeTest, ASecondMilkCapPressCheersAgainAndOpensTwice) {
  int before = oneShots(cheerName(0));
  m->milkCapBtnWork();
  seconds(0.5);
  m->milkCapBtnWork();
  // No tick lies between the second press and this count, so the cheer has to come from the call
  // itself.
  EXPECT_EQ(oneShots(cheerName(0)), before + 2);
  size_t objects = engine->objectCount();
  seconds(5.0);  // 2.2 s at time scale 0.8, twice over, and the bursts' 1 s
  EXPECT_FALSE(m->milkCap->activeSelf());
  EXPECT_TRUE(m->milkHand->activeSelf());
  EXPECT_EQ(engine->objectCount(), objects);  // both star bursts came and went
  EXPECT_TRUE(m->milk_bottle->get<tc::BoxTrigger>()->enabled());
}

TEST_F(CakeTest, TheBakeLoopsItsSoundForFiveSecondsThenDings) {
  // At scale 1 the ticked seconds are game seconds. At 0.8 the five-second bake would last 6.25 s
  // and the checks below would look too early.
  tc::kit::timeScale(1);
  m->ovenSwitch->get<tc::Button>()->setEnabled(true);
  m->ovenSwitchWork();
  tc::EntityId loop = tc::SoundManager::instance->loopSource->id();
  EXPECT_EQ(audio().current(loop), cheerName(13));
  EXPECT_FALSE(m->ovenSwitch->get<tc::Button>()->enabled());
  // Half a second for the switch to turn, then 4.9 s of baking. The bell is expected at about 5.5
  // s, so 5.4 s is still silent and 5.55 s is past it.
  seconds(0.5 + 4.9);
  EXPECT_EQ(audio().current(loop), cheerName(13));
  EXPECT_EQ(oneShots(cheerName(12)), 0);
  seconds(0.15);
  EXPECT_EQ(audio().current(loop), "");
  EXPECT_EQ(oneShots(cheerName(12)), 1);
  EXPECT_FLOAT_EQ(m->plate->child(1)->get<tc::Image>()->color.a, 1.0f);  // the baked cake shows
  EXPECT_FLOAT_EQ(m->plate->child(0)->get<tc::Image>()->color.a, 0.0f);  // the raw batter is gone
}

TEST_F(CakeTest, TheLastCreamChosenWinsInPicturesParticlesAndTheGameRecord) {
  tc::kit::timeScale(1);
  m->table3->setActive(true);
  int clicks = oneShots(tc::SoundManager::instance->SelectClick->name);
  m->cone_index(2);
  // Lets the cream animation run on, so a clip time of zero after the next choice means a restart
  // and not an animation that never moved.
  seconds(0.5);
  m->cone_index(0);
  EXPECT_EQ(oneShots(tc::SoundManager::instance->SelectClick->name), clicks + 2);
  EXPECT_EQ(m->cone->sprite, m->allCones[0]);
  EXPECT_EQ(m->coneLayer->sprite, m->allConeLayers[0]);
  EXPECT_EQ(m->mainConeLayer->get<tc::Image>()->sprite, m->allConeLayers[0]);
  for (auto& s : m->choco_layers_cream) EXPECT_EQ(s->sprite, m->all_choco_layers[0]);
  EXPECT_EQ(m->cone1_particl->startColor, m->particlesColor[0]);
  tc::Animator* anim = m->cakePlate->child(0)->get<tc::Animator>();
  EXPECT_TRUE(anim->enabled());
  EXPECT_NEAR(anim->clipTime(), 0, 1e-6);  // restarted
  EXPECT_EQ(tc::GameManager::Instance().selectedCone, 0);
  // Both choosers write the same field of the game record, so 3 replaces the 0 left by the first.
  m->cone2_index(3);
  EXPECT_EQ(tc::GameManager::Instance().selectedCone, 3);
}

TEST_F(CakeTest, ASecondNextPressOnTheFirstGridOnlyClicks) {
  tc::kit::timeScale(1);
  m->table3->setActive(true);
  m->cone_index(1);
  m->n3Work();
  EXPECT_FALSE(m->grid1->activeSelf());
  EXPECT_TRUE(m->lastCakePlate->activeSelf());
  int clicks = oneShots(tc::SoundManager::instance->SelectClick->name);
  // The first press hid this grid. Showing it again makes a repeated hide visible: had the step
  // run twice, the grid would be off below.
  m->grid1->setActive(true);
  m->n3Work();
  EXPECT_EQ(m->gridCounter, 2);
  EXPECT_TRUE(m->grid1->activeSelf());  // nothing else happened
  EXPECT_EQ(oneShots(tc::SoundManager::instance->SelectClick->name), clicks + 1);
}

}  // namespace
