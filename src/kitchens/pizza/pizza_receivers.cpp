/*
 * Turns a piece dropped on a bowl, pan, tray or face into the next step of the recipe. Each
 * onTriggerStay offers one contact to a list of rules that pair a dragged piece's name with a
 * receiver's name, and none of them asks whose turn it is: that order comes from the managers,
 * which bring out the next piece. A rule either calls the manager directly or names a small
 * forwarding method with a delay. The manager's step then prepares the next contact. Between
 * contacts these classes keep only their cut counters.
 */
#include "kitchens/pizza/pizza_receivers.h"

namespace tc {

// ---- PizaCollision --------------------------------------------------------------

void PizaCollision::onTriggerStay(BoxTrigger& other) {
  PizzaManager& m = manager();
  // itemHand goes with the main bowl's four rules. hand1 goes with the pan's, and again with the
  // pan itself when foryellowBowl aims that hand from the pan to the yellow bowl.
  SceneObject* items = m.itemHand.get();
  SceneObject* pan = m.hand1.get();
  // The two salts share a name; each meets only its own table's receiver.
  take(other, {.dragged = "flour_back",
               .receiver = " Mainbowl",
               .hand = items,
               .clip = 0,
               .method = &PizaCollision::flour,
               .delay = 2.8f});
  // The main bowl's name is spelled with a leading space in all four rules. It is a name to be
  // matched, so the space has to stay as long as the scene's object carries it.
  take(other, {.dragged = "oil_jaar_shadow",
               .receiver = " Mainbowl",
               .hand = items,
               .clip = 1,
               .method = &PizaCollision::oil,
               .delay = 2.8f});
  take(other, {.dragged = "salt_shadow",
               .receiver = " Mainbowl",
               .hand = items,
               .clip = 2,
               .method = &PizaCollision::salt,
               .delay = 2.8f});
  take(other, {.dragged = "water",
               .receiver = " Mainbowl",
               .hand = items,
               .clip = 3,
               .method = &PizaCollision::water1,
               .delay = 4});
  // Clip numbers start again at 0 for the pan, and once more for the yellow bowl, so a clip index
  // means something only together with its receiver.
  take(
      other,
      {.dragged = "oil_jaar", .receiver = "pan", .hand = pan, .clip = 0, .method = &PizaCollision::panoil, .delay = 3});
  // The next ingredient slides in from the step that runs after this delay, and panIngredientDone
  // opens the pan's BoxTrigger again at the end of that slide. The pan therefore gets its
  // ingredients one at a time.
  take(other, {.dragged = "garlic_bowl",
               .receiver = "pan",
               .hand = pan,
               .clip = 1,
               .method = &PizaCollision::garlic,
               .delay = 4});
  take(other,
       {.dragged = "ketchup", .receiver = "pan", .hand = pan, .clip = 2, .method = &PizaCollision::ket, .delay = 4});
  take(other, {.dragged = "salt_shadow",
               .receiver = "pan",
               .hand = pan,
               .clip = 3,
               .method = &PizaCollision::salted,
               .delay = 4});
  take(other, {.dragged = "black_pepper",
               .receiver = "pan",
               .hand = pan,
               .clip = 4,
               .method = &PizaCollision::blackpep,
               .delay = 4});
  // The sauce's last look starts with the drop; the pan stays closed after it.
  take(other,
       {.dragged = "red_chilli", .receiver = "pan", .first = [&m] { m.last_Tomato_Look(); }, .hand = pan, .clip = 5});
  // Here the pan changes from receiver to dragged piece. panToPiece makes it draggable only after
  // the second press of the stove's switch, once the pan has jumped off the stove.
  take(other, {.dragged = "pan",
               .receiver = "yellowBowl",
               .first = kit::click,
               .hand = pan,
               .clip = 0,
               .method = &PizaCollision::redc,
               .delay = 3});
}

void PizaCollision::flour() { mainController->flourDone(); }
void PizaCollision::oil() { mainController->oilDone(); }
void PizaCollision::salt() { mainController->saltDone(); }
void PizaCollision::water1() { mainController->waterDone(); }
// panOil_Done also starts the sizzling loop, which goes on through the later ingredients until
// stove_switch_work stops it on the second press.
void PizaCollision::panoil() { mainController->panOil_Done(); }
void PizaCollision::garlic() { mainController->garlicDone(); }
void PizaCollision::ket() { mainController->ketchupDone(); }
void PizaCollision::salted() { mainController->salt_inPan_Done(); }
void PizaCollision::blackpep() { mainController->black_pepperDone(); }
// Despite the manager method's name, this runs when the pan is emptied into the yellow bowl. The
// chilli's own drop has no method; it works through last_Tomato_Look.
void PizaCollision::redc() { mainController->Lastred_chilli_Done(); }

// ---- newPizaCol -----------------------------------------------------------------

void newPizaCol::onTriggerStay(BoxTrigger& other) {
  PizzaManager& m = manager();
  // One hand for the plate's toppings and the knife.
  const ChopHands hands{m.plateHand.get(), m.plateHand.get(), m.bowlsHand.get()};
  // The counter lives in the receiver and follows the cuts: with two entries in cutMethods, m1
  // answers the first cut and m2 the second. The chopped name has to be spelled as
  // PizzaManager::topping gives it for the same topping.
  takeChopped(other, hands,
              {.whole = "b_mashroom",
               .onTray = [&m] { m.b_mashroomDone(); },
               .cut = "mashroom",
               .cuts = &mashroomCounter,
               .cutMethods = {&newPizaCol::m1, &newPizaCol::m2},
               .chopped = "mashroomforBowl",
               .bowl = "mashroom_bowl",
               .bowlMethod = &newPizaCol::mBowl});
  takeChopped(other, hands,
              {.whole = "b_olive",
               .onTray = [&m] { m.b_OliveDone(); },
               .cut = "olive",
               .cuts = &OliveCounter,
               .cutMethods = {&newPizaCol::c1, &newPizaCol::c2, &newPizaCol::c3},
               .chopped = "OliveforBowl",
               .bowl = "olive_bowl",
               .bowlMethod = &newPizaCol::OBowl});
  // Kabab has four cuts and sets its own cutDelay; mushroom and olive leave that field at its
  // default.
  takeChopped(other, hands,
              {.whole = "b_kabab",
               .onTray = [&m] { m.b_kababDone(); },
               .cut = "kabab",
               .cuts = &kababCounter,
               .cutMethods = {&newPizaCol::k1, &newPizaCol::k2, &newPizaCol::k3, &newPizaCol::k4},
               .cutDelay = 2.7f,
               .chopped = "kababforBowl",
               .bowl = "kabab_bowl",
               .bowlMethod = &newPizaCol::kBowl});
}

// Cuts before the last end in chopping().cut, while m2, c3 and k4 end in lastCut. To change a
// topping's number of cuts, change the list above and the manager's steps together.
void newPizaCol::m1() { mainController->mashroom1Done(); }
void newPizaCol::m2() { mainController->mashroom2Done(); }
// The bowl steps chain the toppings: this one sets out the olive, OBowl the kabab, and kBowl
// brings the Next button, whose press disables PizzaManager and enables pizzaManager2.
void newPizaCol::mBowl() { mainController->mashroom_Bowl_done(); }
void newPizaCol::c1() { mainController->Olive1Done(); }
void newPizaCol::c2() { mainController->Olive2Done(); }
void newPizaCol::c3() { mainController->olive3Done(); }
void newPizaCol::OBowl() { mainController->olive_Bowl_done(); }
void newPizaCol::k1() { mainController->Kabab1Done(); }
void newPizaCol::k2() { mainController->Kabab2Done(); }
void newPizaCol::k3() { mainController->Kabab3Done(); }
void newPizaCol::k4() { mainController->Kabab4Done(); }
void newPizaCol::kBowl() { mainController->Kabab_Bowl_done(); }

// ---- doughcollisions ------------------------------------------------------------

void doughcollisions::onTriggerStay(BoxTrigger& other) {
  pizzaManager2& m = manager();
  SceneObject* dough = m.doughhand.get();
  SceneObject* bowls = m.pizaHand.get();
  SceneObject* veg = m.CapsicumHAND.get();
  // Rules without a clip call the manager directly. Those with a clip go through a method and a
  // delay of 2.4 to 4 seconds before the manager's step.
  take(other,
       {.dragged = "dough", .receiver = "dough_shadow", .hand = m.hand1.get(), .call = [&m] { m.dough_shadowDone(); }});
  take(other,
       {.dragged = "Dough_for_tray", .receiver = "pizza_tray", .hand = dough, .call = [&m] { m.pizzaDoughDone(); }});
  take(other, {.dragged = "tomatoBowl",
               .receiver = "pizza_tray",
               .hand = dough,
               .clip = 0,
               .method = &doughcollisions::s,
               .delay = 3});
  take(other, {.dragged = "cheese", .receiver = "cheese_cutter", .hand = m.cheese_hand.get(), .call = [&m] {
                 m.cheeseCOl_Done();
               }});
  // new_PizzaTray is a separate receiver from pizza_tray, which takes the dough and the sauce. The
  // three topping bowls share one hand and differ by clip.
  take(other, {.dragged = "mashroombowl",
               .receiver = "new_PizzaTray",
               .hand = bowls,
               .clip = 0,
               .method = &doughcollisions::mash,
               .delay = 2.4f});
  take(other, {.dragged = "oliveBowl",
               .receiver = "new_PizzaTray",
               .hand = bowls,
               .clip = 1,
               .method = &doughcollisions::olive,
               .delay = 4});
  take(other, {.dragged = "kababBowl",
               .receiver = "new_PizzaTray",
               .hand = bowls,
               .clip = 2,
               .method = &doughcollisions::KABAB,
               .delay = 4});
  take(other, {.dragged = "capsicum_", .receiver = "capsicum_cutter", .hand = veg, .call = [&m] { m.capsicumDone(); }});
  take(other, {.dragged = "tomato2", .receiver = "tomato_cutter", .hand = veg, .call = [&m] { m.tomatoDone(); }});
}

void doughcollisions::s() { mainController->tomatoSauceDone(); }
void doughcollisions::mash() { mainController->mashroomDone(); }
void doughcollisions::olive() { mainController->oliveDone(); }
void doughcollisions::KABAB() { mainController->kababDone(); }

// ---- OvenCOLIDE -----------------------------------------------------------------

void OvenCOLIDE::onTriggerStay(BoxTrigger& other) {
  pizzaManager2& m = manager();
  // The pizza stays in sight: the oven's tweens carry it in.
  take(other, {.dragged = "PizzaForOven",
               .receiver = "Oven",
               .hand = m.OvenHand.get(),
               .piece = Dropped::KeepVisible,
               .call = [&m] { m.ovenCollisionWork(); }});
  // Two cuts; a third contact of the cutter does nothing.
  takeCounted(
      other, pc,
      {.dragged = "pizzaCutter", .receiver = "bakedPizza", .hand = m.Pizza_cutterHand.get(), .clip = 0, .delay = 2.95f},
      {&OvenCOLIDE::piz, &OvenCOLIDE::piz});
  // The face takes every slice, in any order; the fourth ends the meal.
  auto eating = [&m] { m.showFace(2); };
  // The meal's end hangs on the piece named "4". aimAtSlice looks for it last, so the hand points
  // at it only when the other three are no longer active.
  take(other, {.dragged = "4",
               .receiver = "face",
               .first = eating,
               .hand = m.characHand.get(),
               .disarm = false,
               .clip = 0,
               .method = &OvenCOLIDE::charac,
               .delay = 2});
  // No hand is given here, because aimAtSlice turns the same hand to another slice. The eaten
  // slice has to be inactive by then, or the hand would stay on it. Clips 1 to 3 follow the
  // slice's number; 0 belongs to "4".
  for (int k = 1; k <= 3; ++k) {
    // c_str() points into this string, so the name is good only for this pass of the loop.
    const std::string slice = std::to_string(k);
    take(other, {.dragged = slice.c_str(),
                 .receiver = "face",
                 .first = eating,
                 .disarm = false,
                 .clip = k,
                 .call = [&m] { m.aimAtSlice(); },
                 .method = &OvenCOLIDE::particles,
                 .delay = 1.5f});
  }
}

// Both cuts come here, and pizaCounter in the manager tells them apart: at 1 it enables the baked
// pizza's BoxTrigger again for the second cut, at 2 it takes the photo and brings the Next button.
void OvenCOLIDE::piz() { mainController->pizzaCutting(); }
void OvenCOLIDE::charac() { mainController->characterDone(); }
// Confetti only: slices 1 to 3 move no step forward, so no manager method is called.
void OvenCOLIDE::particles() { kit::need<ParticleEffect>(mainController->ConfettiBrust).play(); }

}  // namespace tc
