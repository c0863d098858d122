/*
 * Declares the classes that recognise a dropped piece and pass the step on to their manager. In
 * each, onTriggerStay is the entry, and the methods without parameters are the steps it can hand
 * on to run after a delay. The template bind describes a class to a binder of any suitable type,
 * giving methods and counters by name. A step or counter added to a class needs its entry there
 * too.
 */
#pragma once
// The pizza kitchen's drop receivers. PizaCollision: the dough bowl, the pan
// and the yellow bowl (PizzaManager). newPizaCol: the chopping tray, the cut
// toppings and their bowls (PizzaManager). doughcollisions: the rolling board,
// the pizza trays, the grater and the two slicers (pizzaManager2). OvenCOLIDE:
// the oven, the baked pizza and the bear's face (pizzaManager2).
#include "interaction/kit.h"
#include "kitchens/pizza/pizza_manager.h"
#include "kitchens/pizza/pizza_manager2.h"

namespace tc {

class PizaCollision : public kit::ReceiverFor<PizzaManager> {
 public:
  // The steps below are handed over as member pointers, so they keep one shape: no parameters and
  // no result.
  void onTriggerStay(BoxTrigger& other) override;
  void flour();
  void oil();
  void salt();
  void water1();
  void panoil();
  void garlic();
  void ket();
  void salted();
  void blackpep();
  void redc();
  template <class C>
  static constexpr void bind(C& c) {
    // The shared receiver part is bound first, then this class's own methods.
    bindReceiver(c);
    c.method("flour", &PizaCollision::flour)
        .method("oil", &PizaCollision::oil)
        .method("salt", &PizaCollision::salt)
        .method("water1", &PizaCollision::water1)
        .method("panoil", &PizaCollision::panoil)
        .method("garlic", &PizaCollision::garlic)
        .method("ket", &PizaCollision::ket)
        .method("salted", &PizaCollision::salted)
        .method("blackpep", &PizaCollision::blackpep)
        .method("redc", &PizaCollision::redc);
  }
};

class newPizaCol : public kit::ReceiverFor<PizzaManager> {
 public:
  // One counter per topping, since the three are cut in turn by the same receiver class. Each
  // starts at 0 and is handed by address to takeChopped, so it must last from one contact to the
  // next.
  int32_t mashroomCounter = 0, OliveCounter = 0, kababCounter = 0;
  void onTriggerStay(BoxTrigger& other) override;
  void m1();
  void m2();
  void mBowl();
  void c1();
  void c2();
  void c3();
  void OBowl();
  void k1();
  void k2();
  void k3();
  void k4();
  void kBowl();
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    // Fields are bound as well as methods here, because the cut counts are state of the object.
    c.field("mashroomCounter", &newPizaCol::mashroomCounter)
        .field("OliveCounter", &newPizaCol::OliveCounter)
        .field("kababCounter", &newPizaCol::kababCounter);
    c.method("m1", &newPizaCol::m1)
        .method("m2", &newPizaCol::m2)
        .method("mBowl", &newPizaCol::mBowl)
        .method("c1", &newPizaCol::c1)
        .method("c2", &newPizaCol::c2)
        .method("c3", &newPizaCol::c3)
        .method("OBowl", &newPizaCol::OBowl)
        .method("k1", &newPizaCol::k1)
        .method("k2", &newPizaCol::k2)
        .method("k3", &newPizaCol::k3)
        .method("k4", &newPizaCol::k4)
        .method("kBowl", &newPizaCol::kBowl);
  }
};

class doughcollisions : public kit::ReceiverFor<pizzaManager2> {
 public:
  void onTriggerStay(BoxTrigger& other) override;
  void s();
  void mash();
  void olive();
  void KABAB();
  template <class C>
  static constexpr void bind(C& c) {
    // No fields to bind: this receiver keeps nothing between contacts.
    bindReceiver(c);
    c.method("s", &doughcollisions::s)
        .method("mash", &doughcollisions::mash)
        .method("olive", &doughcollisions::olive)
        .method("KABAB", &doughcollisions::KABAB);
  }
};

class OvenCOLIDE : public kit::ReceiverFor<pizzaManager2> {
 public:
  // Cuts of the baked pizza taken so far. The manager keeps its own pizaCounter for the same two
  // cuts, so the two have to advance together.
  int32_t pc = 0;
  void onTriggerStay(BoxTrigger& other) override;
  void piz();
  void charac();
  void particles();
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.field("pc", &OvenCOLIDE::pc);
    c.method("piz", &OvenCOLIDE::piz).method("charac", &OvenCOLIDE::charac).method("particles", &OvenCOLIDE::particles);
  }
};

}  // namespace tc
