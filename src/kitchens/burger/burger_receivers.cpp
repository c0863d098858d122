/*
 * Turns contacts between a dragged piece and a receiver into the next step of the burger kitchen.
 * Each trigger handler describes the drops it accepts as pairs of object names, with the hand and
 * the action that go with them, and passes the descriptions to take or takeChopped. The action is
 * either a lambda that calls the manager directly or one of the small methods here, which forward
 * to mainController. Apart from the cut counters the handlers keep no progress of their own, so
 * the order of play rests on what the managers show, arm and enable.
 */
#include "kitchens/burger/burger_receivers.h"

namespace tc {

using namespace burger;

// ---- the stove table ----------------------------------------------------------------

void burgerCollisions::onTriggerStay(BoxTrigger& other) {
  BurgerManager& m = manager();
  // The pan takes two different pieces, so the dragged name tells them apart. After the oil,
  // oilDone enables the stove switch; BurgerManager::nextbtn_work later enables the pan's trigger
  // for the patty.
  take(other, {.dragged = "oil_jaar_shadow",
               .receiver = "pan",
               .hand = m.oilJug_hand.get(),
               .clip = 0,
               .method = &burgerCollisions::oil,
               .delay = 2.8f});
  take(other, {.dragged = "kabab",
               .receiver = "pan",
               .hand = m.kabab_hand.get(),
               .clip = 1,
               .method = &burgerCollisions::kabab,
               .delay = 1.5f});
  // The plate stays armed: nothing else is brought to it.
  take(
      other,
      {.dragged = "backedkabab", .receiver = "plate", .hand = m.baked_pattie_hand.get(), .disarm = false, .call = [&m] {
         // PattieToOpen schedules sceneClear one second later, which slides the plate, pan and
         // stove away.
         m.PattieToOpen();
       }});
}

void burgerCollisions::oil() { mainController->oilDone(); }
// Starts the five second fry. Its end adds one to switchCount, so the stove switch, which calls
// switchOn at 0, calls switchOff at 1.
void burgerCollisions::kabab() { mainController->kababInPanDone(); }

// ---- the vegetable table -------------------------------------------------------------

void vegColl::onTriggerStay(BoxTrigger& other) {
  vegetablesManager& m = manager();
  const ChopHands hands{m.baskethand.get(), m.KnifeHand.get(), m.bowlsHand.get()};
  // Three cuts for the onion and the cucumber, two for the tomato.
  takeChopped(other, hands,
              {.whole = "b_onion",
               .onTray = [&m] { m.b_Onion(); },
               .cut = "Onion",
               .cuts = &onionCount,
               .cutMethods = {&vegColl::o1, &vegColl::o2, &vegColl::o3},
               .chopped = "onionforBowl",
               .bowl = "onion_bowl",
               .bowlMethod = &vegColl::onionBowl});
  // The chopped name has to stay spelled exactly as in the cucumber's ChopPiece in
  // vegetablesManager::vegetable(), so change both together.
  takeChopped(other, hands,
              {.whole = "b_cucumber",
               .onTray = [&m] { m.b_cucumber(); },
               .cut = "Cucumber",
               .cuts = &cucumberCount,
               .cutMethods = {&vegColl::c1, &vegColl::c2, &vegColl::c3},
               .chopped = "cucmberforBowl",
               .bowl = "cucumber_bowl",
               .bowlMethod = &vegColl::cucumberBowl});
  // The last of the cutMethods has to be the one that ends in lastCut: t2 here, o3 and c3 above.
  // An extra cut goes in before it.
  takeChopped(other, hands,
              {.whole = "b_tomato",
               .onTray = [&m] { m.b_tomato(); },
               .cut = "tomato",
               .cuts = &tomatoCount,
               .cutMethods = {&vegColl::t1, &vegColl::t2},
               .chopped = "tomatoforBowl",
               .bowl = "tomato_bowl",
               .bowlMethod = &vegColl::tomatoBowl});
}

void vegColl::o1() { mainController->onion1Done(); }
void vegColl::o2() { mainController->onion2Done(); }
void vegColl::o3() { mainController->onion3Done(); }
// Ends in bowlFilled, which brings on the following vegetable: kOnion is 0, and 0 + 1 gives
// kCucumber.
void vegColl::onionBowl() { mainController->onion_Bowl_done(); }
void vegColl::c1() { mainController->cucmber1Done(); }
void vegColl::c2() { mainController->cucmber2Done(); }
void vegColl::c3() { mainController->cucmber3Done(); }
void vegColl::cucumberBowl() { mainController->cucumber_Bowl_done(); }
void vegColl::t1() { mainController->tomato1Done(); }
void vegColl::t2() { mainController->tomato2Done(); }
// The last bowl does not go through bowlFilled: kTomato is 2, and for 3 vegetable() would fall
// through to the tomato again. The next button is shown instead.
void vegColl::tomatoBowl() { mainController->Tomato_Bowl_done(); }

// ---- the bun and the face -----------------------------------------------------------

void burgeritemcol::onTriggerStay(BoxTrigger& other) {
  vegetablesManager& m = manager();
  // One hand serves the three bowls and the upper bun.
  SceneObject* items = m.itemshand.get();
  take(other, {.dragged = "pattie", .receiver = "bun", .hand = m.pattiehand.get(), .call = [&m] { m.pattieDone(); }});
  take(other, {.dragged = "ketchup_bottle",
               .receiver = "bun",
               .hand = m.ketchupHand.get(),
               .clip = 0,
               .method = &burgeritemcol::ketchup,
               .delay = 4.4f});
  take(other, {.dragged = "tomato_bowl",
               .receiver = "bun",
               .hand = items,
               .clip = 1,
               .method = &burgeritemcol::tomato,
               .delay = 2.5f});
  take(other, {.dragged = "onion_bowl",
               .receiver = "bun",
               .hand = items,
               .clip = 2,
               .method = &burgeritemcol::onion,
               .delay = 2.5f});
  take(other, {.dragged = "cucumber_bowl",
               .receiver = "bun",
               .hand = items,
               .clip = 3,
               .method = &burgeritemcol::cucumber,
               .delay = 2.5f});
  // The dragged piece is upperbun, while kUpperBun finds the bun's own child upperBun; the names
  // differ only in case.
  take(other, {.dragged = "upperbun", .receiver = "bun", .hand = items, .call = [&m] {
                 kit::show(&kUpperBun(m));
                 m.LastBunDone();
               }});
  // The receiver name keeps this entry apart from those of the bun, which the same class handles.
  take(other, {.dragged = "burger",
               .receiver = "face",
               .first = [&m] { m.showFace(2); },
               .hand = m.characHand.get(),
               .clip = 0,
               .method = &burgeritemcol::charac,
               .delay = 2});
}

void burgeritemcol::ketchup() { mainController->ketchup_done(); }
void burgeritemcol::tomato() { mainController->finalTomatoDone(); }
void burgeritemcol::onion() { mainController->finalOnionDone(); }
void burgeritemcol::cucumber() { mainController->finalCucumberDone(); }
void burgeritemcol::charac() { mainController->characterDone(); }

}  // namespace tc
