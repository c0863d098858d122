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

class PizaCollision : public kit::DropReceiver {
 public:
  Ref<PizzaManager> mainController;
  void start() override;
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
  static void bind(ClassBuilder<PizaCollision>& c);
};

class newPizaCol : public kit::DropReceiver {
 public:
  Ref<PizzaManager> mainController;
  int32_t mashroomCounter = 0, OliveCounter = 0, kababCounter = 0;
  void start() override;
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
  static void bind(ClassBuilder<newPizaCol>& c);
};

class doughcollisions : public kit::DropReceiver {
 public:
  Ref<pizzaManager2> mainController;
  void start() override;
  void onTriggerStay(BoxTrigger& other) override;
  void s();
  void mash();
  void olive();
  void KABAB();
  static void bind(ClassBuilder<doughcollisions>& c);
};

class OvenCOLIDE : public kit::DropReceiver {
 public:
  Ref<pizzaManager2> mainController;
  int32_t pc = 0;
  void start() override;
  void onTriggerStay(BoxTrigger& other) override;
  void piz();
  void charac();
  void particles();
  static void bind(ClassBuilder<OvenCOLIDE>& c);
};

}  // namespace tc
