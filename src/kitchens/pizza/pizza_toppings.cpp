// Table 3, the toppings: each of mushroom, olive and kabab goes from the plate
// onto the tray, is cut (two, three, four cuts) and carried into its bowl;
// then the kitchen passes to pizzaManager2 on the same camera.
#include "interaction/drag.h"
#include "kitchens/pizza/pizza_manager.h"
#include "kitchens/pizza/pizza_manager2.h"

namespace tc {

using namespace pizza;

// One hand for the plate's three toppings and for the knife: it points at the one whose turn it is.
kit::ChoppingStation PizzaManager::chopping() {
  return {*this, {vegPlate, tray, knife, plateHand, plateHand, bowlsHand, ColorFulStars}};
}

// Each topping: on the plate, on the tray, its cut receiver, the chopped pieces' name, its bowl.
kit::ChopPiece PizzaManager::topping(Topping t) {
  if (t == kMushroom) return {plateItems.at(0), Mashroom, kMushroomCut.find(*this), "mashroomforBowl", mashroomBowl};
  if (t == kOlive) return {plateItems.at(1), Olive, kOliveCut.find(*this), "OliveforBowl", olivebowl};
  return {plateItems.at(2), Kabab, kKababCut.find(*this), "kababforBowl", kababBowl};
}

void PizzaManager::veg_plate() { chopping().setOut(plateItems, topping(kMushroom)); }

void PizzaManager::b_mashroomDone() { chopping().onTray(topping(kMushroom), {.cheer = 6, .stars = ColorFulStars}); }
void PizzaManager::b_OliveDone() { chopping().onTray(topping(kOlive), {.cheer = 6, .stars = ColorFulStars}); }
void PizzaManager::b_kababDone() { chopping().onTray(topping(kKabab), {.cheer = 6, .stars = star}); }

void PizzaManager::mashroom1Done() { chopping().cut(topping(kMushroom), 0); }
void PizzaManager::Olive1Done() { chopping().cut(topping(kOlive), 0); }
void PizzaManager::Olive2Done() { chopping().cut(topping(kOlive), 1); }
void PizzaManager::Kabab1Done() { chopping().cut(topping(kKabab), 1); }
void PizzaManager::Kabab2Done() { chopping().cut(topping(kKabab), 0); }
void PizzaManager::Kabab3Done() { chopping().cut(topping(kKabab), 5); }

// The cut toppings keep their receiver; its name no longer matches.
void PizzaManager::mashroom2Done() { chopping().lastCut(topping(kMushroom), {.cheer = 1, .keepReceiver = true}); }
void PizzaManager::olive3Done() { chopping().lastCut(topping(kOlive), {.cheer = 4, .keepReceiver = true}); }
void PizzaManager::Kabab4Done() {
  kit::interstitial();
  chopping().lastCut(topping(kKabab), {.cheer = 3, .burstAt = tray.get(), .keepReceiver = true});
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
  kit::steps(this).slide(kababBowl, 1400, {.delay = 0.5f}).showNext(kababNextBtn);
}

void PizzaManager::NextBtn_Kabab() {
  kit::selectClick();
  kit::hide(kababNextBtn.get());
  kit::wipeTo(this, blackImage, table3, table4).call([this] {
    // The second manager's start runs now, not at the scene's load.
    setEnabled(false);
    kit::need<pizzaManager2>(object()).setEnabled(true);
  });
}

}  // namespace tc
