/*
 * Connects trigger contacts in the scene to the manager that runs the current table. Each class
 * names its manager through kit::ReceiverFor, picks the matching drop in onTriggerStay and offers
 * methods without arguments that pass a finished step on. bind registers those methods by name
 * after bindReceiver, so a new step needs a declaration, a definition and an entry in bind.
 */
#pragma once
// The burger kitchen's drop receivers: the pan and the plate of the stove table
// (burgerCollisions), the tray, the three cut vegetables and the bowls of the
// vegetable table (vegColl), the bun and the character's face (burgeritemcol).
#include "interaction/kit.h"
#include "kitchens/burger/burger_manager.h"
#include "kitchens/burger/vegetables_manager.h"

namespace tc {

class burgerCollisions : public kit::ReceiverFor<BurgerManager> {
 public:
  void onTriggerStay(BoxTrigger& other) override;
  void oil();
  void kabab();
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.method("oil", &burgerCollisions::oil).method("kabab", &burgerCollisions::kabab);
  }
};

class vegColl : public kit::ReceiverFor<vegetablesManager> {
 public:
  // Each vegetable has its own counter, whose address goes to takeChopped; a shared one would
  // carry the onion's cuts over to the cucumber.
  int32_t onionCount = 0, cucumberCount = 0, tomatoCount = 0;  // knife contacts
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
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    // The bound names are plain strings, so renaming a member does not rename its entry.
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
};

// Serves the same manager type as vegColl, because vegetablesManager runs the assembly and the
// character as well as the chopping.
class burgeritemcol : public kit::ReceiverFor<vegetablesManager> {
 public:
  void onTriggerStay(BoxTrigger& other) override;
  void ketchup();
  void tomato();
  void onion();
  void cucumber();
  void charac();
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.method("ketchup", &burgeritemcol::ketchup)
        .method("tomato", &burgeritemcol::tomato)
        .method("onion", &burgeritemcol::onion)
        .method("cucumber", &burgeritemcol::cucumber)
        .method("charac", &burgeritemcol::charac);
  }
};

}  // namespace tc
