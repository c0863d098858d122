#include "kitchens/pizza/pizza_receivers.h"

namespace tc {

// ---- PizaCollision --------------------------------------------------------------

void PizaCollision::start() { mainController = engine().findObjectOfType<PizzaManager>(true); }

void PizaCollision::onTriggerStay(BoxTrigger& other) {
  PizzaManager& m = *mainController;
  SceneObject* items = m.itemHand.get();
  SceneObject* pan = m.hand1.get();
  // The two salts share a name; each meets only its own table's receiver.
  take(other,
       {.dragged = "flour_back", .receiver = " Mainbowl", .hand = items, .clip = 0, .method = "flour", .delay = 2.8f});
  take(other, {.dragged = "oil_jaar_shadow",
               .receiver = " Mainbowl",
               .hand = items,
               .clip = 1,
               .method = "oil",
               .delay = 2.8f});
  take(other,
       {.dragged = "salt_shadow", .receiver = " Mainbowl", .hand = items, .clip = 2, .method = "salt", .delay = 2.8f});
  take(other, {.dragged = "water", .receiver = " Mainbowl", .hand = items, .clip = 3, .method = "water1", .delay = 4});
  take(other, {.dragged = "oil_jaar", .receiver = "pan", .hand = pan, .clip = 0, .method = "panoil", .delay = 3});
  take(other, {.dragged = "garlic_bowl", .receiver = "pan", .hand = pan, .clip = 1, .method = "garlic", .delay = 4});
  take(other, {.dragged = "ketchup", .receiver = "pan", .hand = pan, .clip = 2, .method = "ket", .delay = 4});
  take(other, {.dragged = "salt_shadow", .receiver = "pan", .hand = pan, .clip = 3, .method = "salted", .delay = 4});
  take(other, {.dragged = "black_pepper", .receiver = "pan", .hand = pan, .clip = 4, .method = "blackpep", .delay = 4});
  // The sauce's last look starts with the drop; the pan stays closed after it.
  take(other,
       {.dragged = "red_chilli", .receiver = "pan", .first = [&m] { m.last_Tomato_Look(); }, .hand = pan, .clip = 5});
  take(other, {.dragged = "pan",
               .receiver = "yellowBowl",
               .first = kit::click,
               .hand = pan,
               .clip = 0,
               .method = "redc",
               .delay = 3});
}

void PizaCollision::flour() { mainController->flourDone(); }
void PizaCollision::oil() { mainController->oilDone(); }
void PizaCollision::salt() { mainController->saltDone(); }
void PizaCollision::water1() { mainController->waterDone(); }
void PizaCollision::panoil() { mainController->panOil_Done(); }
void PizaCollision::garlic() { mainController->garlicDone(); }
void PizaCollision::ket() { mainController->ketchupDone(); }
void PizaCollision::salted() { mainController->salt_inPan_Done(); }
void PizaCollision::blackpep() { mainController->black_pepperDone(); }
void PizaCollision::redc() { mainController->Lastred_chilli_Done(); }

void PizaCollision::bind(ClassBuilder<PizaCollision>& c) {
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

// ---- newPizaCol -----------------------------------------------------------------

void newPizaCol::start() { mainController = engine().findObjectOfType<PizzaManager>(true); }

void newPizaCol::onTriggerStay(BoxTrigger& other) {
  PizzaManager& m = *mainController;
  SceneObject* plate = m.plateHand.get();
  SceneObject* bowls = m.bowlsHand.get();
  take(other, {.dragged = "b_mashroom", .receiver = "tray", .hand = plate, .call = [&m] { m.b_mashroomDone(); }});
  takeCounted(other, mashroomCounter,
              {.dragged = "Knife", .receiver = "mashroom", .hand = plate, .clip = 0, .delay = 2.6f}, {"m1", "m2"});
  take(other, {.dragged = "mashroomforBowl",
               .receiver = "mashroom_bowl",
               .hand = bowls,
               .clip = 0,
               .method = "mBowl",
               .delay = 2});
  take(other, {.dragged = "b_olive", .receiver = "tray", .hand = plate, .call = [&m] { m.b_OliveDone(); }});
  takeCounted(other, OliveCounter, {.dragged = "Knife", .receiver = "olive", .hand = plate, .clip = 0, .delay = 2.6f},
              {"c1", "c2", "c3"});
  take(other,
       {.dragged = "OliveforBowl", .receiver = "olive_bowl", .hand = bowls, .clip = 0, .method = "OBowl", .delay = 2});
  take(other, {.dragged = "b_kabab", .receiver = "tray", .hand = plate, .call = [&m] { m.b_kababDone(); }});
  takeCounted(other, kababCounter, {.dragged = "Knife", .receiver = "kabab", .hand = plate, .clip = 0, .delay = 2.7f},
              {"k1", "k2", "k3", "k4"});
  take(other,
       {.dragged = "kababforBowl", .receiver = "kabab_bowl", .hand = bowls, .clip = 0, .method = "kBowl", .delay = 2});
}

void newPizaCol::m1() { mainController->mashroom1Done(); }
void newPizaCol::m2() { mainController->mashroom2Done(); }
void newPizaCol::mBowl() { mainController->mashroom_Bowl_done(); }
void newPizaCol::c1() { mainController->Olive1Done(); }
void newPizaCol::c2() { mainController->Olive2Done(); }
void newPizaCol::c3() { mainController->olive3Done(); }
void newPizaCol::OBowl() { mainController->olive_Bowl_done(); }
void newPizaCol::k1() { mainController->Kabab1Done(); }
void newPizaCol::k2() { mainController->Kabab2Done(); }
void newPizaCol::k3() { mainController->Kabab3Done(); }
void newPizaCol::k4() { mainController->Kabab4Done(); }
void newPizaCol::kBowl() { mainController->Kabab_Bowl_done(); }

void newPizaCol::bind(ClassBuilder<newPizaCol>& c) {
  bindReceiver(c);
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

// ---- doughcollisions ------------------------------------------------------------

void doughcollisions::start() { mainController = engine().findObjectOfType<pizzaManager2>(true); }

void doughcollisions::onTriggerStay(BoxTrigger& other) {
  pizzaManager2& m = *mainController;
  SceneObject* dough = m.doughhand.get();
  SceneObject* bowls = m.pizaHand.get();
  SceneObject* veg = m.CapsicumHAND.get();
  take(other,
       {.dragged = "dough", .receiver = "dough_shadow", .hand = m.hand1.get(), .call = [&m] { m.dough_shadowDone(); }});
  take(other,
       {.dragged = "Dough_for_tray", .receiver = "pizza_tray", .hand = dough, .call = [&m] { m.pizzaDoughDone(); }});
  take(other, {.dragged = "tomatoBowl", .receiver = "pizza_tray", .hand = dough, .clip = 0, .method = "s", .delay = 3});
  take(other, {.dragged = "cheese", .receiver = "cheese_cutter", .hand = m.cheese_hand.get(), .call = [&m] {
                 m.cheeseCOl_Done();
               }});
  take(other, {.dragged = "mashroombowl",
               .receiver = "new_PizzaTray",
               .hand = bowls,
               .clip = 0,
               .method = "mash",
               .delay = 2.4f});
  take(other,
       {.dragged = "oliveBowl", .receiver = "new_PizzaTray", .hand = bowls, .clip = 1, .method = "olive", .delay = 4});
  take(other,
       {.dragged = "kababBowl", .receiver = "new_PizzaTray", .hand = bowls, .clip = 2, .method = "KABAB", .delay = 4});
  take(other, {.dragged = "capsicum_", .receiver = "capsicum_cutter", .hand = veg, .call = [&m] { m.capsicumDone(); }});
  take(other, {.dragged = "tomato2", .receiver = "tomato_cutter", .hand = veg, .call = [&m] { m.tomatoDone(); }});
}

void doughcollisions::s() { mainController->tomatoSauceDone(); }
void doughcollisions::mash() { mainController->mashroomDone(); }
void doughcollisions::olive() { mainController->oliveDone(); }
void doughcollisions::KABAB() { mainController->kababDone(); }

void doughcollisions::bind(ClassBuilder<doughcollisions>& c) {
  bindReceiver(c);
  c.method("s", &doughcollisions::s)
      .method("mash", &doughcollisions::mash)
      .method("olive", &doughcollisions::olive)
      .method("KABAB", &doughcollisions::KABAB);
}

// ---- OvenCOLIDE -----------------------------------------------------------------

void OvenCOLIDE::start() { mainController = engine().findObjectOfType<pizzaManager2>(true); }

void OvenCOLIDE::onTriggerStay(BoxTrigger& other) {
  pizzaManager2& m = *mainController;
  // The pizza stays in sight: the oven's tweens carry it in.
  take(other, {.dragged = "PizzaForOven",
               .receiver = "Oven",
               .hand = m.OvenHand.get(),
               .piece = Dropped::KeepVisible,
               .call = [&m] { m.ovenCollisionWork(); }});
  // Two cuts; a third contact of the cutter does nothing.
  takeCounted(
      other, pc,
      {.dragged = "pizzaCutter", .receiver = "bakedPizza", .hand = m.Pizza_cutterHand.get(), .clip = 0, .delay = 2.95f},
      {"piz", "piz"});
  // The face takes every slice, in any order; the fourth ends the meal.
  auto eating = [&m] { m.showFace(2); };
  take(other, {.dragged = "4",
               .receiver = "face",
               .first = eating,
               .hand = m.characHand.get(),
               .disarm = false,
               .clip = 0,
               .method = "charac",
               .delay = 2});
  for (int k = 1; k <= 3; ++k) {
    const std::string slice = std::to_string(k);
    take(other, {.dragged = slice.c_str(),
                 .receiver = "face",
                 .first = eating,
                 .disarm = false,
                 .clip = k,
                 .call = [&m] { m.aimAtSlice(); },
                 .method = "particles",
                 .delay = 1.5f});
  }
}

void OvenCOLIDE::piz() { mainController->pizzaCutting(); }
void OvenCOLIDE::charac() { mainController->characterDone(); }
void OvenCOLIDE::particles() { mainController->ConfettiBrust->get<ParticleEffect>()->play(); }

void OvenCOLIDE::bind(ClassBuilder<OvenCOLIDE>& c) {
  bindReceiver(c);
  c.field("pc", &OvenCOLIDE::pc);
  c.method("piz", &OvenCOLIDE::piz).method("charac", &OvenCOLIDE::charac).method("particles", &OvenCOLIDE::particles);
}

}  // namespace tc
