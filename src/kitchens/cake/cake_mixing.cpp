// Mixing: the bowl, six ingredients (two behind caps), the grinder and the
// fake loading panel that leads to the baking table.
#include "interaction/drag.h"
#include "interaction/pointer_controls.h"
#include "kitchens/cake/cake_manager.h"

namespace tc {

void CakeManager::start() {
  star_of_trail = kit::trailPoints(trail);
  kit::timeScale(0.8f);
  // The cap's hint stays hidden when the cap was pressed while the bottle slid in.
  kit::steps(this).slide(Main_Bowl, 381).click().slide(sugarBottle, -550).click().show(capHand);
}

namespace {
constexpr int kCapPops = 15;  // a cap popping open, as the ice cream's do
}  // namespace

void CakeManager::capWorking() {
  kit::cheer(0);
  kit::cheer(kCapPops);
  sugarcap->get<Button>()->setEnabled(false);
  sugarcap->get<Animator>()->setEnabled(true);
  kit::handDone(capHand.get());
  Invoke("capDone", 2.2f);
}

void CakeManager::capDone() { capOff(*sugarcap, *sugarBottle, itemHand.get()); }

void CakeManager::milkCapBtnWork() {
  // The button stays on until the cap is off: a second press cheers and schedules again.
  kit::cheer(0);
  kit::cheer(kCapPops);
  milkCap->get<Animator>()->setEnabled(true);
  kit::handDone(milkcapHand.get());
  Invoke("McapDone", 2.2f);
}

void CakeManager::McapDone() { capOff(*milkCap, *milk_bottle, milkHand.get()); }

void CakeManager::capOff(SceneObject& cap, SceneObject& bottle, SceneObject* hand) {
  kit::starBurst(starParticles.get(), &bottle);
  kit::capOff(&cap, &bottle, hand);
}

void CakeManager::ingredientArrived(int cheer) {
  kit::cheer(cheer);
  kit::starBurst(starParticles.get(), Main_Bowl->child(0));
  Main_Bowl->get<BoxTrigger>()->setEnabled(true);
}

void CakeManager::sugarDone() {
  ingredientArrived(5);
  kit::steps(this).slide(flour_bag, -550).click().show(itemHand);
}

void CakeManager::flourDone() {
  ingredientArrived(6);
  kit::steps(this).slide(Oil_Bottle, -550).click().show(itemHand);
}

void CakeManager::oilDone() {
  ingredientArrived(5);
  kit::timeScale(1.2f);
  kit::steps(this).slide(egg_bowl, -550).click().show(itemHand);
}

void CakeManager::eggDone() {
  kit::interstitial();
  ingredientArrived(8);
  kit::steps(this)
      .slide(egg_bowl, -2000)
      .call([] { kit::timeScale(0.8f); })
      .slide(Salt_bottle, -550)
      .click()
      .show(itemHand);
}

void CakeManager::saltDone() {
  ingredientArrived(5);
  kit::steps(this).slide(Main_Bowl, -315, {.delay = 0.5f}).slide(milk_bottle, 550).click().show(milkcapHand);
}

void CakeManager::milkDone() {
  ingredientArrived(9);
  // Its pour has played: off, the bowl's animator leaves the milk to the grinder.
  Main_Bowl->get<Animator>()->setEnabled(false);
  kit::steps(this)
      .slide(Main_Bowl, 0, {.delay = 0.5f})
      .show(Grinder)
      .slide(loadingback, 750)
      .slide(Grinder, -200, {.delay = 0.2f})
      .click()
      .show(rotateArrows)
      .call([this] { kit::toolOffered(Grinder.get()); });
}

void CakeManager::beginDrag() {
  kit::beginFill({fill, val, Counter, loadingBar.get(), Framing}, kit::kCakeGrinder,
                 {.owner = this, .afterStep = [this] { batterMixed(); }, .done = [this] { grinderDone(); }});
}

void CakeManager::batterMixed() {
  // The loose ingredients (the milk that came last among them) are batter now.
  for (int k = 1; k <= 6; ++k) Main_Bowl->child(k)->setActive(false);
}

void CakeManager::grinderDone() {
  confetti->play();
  kit::hide(rotateArrows.get());
  kit::toolDone(Grinder.get());
  if (auto* d = Grinder->get<newDrag>()) d->setEnabled(false);
  kit::hide(loadingback.get());
  kit::steps(this).slide(Grinder, -2000, {.delay = 0.5f}).call([this] { kit::showNext(next1.get()); });
}

void CakeManager::EndDrag() { kit::endFill(fill); }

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
  kit::slide(spoon.get(), -661);
  kit::steps(this).slide(Bowl, -502).click().slide(plate, 413).click().show(firstHand);
}

}  // namespace tc
