#pragma once
// The burger kitchen's drop receivers: the pan and the plate of the stove table
// (burgerCollisions), the tray, the three cut vegetables and the bowls of the
// vegetable table (vegColl), the bun and the character's face (burgeritemcol).
#include "interaction/kit.h"
#include "kitchens/burger/burger_manager.h"
#include "kitchens/burger/vegetables_manager.h"

namespace tc {

class burgerCollisions : public kit::DropReceiver {
 public:
  Ref<BurgerManager> mainController;
  void start() override;
  void onTriggerStay(BoxTrigger& other) override;
  void oil();
  void kabab();
  static void bind(ClassBuilder<burgerCollisions>& c);
};

class vegColl : public kit::DropReceiver {
 public:
  Ref<vegetablesManager> mainController;
  int32_t onionCount = 0, cucumberCount = 0, tomatoCount = 0;  // knife contacts
  void start() override;
  void onTriggerStay(BoxTrigger& other) override;
  void o1();
  void o2();
  void o3();
  void onionBowl();
  void c1();
  void c2();
  void c3();
  void cucumberBowl();
  void t1();
  void t2();
  void tomatoBowl();
  static void bind(ClassBuilder<vegColl>& c);
};

class burgeritemcol : public kit::DropReceiver {
 public:
  Ref<vegetablesManager> mainController;
  void start() override;
  void onTriggerStay(BoxTrigger& other) override;
  void ketchup();
  void tomato();
  void onion();
  void cucumber();
  void charac();
  static void bind(ClassBuilder<burgeritemcol>& c);
};

}  // namespace tc
