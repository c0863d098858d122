#include "kitchens/cake/cake_receivers.h"

#include "interaction/drag.h"

namespace tc {

void CakeItemsCol::start() { mainController = engine().findObjectOfType<CakeManager>(true); }

void CakeItemsCol::onTriggerStay(BoxTrigger& other) {
  CakeManager& m = *mainController;
  // Separate tests, as a drop hides the piece and switches the bowl off: one overlap, one drop.
  take(other, {"sugar_bottle_shadow", " Mainbowl", m.itemHand.get(), 0, 2.8f, "sugar"});
  take(other, {"flour back", " Mainbowl", m.itemHand.get(), 1, 2.8f, "flour"});
  take(other, {"oil_jaar_shadow", " Mainbowl", m.itemHand.get(), 2, 2.8f, "oil"});
  take(other, {"egg", " Mainbowl", m.itemHand.get(), 3, 3.5f, "egg"});
  take(other, {"salt_shadow", " Mainbowl", m.itemHand.get(), 4, 3.5f, "salt"});
  take(other, {"Milk", " Mainbowl", m.milkHand.get(), 5, 3.5f, "milk"});
}

void CakeItemsCol::sugar() { mainController->sugarDone(); }
void CakeItemsCol::flour() { mainController->flourDone(); }
void CakeItemsCol::oil() { mainController->oilDone(); }
void CakeItemsCol::egg() { mainController->eggDone(); }
void CakeItemsCol::salt() { mainController->saltDone(); }
void CakeItemsCol::milk() { mainController->milkDone(); }

void CakeItemsCol::bind(ClassBuilder<CakeItemsCol>& c) {
  bindReceiver(c);
  c.method("sugar", &CakeItemsCol::sugar)
      .method("flour", &CakeItemsCol::flour)
      .method("oil", &CakeItemsCol::oil)
      .method("egg", &CakeItemsCol::egg)
      .method("salt", &CakeItemsCol::salt)
      .method("milk", &CakeItemsCol::milk);
}

void cakeCol::start() { mainController = engine().findObjectOfType<CakeManager>(true); }

void cakeCol::onTriggerStay(BoxTrigger& other) {
  CakeManager& m = *mainController;
  const std::string& them = other.object().name;
  const std::string& me = object().name;
  if (them == "spoon" && me == "plate") {
    counterDough += 1;
    static const char* kCalls[] = {"dough", "dough1", "dough2"};
    if (counterDough >= 1 && counterDough <= 3) {
      kit::hit();
      kit::hide(m.firstHand.get());
      other.object().setActive(false);
      object().get<BoxTrigger>()->setEnabled(false);
      Animator* a = object().get<Animator>();
      a->setEnabled(true);
      a->play(clips.at(counterDough - 1)->name);
      Invoke(kCalls[counterDough - 1], 2.3f);
    }
  }
  if (them == "plate" && me == "oven") {
    if (auto* b = other.object().get<BoxTrigger>()) b->setEnabled(false);
    if (auto* d = other.object().get<DragPiece>()) d->setEnabled(false);
    object().get<BoxTrigger>()->setEnabled(false);
    m.PlateCollided();
  }
  if (them == "cakepiece2" && me == "cake_plate") {
    m.lastCakePlate->child(1)->setActive(false);
    other.object().setActive(false);
    object().get<BoxTrigger>()->setEnabled(false);
    m.cake2Done();
  }
}

void cakeCol::dough() { mainController->dough1Done(); }
void cakeCol::dough1() { mainController->dough2Done(); }
void cakeCol::dough2() { mainController->dough3Done(); }

void cakeCol::bind(ClassBuilder<cakeCol>& c) {
  bindReceiver(c);
  c.field("counterDough", &cakeCol::counterDough);
  c.method("dough", &cakeCol::dough).method("dough1", &cakeCol::dough1).method("dough2", &cakeCol::dough2);
}

}  // namespace tc
