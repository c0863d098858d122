/*
 * Turns contacts between dragged things and their targets into steps of the cake manager. Each
 * onTriggerStay describes the drops it accepts, and the short methods or lambdas given there tell
 * the manager, which brings in the next thing.
 */
#include "kitchens/cake/cake_receivers.h"

namespace tc {

using namespace cake;

void CakeItemsCol::onTriggerStay(BoxTrigger& other) {
  takeBatter(other, mainController->itemHand.get(), mainController->milkHand.get(),
             {.sugar = &CakeItemsCol::sugar,
              .flour = &CakeItemsCol::flour,
              .oil = &CakeItemsCol::oil,
              .egg = &CakeItemsCol::egg,
              .salt = &CakeItemsCol::salt,
              .milk = &CakeItemsCol::milk});
}

void CakeItemsCol::sugar() { mainController->sugarDone(); }
void CakeItemsCol::flour() { mainController->flourDone(); }
void CakeItemsCol::oil() { mainController->oilDone(); }
void CakeItemsCol::egg() { mainController->eggDone(); }
void CakeItemsCol::salt() { mainController->saltDone(); }
void CakeItemsCol::milk() { mainController->milkDone(); }

void cakeCol::onTriggerStay(BoxTrigger& other) {
  CakeManager& m = manager();
  // Three scoops into the tin, then it is a piece; the fourth contact cannot come.
  takeCounted(
      other, counterDough,
      {.dragged = "spoon", .receiver = "plate", .first = kit::hit, .hand = m.firstHand.get(), .clip = 0, .delay = 2.3f},
      {&cakeCol::dough, &cakeCol::dough1, &cakeCol::dough2});
  // Each contact is offered to all three takes; the dragged and receiver names tell them apart, so
  // one class serves the tin, the oven and the stand.
  take(other,
       {.dragged = "plate", .receiver = "oven", .piece = Dropped::KeepVisible, .call = [&m] { m.PlateCollided(); }});
  take(other, {.dragged = "cakepiece2",
               .receiver = "cake_plate",
               .first = [&m] { kit::hide(&kSecondLayerHint(m)); },
               .call = [&m] { m.cake2Done(); }});
}

// The three methods stand in scoop order in takeCounted's list, so the first scoop ends here.
void cakeCol::dough() { mainController->dough1Done(); }
void cakeCol::dough1() { mainController->dough2Done(); }
void cakeCol::dough2() { mainController->dough3Done(); }

}  // namespace tc
