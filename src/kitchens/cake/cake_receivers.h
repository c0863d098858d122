#pragma once
// The cake kitchen's drop receivers: the mixing bowl (" Mainbowl") takes the
// six ingredients; the tin ("plate") takes three scoops, the oven takes the
// tin, and the cake stand ("cake_plate") takes the second layer.
#include "interaction/kit.h"
#include "kitchens/cake/cake_manager.h"

namespace tc {

class CakeItemsCol : public kit::DropReceiver {
 public:
  Ref<CakeManager> mainController;
  void start() override;
  void onTriggerStay(BoxTrigger& other) override;
  void sugar();
  void flour();
  void oil();
  void egg();
  void salt();
  void milk();
  static void bind(ClassBuilder<CakeItemsCol>& c);
};

class cakeCol : public kit::DropReceiver {
 public:
  Ref<CakeManager> mainController;
  int32_t counterDough = 0;
  void start() override;
  void onTriggerStay(BoxTrigger& other) override;
  void dough();
  void dough1();
  void dough2();
  static void bind(ClassBuilder<cakeCol>& c);
};

}  // namespace tc
