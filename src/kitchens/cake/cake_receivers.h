#pragma once
// The cake kitchen's drop receivers: the mixing bowl (" Mainbowl") takes the
// six ingredients; the tin ("plate") takes three scoops, the oven takes the
// tin, and the cake stand ("cake_plate") takes the second layer.
#include "interaction/kit.h"
#include "kitchens/cake/cake_manager.h"

namespace tc {

class CakeItemsCol : public kit::ReceiverFor<CakeManager> {
 public:
  void onTriggerStay(BoxTrigger& other) override;
  void sugar();
  void flour();
  void oil();
  void egg();
  void salt();
  void milk();
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.method("sugar", &CakeItemsCol::sugar)
        .method("flour", &CakeItemsCol::flour)
        .method("oil", &CakeItemsCol::oil)
        .method("egg", &CakeItemsCol::egg)
        .method("salt", &CakeItemsCol::salt)
        .method("milk", &CakeItemsCol::milk);
  }
};

class cakeCol : public kit::ReceiverFor<CakeManager> {
 public:
  int32_t counterDough = 0;
  void onTriggerStay(BoxTrigger& other) override;
  void dough();
  void dough1();
  void dough2();
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.field("counterDough", &cakeCol::counterDough);
    c.method("dough", &cakeCol::dough).method("dough1", &cakeCol::dough1).method("dough2", &cakeCol::dough2);
  }
};

}  // namespace tc
