// Mixing: the bowl, six ingredients (two behind caps), the grinder and the
// fake loading panel that leads to the baking table.
#include "kitchens/cake/cake_manager.h"

namespace tc {

using namespace cake;

namespace {
constexpr int kCapPops = 15;  // a cap popping open, as the ice cream's do
}  // namespace

kit::BatterTable CakeManager::batter() {
  return kit::batterTableOf(*this, starParticles, kBowlStars(*this), kLooseInBowl(*this));
}

void CakeManager::start() {
  star_of_trail = kit::trailPoints(trail);
  kit::timeScale(0.8f);
  // The cap's hint stays hidden when the cap was pressed while the bottle slid in.
  kit::steps(this).slide(Main_Bowl, 381).click().slide(sugarBottle, -550).click().show(capHand);
}

void CakeManager::capWorking() {
  kit::cheer(0);
  kit::cheer(kCapPops);
  batter().openCap(*sugarcap, capHand.get(), &CakeManager::capDone);
}

void CakeManager::capDone() { capOff(*sugarcap, *sugarBottle, itemHand.get()); }

void CakeManager::milkCapBtnWork() {
  // The button stays on until the cap is off: a second press cheers and schedules again.
  kit::cheer(0);
  kit::cheer(kCapPops);
  batter().openCap(*milkCap, milkcapHand.get(), &CakeManager::McapDone, false);
}

void CakeManager::McapDone() { capOff(*milkCap, *milk_bottle, milkHand.get()); }

void CakeManager::capOff(SceneObject& cap, SceneObject& bottle, SceneObject* hand) {
  kit::starBurst(starParticles.get(), &bottle);
  kit::capOff(&cap, &bottle, hand);
}

void CakeManager::sugarDone() { batter().arrive(5, flour_bag); }
void CakeManager::flourDone() { batter().arrive(6, Oil_Bottle); }

void CakeManager::oilDone() {
  kit::BatterTable table = batter();
  table.arrived(5);
  kit::timeScale(1.2f);
  table.bringNext(egg_bowl);
}

void CakeManager::eggDone() {
  kit::interstitial();
  kit::BatterTable table = batter();
  table.arrived(8);
  table.bringNext(kit::steps(this).slide(egg_bowl, -2000).call([] { kit::timeScale(0.8f); }), Salt_bottle);
}

void CakeManager::saltDone() {
  kit::BatterTable table = batter();
  table.arrived(5);
  table.bringNext(kit::steps(this).slide(Main_Bowl, -315, {.delay = 0.5f}), milk_bottle,
                  {.x = 550, .hand = milkcapHand});
}

void CakeManager::milkDone() {
  kit::BatterTable table = batter();
  table.arrived(9);
  // Its pour has played: off, the bowl's animator leaves the milk to the grinder.
  kit::need<Animator>(Main_Bowl).setEnabled(false);
  table.bringGrinder(kit::steps(this).slide(Main_Bowl, 0, {.delay = 0.5f}), 0.2f);
}

void CakeManager::beginDrag() {
  batter().grind(kit::kCakeGrinder, [this] { grinderDone(); });
}

void CakeManager::grinderDone() {
  confetti->play();
  batter().grinderAway({.delay = 0.5f}).call([this] { kit::showNext(next1.get()); });
}

void CakeManager::EndDrag() { batter().stopGrinding(); }

// Restores normal speed for baking and decorating. The loading panel covers the gap between the
// tables: table1 goes here and table2 appears in fake().
void CakeManager::n1() {
  kit::timeScale(1);
  kit::hide(next1.get());
  kit::show(fakeLoading.get());
  kit::hide(table1.get());
}

void CakeManager::fake() {
  kit::hide(fakeLoading.get());
  kit::show(table2.get());
  kit::show(Bowl.get());
  // Started outside the chain, so the spoon moves in together with the bowl.
  kit::slide(spoon.get(), -661);
  kit::steps(this).slide(Bowl, -502).click().slide(plate, 413).click().show(firstHand);
}

}  // namespace tc
