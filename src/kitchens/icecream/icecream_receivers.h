#pragma once
// The ice-cream kitchen's drop receivers, one class on five objects: the
// mixing bowl (" Mainbowl") takes the seven ingredients, the cupcake tray
// ("mainTray") five spoonfuls, the freezer the tray, the card machine
// ("atmfront") the card, and the bear's "face" the cup.
#include "interaction/kit.h"
#include "kitchens/icecream/icecream_manager.h"

namespace tc {

class IceCreamCollisions : public kit::ReceiverFor<IceCream_Manager> {
 public:
  int32_t spoonCounter = 0;
  void onTriggerStay(BoxTrigger& other) override;
  void sugar();
  void flour();
  void oil();
  void egg();
  void salt();
  void milk();
  void but();
  void cup1();
  void cup2();
  void cup3();
  void cup4();
  void cup5();
  void e();
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.field("spoonCounter", &IceCreamCollisions::spoonCounter);
    c.method("sugar", &IceCreamCollisions::sugar)
        .method("flour", &IceCreamCollisions::flour)
        .method("oil", &IceCreamCollisions::oil)
        .method("egg", &IceCreamCollisions::egg)
        .method("salt", &IceCreamCollisions::salt)
        .method("milk", &IceCreamCollisions::milk)
        .method("but", &IceCreamCollisions::but)
        .method("cup1", &IceCreamCollisions::cup1)
        .method("cup2", &IceCreamCollisions::cup2)
        .method("cup3", &IceCreamCollisions::cup3)
        .method("cup4", &IceCreamCollisions::cup4)
        .method("cup5", &IceCreamCollisions::cup5)
        .method("e", &IceCreamCollisions::e);
  }

 private:
  // Each spoonful leaves less batter in the bowl.
  void scoop(BoxTrigger& spoon);
  // The card shrinks and turns onto the slot, then slides in out of sight.
  void cardIn(SceneObject& card);
};

}  // namespace tc
