/*
 * Turns a dragged piece meeting its receiver into the next step of the ice-cream kitchen. One
 * contact handler holds the whole list of pairings, each joining a dragged piece's name to a
 * receiver's name, so the same class can sit on different objects. A pairing carries its hand and
 * sound and either a callback, a delayed method or both, and those lead on to the manager. The
 * spoonfuls also share a counter, which picks the batter's size and ends the spoon's use.
 */
#include "kitchens/icecream/icecream_receivers.h"

#include <array>

namespace tc {

using namespace icecream;

void IceCreamCollisions::onTriggerStay(BoxTrigger& other) {
  IceCream_Manager& m = manager();
  SceneObject* items = m.itemHand.get();
  SceneObject* milkHand = m.milkHand.get();
  takeBatter(other, items, milkHand,
             {.sugar = &IceCreamCollisions::sugar,
              .flour = &IceCreamCollisions::flour,
              .oil = &IceCreamCollisions::oil,
              .egg = &IceCreamCollisions::egg,
              .salt = &IceCreamCollisions::salt,
              .milk = &IceCreamCollisions::milk});
  // Butter is the seventh ingredient, listed apart from the six above because it brings its own
  // clip and a 2.8 delay; it shares the milk's hand.
  take(other, {.dragged = "butter_bowl",
               .receiver = " Mainbowl",
               .hand = milkHand,
               .clip = 6,
               .method = &IceCreamCollisions::but,
               .delay = 2.8f});
  // Five spoonfuls, one into each paper cup; a sixth contact cannot come.
  takeCounted(other, spoonCounter,
              {.dragged = "spoon",
               .receiver = "mainTray",
               .first = [this, &other] { scoop(other); },
               .hand = m.ataBowl_Hand.get(),
               .clip = 0,
               .delay = 2.3f},
              {&IceCreamCollisions::cup1, &IceCreamCollisions::cup2, &IceCreamCollisions::cup3,
               &IceCreamCollisions::cup4, &IceCreamCollisions::cup5});
  take(other, {.dragged = "tray_for_freezer",
               .receiver = "freezer",
               .hand = m.freezerHand.get(),
               .piece = Dropped::KeepVisible,
               .call = [&m] { m.ovenCollision(); }});
  // The card has to stay visible, since cardIn goes on animating the dragged object itself.
  take(other, {.dragged = "card",
               .receiver = "atmfront",
               .hand = m.atmHand.get(),
               .piece = Dropped::KeepVisible,
               .call = [this, &other] { cardIn(other.object()); }});
  take(other, {.dragged = "1",
               .receiver = "face",
               .hand = m.characHand.get(),
               .piece = Dropped::KeepVisible,
               .call = [&m] { m.characDone(); },
               .method = &IceCreamCollisions::e,
               .delay = 0.75f});
}

// Expects spoonCounter to count this spoonful already: the first gives index 0 and scale 0.9, the
// fifth index 4 and 0.6. A count of 0 would wrap to a huge index and make at() throw.
void IceCreamCollisions::scoop(BoxTrigger& spoon) {
  constexpr std::array<float, 5> kBatterScale = {0.9f, 0.85f, 0.8f, 0.7f, 0.6f};
  for (auto& batter : kBatterLeft(manager()))
    tween::scale(batter.get(), kBatterScale.at(static_cast<size_t>(spoonCounter - 1)), 0.4f);
  if (spoonCounter == 5) spoon.setEnabled(false);
}

void IceCreamCollisions::cardIn(SceneObject& cardObject) {
  Ref<SceneObject> card(&cardObject);
  kit::steps(this)
      .then([card] {
        // The scale and turn are only started, and the move alone is returned to the chain. All
        // three last 1, so they end together.
        tween::scale(card.get(), 0.28f, 1);
        tween::localRotate(card.get(), {0, 0, -90}, 1);
        return tween::localMove(card.get(), {190, 136, 0}, 1);
      })
      .call([card] {
        // Behind the machine's front from here, so it slides into the slot.
        Canvas& own = kit::need<Canvas>(card);
        own.overrideSorting = true;
        own.sortingLayerName = "UI";
        own.sortingOrder = 1;
        // The emptying runs until 2.5 (1 of delay plus 1.5), beside the last move rather than
        // before it.
        tween::fillAmount(&kit::need<Image>(card), 0, 1.5f).setDelay(1);
      })
      .then([card] {
        return tween::localMove(card.get(), {190, 220, 0}, 1).setDelay(1);
      })
      .call([this] { mainController->atmDone(); });
}

void IceCreamCollisions::sugar() { mainController->sugarDone(); }
void IceCreamCollisions::flour() { mainController->flourDone(); }
void IceCreamCollisions::oil() { mainController->oilDone(); }
void IceCreamCollisions::egg() { mainController->eggDone(); }
void IceCreamCollisions::salt() { mainController->saltDone(); }
void IceCreamCollisions::milk() { mainController->milkDone(); }
void IceCreamCollisions::but() { mainController->butterCubeDone(); }
// The manager's numbering runs one behind: cup1 calls the filling without a number, cup2 calls
// Filling1, and cup5 calls Filling4.
void IceCreamCollisions::cup1() { mainController->cup_cake_Filling(); }
void IceCreamCollisions::cup2() { mainController->cup_cake_Filling1(); }
void IceCreamCollisions::cup3() { mainController->cup_cake_Filling2(); }
void IceCreamCollisions::cup4() { mainController->cup_cake_Filling3(); }
void IceCreamCollisions::cup5() { mainController->cup_cake_Filling4(); }
void IceCreamCollisions::e() { kit::cheer(16); }

}  // namespace tc
