// Table 3, the toppings: each of mushroom, olive and kabab goes from the plate
// onto the tray, is cut (two, three, four cuts) and carried into its bowl;
// then the kitchen passes to pizzaManager2 on the same camera.
#include "interaction/drag.h"
#include "kitchens/pizza/pizza_manager.h"
#include "kitchens/pizza/pizza_manager2.h"

namespace tc {

using namespace pizza;

kit::ChoppingStation PizzaManager::chopping() {
  return {*this,
          {.plate = vegPlate,
           .tray = tray,
           .knife = knife,
           .plateHand = plateHand,
           .knifeHand = plateHand,
           .bowlHand = bowlsHand,
           .cutStars = ColorFulStars}};
}

kit::ChopPiece PizzaManager::topping(Topping t) {
  switch (t) {
    case kMushroom:
      return {plateItems.at(0), Mashroom, kMushroomCut.find(*this), "mashroomforBowl", mashroomBowl};
    case kOlive:
      return {plateItems.at(1), Olive, kOliveCut.find(*this), "OliveforBowl", olivebowl};
    case kKabab:
      break;
  }
  return {plateItems.at(2), Kabab, kKababCut.find(*this), "kababforBowl", kababBowl};
}

void PizzaManager::veg_plate() { chopping().setOut(plateItems, topping(kMushroom)); }

void PizzaManager::b_mashroomDone() { chopping().onTray(topping(kMushroom), {.cheer = 6, .stars = ColorFulStars}); }
void PizzaManager::b_OliveDone() { chopping().onTray(topping(kOlive), {.cheer = 6, .stars = ColorFulStars}); }
void PizzaManager::b_kababDone() { chopping().onTray(topping(kKabab), {.cheer = 6, .stars = star}); }

void PizzaManager::mashroom1Done() {
  kit::cheer(0);
  chopping().cut(topping(kMushroom));
}
void PizzaManager::Olive1Done() {
  kit::cheer(0);
  chopping().cut(topping(kOlive));
}
void PizzaManager::Olive2Done() {
  kit::cheer(1);
  chopping().cut(topping(kOlive));
}
void PizzaManager::Kabab1Done() {
  kit::cheer(1);
  chopping().cut(topping(kKabab));
}
void PizzaManager::Kabab2Done() {
  kit::cheer(0);
  chopping().cut(topping(kKabab));
}
void PizzaManager::Kabab3Done() {
  kit::cheer(5);
  chopping().cut(topping(kKabab));
}

// The cut toppings keep their receiver; its name no longer matches.
void PizzaManager::mashroom2Done() {
  kit::cheer(1);
  chopping().lastCut(topping(kMushroom), {.keepReceiver = true});
}
void PizzaManager::olive3Done() {
  kit::cheer(4);
  chopping().lastCut(topping(kOlive), {.keepReceiver = true});
}
void PizzaManager::Kabab4Done() {
  kit::interstitial();
  kit::cheer(3);
  chopping().lastCut(topping(kKabab), {.burstAt = tray.get(), .keepReceiver = true});
}

void PizzaManager::mashroom_Bowl_done() {
  kit::cheer(3);
  kit::need<ParticleEffect>(ConfettiBrust).play();
  // The tray stays aside for the olive.
  chopping().nextPiece(mashroomBowl, topping(kOlive), {.trayBack = false, .click = false, .afterBowl = [this] {
                                                         kit::hide(Mashroom.get());
                                                         kit::hide(mashroomBowl.get());
                                                       }});
}

void PizzaManager::olive_Bowl_done() {
  kit::cheer(6);
  kit::need<ParticleEffect>(ConfettiBrust).play();
  chopping().nextPiece(olivebowl, topping(kKabab));
}

void PizzaManager::Kabab_Bowl_done() {
  kit::need<ParticleEffect>(ConfettiBrust).play();
  kit::cheer(2);
  kit::steps(this).slide(kababBowl, 1400, {.delay = 0.5f}).show(kababNextBtn);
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
