/*
 * Turns contacts between dragged pieces and their targets into steps of the burger recipe. Each
 * onTriggerStay offers the contact to a list of rows, and the pair of object names selects the row
 * that applies, so one class serves several targets. A row either calls the manager through a
 * lambda or names a method of the receiver, bound below, that runs after a delay and forwards to
 * the manager. The order of the recipe is not kept here: the managers arm each piece and target
 * when its turn comes.
 */
#include "kitchens/burger/burger_receivers.h"

namespace tc {

// ---- the stove table ----------------------------------------------------------------

void burgerCollisions::start() { mainController = engine().findObjectOfType<BurgerManager>(true); }

// The pan serves twice, first for the oil and then for the raw patty; BurgerManager::nextbtn_work
// enables its trigger for the second drop. The plate's turn comes in switchOff, which arms the
// cooked patty and enables the plate's trigger.
void burgerCollisions::onTriggerStay(BoxTrigger& other) {
  BurgerManager& m = *mainController;
  take(other, {.dragged = "oil_jaar_shadow",
               .receiver = "pan",
               .hand = m.oilJug_hand.get(),
               .clip = 0,
               .method = "oil",
               .delay = 2.8f});
  take(
      other,
      {.dragged = "kabab", .receiver = "pan", .hand = m.kabab_hand.get(), .clip = 1, .method = "kabab", .delay = 1.5f});
  // The plate stays armed: nothing else is brought to it.
  take(
      other,
      {.dragged = "backedkabab", .receiver = "plate", .hand = m.baked_pattie_hand.get(), .disarm = false, .call = [&m] {
         m.PattieToOpen();
       }});
}

// The stove switch becomes usable through this call, 2.8 seconds after the drop, so the stove
// cannot be lit while the oil is still being poured.
void burgerCollisions::oil() { mainController->oilDone(); }
void burgerCollisions::kabab() { mainController->kababInPanDone(); }

void burgerCollisions::bind(ClassBuilder<burgerCollisions>& c) {
  bindReceiver(c);
  // These strings must equal the .method values in the rows above, which find the methods by name.
  c.method("oil", &burgerCollisions::oil).method("kabab", &burgerCollisions::kabab);
}

// ---- the vegetable table -------------------------------------------------------------

void vegColl::start() { mainController = engine().findObjectOfType<vegetablesManager>(true); }

void vegColl::onTriggerStay(BoxTrigger& other) {
  vegetablesManager& m = *mainController;
  SceneObject* basket = m.baskethand.get();
  take(other, {.dragged = "b_onion", .receiver = "tray", .hand = basket, .call = [&m] { m.b_Onion(); }});
  take(other, {.dragged = "b_cucumber", .receiver = "tray", .hand = basket, .call = [&m] { m.b_cucumber(); }});
  take(other, {.dragged = "b_tomato", .receiver = "tray", .hand = basket, .call = [&m] { m.b_tomato(); }});
  // Each cut plays the next clip; a contact after the last does nothing.
  SceneObject* knife = m.KnifeHand.get();
  // The count picks the method: the first contact runs o1 after 2.6 seconds, the second o2, the
  // third o3. Each vegetable has its own count, so cutting one does not advance another.
  takeCounted(other, onionCount, {.dragged = "Knife", .receiver = "Onion", .hand = knife, .clip = 0, .delay = 2.6f},
              {"o1", "o2", "o3"});
  takeCounted(other, cucumberCount,
              {.dragged = "Knife", .receiver = "Cucumber", .hand = knife, .clip = 0, .delay = 2.6f},
              {"c1", "c2", "c3"});
  // The tomato takes two cuts, not three. Its receiver name is lower case, unlike Onion and
  // Cucumber, and the spelling matters because names tell the rows apart.
  takeCounted(other, tomatoCount, {.dragged = "Knife", .receiver = "tomato", .hand = knife, .clip = 0, .delay = 2.6f},
              {"t1", "t2"});
  // The three bowl rows share one hint hand but name separate methods, so the manager learns which
  // vegetable has been put away.
  SceneObject* bowls = m.bowlsHand.get();
  take(other, {.dragged = "onionforBowl",
               .receiver = "onion_bowl",
               .hand = bowls,
               .clip = 0,
               .method = "onionBowl",
               .delay = 2});
  take(other, {.dragged = "cucmberforBowl",
               .receiver = "cucumber_bowl",
               .hand = bowls,
               .clip = 0,
               .method = "cucumberBowl",
               .delay = 2});
  take(other, {.dragged = "tomatoforBowl",
               .receiver = "tomato_bowl",
               .hand = bowls,
               .clip = 0,
               .method = "tomatoBowl",
               .delay = 2});
}

// The cut number is carried by the method name alone, so each stage needs a forwarder of its own.
void vegColl::o1() { mainController->onion1Done(); }
void vegColl::o2() { mainController->onion2Done(); }
void vegColl::o3() { mainController->onion3Done(); }
void vegColl::onionBowl() { mainController->onion_Bowl_done(); }
void vegColl::c1() { mainController->cucmber1Done(); }
void vegColl::c2() { mainController->cucmber2Done(); }
void vegColl::c3() { mainController->cucmber3Done(); }
void vegColl::cucumberBowl() { mainController->cucumber_Bowl_done(); }
void vegColl::t1() { mainController->tomato1Done(); }
void vegColl::t2() { mainController->tomato2Done(); }
void vegColl::tomatoBowl() { mainController->Tomato_Bowl_done(); }

void vegColl::bind(ClassBuilder<vegColl>& c) {
  bindReceiver(c);
  // The counts are bound with the methods and start at 0, the first cut.
  c.field("onionCount", &vegColl::onionCount)
      .field("cucumberCount", &vegColl::cucumberCount)
      .field("tomatoCount", &vegColl::tomatoCount);
  c.method("o1", &vegColl::o1)
      .method("o2", &vegColl::o2)
      .method("o3", &vegColl::o3)
      .method("onionBowl", &vegColl::onionBowl)
      .method("c1", &vegColl::c1)
      .method("c2", &vegColl::c2)
      .method("c3", &vegColl::c3)
      .method("cucumberBowl", &vegColl::cucumberBowl)
      .method("t1", &vegColl::t1)
      .method("t2", &vegColl::t2)
      .method("tomatoBowl", &vegColl::tomatoBowl);
}

// ---- the bun and the face -----------------------------------------------------------

void burgeritemcol::start() { mainController = engine().findObjectOfType<vegetablesManager>(true); }

void burgeritemcol::onTriggerStay(BoxTrigger& other) {
  vegetablesManager& m = *mainController;
  SceneObject* items = m.itemshand.get();
  // The bun receives every filling in turn. After each drop the manager enables its trigger again,
  // in pattieDone, aftercheeseBtn or toppingDone, so a new filling needs such a step as well as a
  // row here.
  take(other, {.dragged = "pattie", .receiver = "bun", .hand = m.pattiehand.get(), .call = [&m] { m.pattieDone(); }});
  take(other, {.dragged = "ketchup_bottle",
               .receiver = "bun",
               .hand = m.ketchupHand.get(),
               .clip = 0,
               .method = "ketchup",
               .delay = 4.4f});
  take(other,
       {.dragged = "tomato_bowl", .receiver = "bun", .hand = items, .clip = 1, .method = "tomato", .delay = 2.5f});
  take(other, {.dragged = "onion_bowl", .receiver = "bun", .hand = items, .clip = 2, .method = "onion", .delay = 2.5f});
  take(other,
       {.dragged = "cucumber_bowl", .receiver = "bun", .hand = items, .clip = 3, .method = "cucumber", .delay = 2.5f});
  // LastBunDone does not show the upper bun itself, so child 6 is switched on first. The layers
  // before it, children 3 to 5, are shown by toppingDone.
  take(other, {.dragged = "upperbun", .receiver = "bun", .hand = items, .call = [&m] {
                 m.bun->child(6)->setActive(true);
                 m.LastBunDone();
               }});
  // The face changes at the drop, while characterDone waits 2 seconds, so the final button does
  // not appear before the bite. The face's trigger is enabled by n1 once the plate has stopped.
  take(other, {.dragged = "burger",
               .receiver = "face",
               .first = [&m] { m.showFace(2); },
               .hand = m.characHand.get(),
               .clip = 0,
               .method = "charac",
               .delay = 2});
}

void burgeritemcol::ketchup() { mainController->ketchup_done(); }
// Each of these three calls also brings in the next piece: tomato leads to the onion bowl, onion
// to the cucumber bowl, cucumber to the upper bun.
void burgeritemcol::tomato() { mainController->finalTomatoDone(); }
void burgeritemcol::onion() { mainController->finalOnionDone(); }
void burgeritemcol::cucumber() { mainController->finalCucumberDone(); }
void burgeritemcol::charac() { mainController->characterDone(); }

void burgeritemcol::bind(ClassBuilder<burgeritemcol>& c) {
  bindReceiver(c);
  c.method("ketchup", &burgeritemcol::ketchup)
      .method("tomato", &burgeritemcol::tomato)
      .method("onion", &burgeritemcol::onion)
      .method("cucumber", &burgeritemcol::cucumber)
      .method("charac", &burgeritemcol::charac);
}

}  // namespace tc
