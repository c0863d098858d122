// Table 3, the toppings: each of mushroom, olive and kabab goes from the plate
// onto the tray, is cut (two, three, four cuts) and carried into its bowl;
// then the kitchen passes to pizzaManager2 on the same camera.
#include "interaction/drag.h"
#include "kitchens/pizza/pizza_manager.h"
#include "kitchens/pizza/pizza_manager2.h"

namespace tc {

void PizzaManager::armPlateItem(int k) { kit::arm(plateItems.at(static_cast<size_t>(k)).get(), {.animator = true}); }

// One hand for the plate's three toppings and the knife: it points at the one whose turn it is.
void PizzaManager::aimAtPlateItem(int k) {
  kit::aimHand(plateHand.get(), plateItems.at(static_cast<size_t>(k)).get(), tray.get());
}

void PizzaManager::veg_plate() {
  for (auto& item : plateItems)
    if (auto* a = item->get<Animator>()) a->setEnabled(false);
  kit::steps(this)
      .slide(vegPlate, -670, {.ease = Ease::OutBack})
      .click()
      .slide(tray, 118, {.ease = Ease::OutBack})
      .click()
      .slide(mashroomBowl, 722, {.ease = Ease::OutBack})
      .click()
      .call([this] { aimAtPlateItem(0); })
      .show(plateHand)
      .call([this] { armPlateItem(0); });
}

void PizzaManager::toppingOnTray(SceneObject& topping, SceneObject* burst, bool knifeFirst) {
  kit::cheer(6);
  topping.setActive(true);
  kit::starBurst(burst, &topping);
  Ref<SceneObject> cut(topping.child(0));
  kit::steps(this)
      .slide(vegPlate, -1800, {.delay = 0.5f})
      .call([this, knifeFirst] {
        if (knifeFirst) kit::show(knife.get());
      })
      .slide(knife, -624)
      .click()
      .call([this, cut] { kit::aimHand(plateHand.get(), knife.get(), cut.get()); })
      .show(plateHand);
}

void PizzaManager::b_mashroomDone() { toppingOnTray(*Mashroom, ColorFulStars.get(), false); }
void PizzaManager::b_OliveDone() { toppingOnTray(*Olive, ColorFulStars.get(), true); }
void PizzaManager::b_kababDone() { toppingOnTray(*Kabab, star.get(), true); }

void PizzaManager::cutDone(int cheer, SceneObject& topping) {
  kit::cheer(cheer);
  kit::show(knife.get());
  kit::show(plateHand.get());
  topping.child(0)->get<BoxTrigger>()->setEnabled(true);
  kit::starBurst(ColorFulStars.get(), &topping);
}

void PizzaManager::mashroom1Done() { cutDone(0, *Mashroom); }
void PizzaManager::Olive1Done() { cutDone(0, *Olive); }
void PizzaManager::Olive2Done() { cutDone(1, *Olive); }
void PizzaManager::Kabab1Done() { cutDone(1, *Kabab); }
void PizzaManager::Kabab2Done() { cutDone(0, *Kabab); }
void PizzaManager::Kabab3Done() { cutDone(5, *Kabab); }

void PizzaManager::lastCut(int cheer, SceneObject& topping, SceneObject* burst, const char* chopped,
                           SceneObject& bowl) {
  kit::cheer(cheer);
  kit::starBurst(ColorFulStars.get(), burst);
  // The knife is hidden; it waits off the table for the next topping.
  tween::localMoveX(knife.get(), -1400, kit::kSlideTime);
  // The cut topping is a piece now; its receiver stays, its name no longer matches.
  kit::makeDraggable(topping.child(0), {.rename = chopped, .solid = true, .keepReceiver = true});
  bowl.get<BoxTrigger>()->setEnabled(true);
  // Its hand points from it to its bowl once the tray has stopped.
  Ref<SceneObject> piece(topping.child(0)), into(&bowl);
  kit::steps(this)
      .slide(tray, 0)
      .call([this, piece, into] { kit::aimHand(bowlsHand.get(), piece.get(), into.get()); })
      .show(bowlsHand);
}

void PizzaManager::mashroom2Done() { lastCut(1, *Mashroom, Mashroom.get(), "mashroomforBowl", *mashroomBowl); }
void PizzaManager::olive3Done() { lastCut(4, *Olive, Olive.get(), "OliveforBowl", *olivebowl); }
void PizzaManager::Kabab4Done() {
  kit::interstitial();
  lastCut(3, *Kabab, tray.get(), "kababforBowl", *kababBowl);
}

void PizzaManager::mashroom_Bowl_done() {
  kit::cheer(3);
  ConfettiBrust->get<ParticleEffect>()->play();
  kit::steps(this)
      .slide(vegPlate, -670)
      .slide(mashroomBowl, 1400, {.delay = 0.5f})
      .hide(Mashroom)
      .hide(mashroomBowl)
      .slide(olivebowl, 722)
      .click()
      .call([this] { aimAtPlateItem(1); })
      .show(plateHand)
      .call([this] {
        armPlateItem(1);
        tray->get<BoxTrigger>()->setEnabled(true);
      });
}

void PizzaManager::olive_Bowl_done() {
  kit::cheer(6);
  ConfettiBrust->get<ParticleEffect>()->play();
  kit::slide(tray.get(), 118);
  kit::steps(this)
      .slide(vegPlate, -670)
      .click()
      .slide(olivebowl, 1400, {.delay = 0.5f})
      .slide(kababBowl, 722)
      .click()
      .call([this] { aimAtPlateItem(2); })
      .show(plateHand)
      .call([this] {
        armPlateItem(2);
        tray->get<BoxTrigger>()->setEnabled(true);
      });
}

void PizzaManager::Kabab_Bowl_done() {
  ConfettiBrust->get<ParticleEffect>()->play();
  kit::cheer(2);
  kit::steps(this).slide(kababBowl, 1400, {.delay = 0.5f}).showNext(kababNextBtn);
}

void PizzaManager::NextBtn_Kabab() {
  kit::selectClick();
  kit::hide(kababNextBtn.get());
  kit::curtainWipe(this, blackImage, [this] {
    kit::hide(table3.get());
    kit::show(table4.get());
  }).call([this] {
    // The second manager's start runs now, not at the scene's load.
    setEnabled(false);
    object().get<pizzaManager2>()->setEnabled(true);
  });
}

}  // namespace tc
