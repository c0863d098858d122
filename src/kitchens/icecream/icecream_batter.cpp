// Table 1, the batter: the bowl, seven ingredients (two behind caps), a sauce
// from the grid, the grinder, and the curtain to the cupcake table.
#include "frame/game_manager.h"
#include "interaction/pointer_controls.h"
#include "kitchens/icecream/icecream_manager.h"

namespace tc {

void IceCream_Manager::start() {
  kit::steps(this).slide(Main_Bowl, 381).click().slide(sugarBottle, -550).click().call([this] {
    kit::show(sugarcap->child(0));
    // The cap is for this step: pressed while the bottle slides in, it would open too early.
    kit::button(sugarcap.get()).setEnabled(true);
  });
}

void IceCream_Manager::capWorking() { capPressed(*sugarcap, capHand.get(), "capDone"); }

void IceCream_Manager::capDone() {
  kit::timeScale(0.8f);
  kit::capOff(sugarcap.get(), sugarBottle.get(), itemHand.get());
}

// Off at once, like the sugar's cap: a second press must not open it twice.
void IceCream_Manager::milkCapBtnWork() { capPressed(*milkCap, milkcapHand.get(), "McapDone"); }

void IceCream_Manager::McapDone() {
  kit::starBurst(starParticles.get(), milk_bottle.get());
  kit::capOff(milkCap.get(), milk_bottle.get(), milkHand.get());
}

void IceCream_Manager::capPressed(SceneObject& cap, SceneObject* hand, const char* done) {
  kit::cheer(4);
  kit::button(&cap).setEnabled(false);
  cap.get<Animator>()->setEnabled(true);
  kit::handDone(hand);
  Invoke(done, 2.2f);
}

void IceCream_Manager::ingredientArrived(int cheer) {
  kit::cheer(cheer);
  kit::starBurst(starParticles.get(), Main_Bowl->child(0));
  Main_Bowl->get<BoxTrigger>()->setEnabled(true);
}

void IceCream_Manager::sugarDone() {
  ingredientArrived(0);
  kit::steps(this).slide(flour_bag, -550).click().show(itemHand);
}

void IceCream_Manager::flourDone() {
  ingredientArrived(1);
  kit::steps(this).slide(Oil_Bottle, -550).click().show(itemHand);
}

void IceCream_Manager::oilDone() {
  ingredientArrived(2);
  kit::steps(this)
      .slide(egg_bowl, -550)
      .click()
      .call([this] { egg_bowl->child(0)->get<Animator>()->setEnabled(true); })
      .show(itemHand);
}

void IceCream_Manager::eggDone() {
  ingredientArrived(3);
  kit::steps(this)
      .then([this] {
        Tween out = kit::slide(egg_bowl.get(), -2000);
        // The empty bowl leaves: shown again it would be a piece to drop in once more.
        egg_bowl->get<BoxTrigger>()->setEnabled(false);
        return out;
      })
      .slide(Salt_bottle, -550)
      .click()
      .show(itemHand);
}

void IceCream_Manager::saltDone() {
  kit::interstitial();
  ingredientArrived(0);
  kit::steps(this).slide(Main_Bowl, -315, {.delay = 0.5f}).click().slide(milk_bottle, 550).call([this] {
    kit::show(milkcapHand.get());
    kit::button(milkCap.get()).setEnabled(true);
  });
}

void IceCream_Manager::milkDone() {
  ingredientArrived(2);
  kit::steps(this).slide(butterCube_Bowl, 550).click().show(milkHand);
}

void IceCream_Manager::butterCubeDone() {
  kit::cheer(0);
  // The home button is at the top left here, clear of the sauce grid: it does not move aside.
  kit::steps(this).slide(Main_Bowl, 0).show(KetchupGrid);
}

void IceCream_Manager::KetchupIndex(int i) {
  kit::choiceMade(KetchupGrid.get());
  kit::selectClick();
  ketcup->sprite = all_ketcup_Bottle_layers.at(i);
  ketchupLayer->sprite = all_ketcup_layers.at(i);
  ketcupInBowl->sprite = all_ketcup_layers.at(i);
  ketchupDropLayer->sprite = all_ketchup_dropLayer.at(i);
  GameManager::Instance().selectedCone = i;
  const Color batter = batterColours.at(i);
  for (auto& picture : batterPictures) picture->color = batter;
  kit::restartAnimator(Main_Bowl->child(0));
  kit::showNext(next1.get(), nullptr, false);
  kit::timeScale(1);
}

void IceCream_Manager::next1Work() {
  kit::selectClick();
  kit::hide(next1.get());
  // The sauce is chosen: the leaving grid takes no more presses (each would bring next1 back).
  for (SceneObject* b : KetchupGrid->children())
    if (auto* button = b->get<Button>()) button->setEnabled(false);
  Main_Bowl->get<Animator>()->setEnabled(false);
  kit::starBurst(starParticles.get(), Main_Bowl->child(0));
  kit::show(Main_Bowl->child(20));
  kit::hide(Main_Bowl->child(0)->child(1));
  kit::steps(this)
      .slide(KetchupGrid, 3000)
      .call([this] {
        kit::hide(KetchupGrid.get());
        Main_Bowl->get<BoxTrigger>()->setEnabled(true);
      })
      .show(Grinder)
      .slide(loadingback, 750)
      .slide(Grinder, -200, {.delay = 0.5f})
      .click()
      .show(rotateArrows)
      .call([this] { kit::toolOffered(Grinder.get()); });
}

void IceCream_Manager::beginDrag() {
  kit::beginFill({fill, val, Counter, loadingBar.get(), Framing}, kit::kIceCreamMixer,
                 {.owner = this, .afterStep = [this] { batterMixed(); }, .done = [this] { grinderDone(); }});
}

void IceCream_Manager::EndDrag() { kit::endFill(fill); }

void IceCream_Manager::batterMixed() {
  // The loose ingredients and the sauce are batter now.
  for (int k : {1, 2, 3, 4, 5, 16, 17, 18, 20}) Main_Bowl->child(k)->setActive(false);
}

void IceCream_Manager::grinderDone() {
  kit::cheer(13);
  confetti->play();
  kit::hide(rotateArrows.get());
  kit::toolDone(Grinder.get());
  for (int k = 0; k <= 6; ++k) kit::hide(Framing.at(k).get());
  Framing.at(7)->get<Animator>()->setEnabled(true);
  if (auto* d = Grinder->get<newDrag>()) d->setEnabled(false);
  kit::hide(loadingback.get());
  kit::steps(this).slide(Grinder, -2000).showNext(next2);
}

void IceCream_Manager::next2Work() {
  kit::selectClick();
  // Gone with its table in the middle of the wipe; until then a second press would wipe twice.
  kit::hide(next2.get());
  kit::curtainWipe(this, blackImage, [this] {
    kit::interstitial();
    kit::hide(table1.get());
    kit::show(table2.get());
  }).call([this] { itemsComing(); });
}

}  // namespace tc
