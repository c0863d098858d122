/*
 * Holds the state and declares the steps of the kitchen's first three tables, and names the child
 * objects those steps reach for. Steps are chained: in the dough, each ingredient's Done method
 * brings the next ingredient, the water brings the grinder, and the finished kneading leads to a
 * button that wipes to the stove. The helpers for the bowl and the chopping are returned by value,
 * so whatever must last between two steps lives in the manager's fields. The bind function
 * publishes those fields and methods by name, and the constants at the end pair a parent field
 * with a child's name.
 */
#pragma once
// The pizza kitchen's first manager: the dough on table 1, the tomato sauce on
// the stove of table 2 and the toppings chopped on table 3, at time scale 0.8.
// At the end of the toppings it hands the kitchen over to pizzaManager2.
#include <vector>

#include "interaction/kit.h"
#include "interaction/named.h"
#include "interaction/stations.h"

namespace tc {

class PizzaManager : public Behaviour {
 public:
  // ---- dough ----
  Ref<SceneObject> star;
  // Main_Bowl slides to 381 for the ingredients and on to 0 for the grinder. Its children are
  // found by name through kBowlStars and kLooseInBowl, so replacing the bowl means keeping those
  // child names.
  Ref<SceneObject> Main_Bowl, flour_bag, Oil_Bottle, Salt_bottle, water_jugs, Grinder, loadingback, rotateArrows;
  Ref<SceneObject> table1, table2, next1, blackImage;
  Ref<Image> loadingBar;
  // Not owned, and null until it is bound. grinderDone reads its name without a check, so it must
  // be set before the kneading can finish.
  const AnimationClip* bowlanim = nullptr;
  // The running bar has to live here: beginDrag and EndDrag each build their own BatterTable, so a
  // tween kept in one of those would be out of the other's reach.
  Tween fill;
  bool val = false;
  int32_t Counter = 0;
  std::vector<Ref<SceneObject>> Framing;
  Ref<SceneObject> itemHand, starTrail;
  std::vector<Ref<SceneObject>> trail;
  // Worked out from trail once, in start, and followed by starTrail when the dough is finished.
  // Changing trail later does not change these points.
  std::vector<Vec3> star_of_trail;
  // ---- sauce ----
  Ref<SceneObject> stove, pan, oil_botle, garlic_bowl, ketchup, black_pepper, red_chilli, salt, stoveSwitch;
  Ref<SceneObject> all_data_inPan, finalPanLook, yellowBowl, Next2, table3, hand1;
  std::vector<Ref<SceneObject>> oilParticles;
  Ref<ParticleEffect> fire;
  Ref<SceneObject> steam;
  int32_t switchCount = 0;
  // Already used in start, long before the toppings: the items that have an Animator get it
  // switched off there, and those without one are passed over.
  std::vector<Ref<SceneObject>> plateItems;
  // ---- toppings ----
  Ref<SceneObject> ConfettiBrust, ColorFulStars, vegPlate, tray, mashroomBowl, olivebowl, kababBowl, knife, plateHand;
  Ref<SceneObject> table4, Mashroom, Olive, Kabab, bowlsHand, kababNextBtn;

  // Sets the time scale to 0.8, so one second of scaled time takes 1.25 real seconds;
  // pizzaManager2 sets it to 1 in its own start. The hand is shown last, after the bowl and the
  // flour have slid in.
  void start() override;
  void home();

  // Dough.
  void flourDone();
  void oilDone();
  void saltDone();
  // The last ingredient has no successor to pass on, so this step uses arrived instead of arrive,
  // then moves the bowl to the middle and brings the grinder.
  void waterDone();
  // Hands grinderDone over as the callback for the end of the kneading. The callback captures this
  // manager, which must therefore outlive the grinding.
  void beginDrag();
  // Only stops the grinding; the finishing steps belong to grinderDone.
  void EndDrag();
  // Hides next1 before the wipe starts, so the button cannot be pressed again during it. stoveCome
  // is chained after the wipe, when table2 has taken over from table1.
  void n1Work();
  // Sauce.
  void stoveCome();
  void stoveOnInd();
  void stove_switch_work();
  void foryellowBowl();
  void panOil_Done();
  void garlicDone();
  void ketchupDone();
  void salt_inPan_Done();
  void black_pepperDone();
  void last_Tomato_Look();
  void Lastred_chilli_Done();
  void n2Work();
  // Toppings.
  void veg_plate();
  void b_mashroomDone();
  void b_OliveDone();
  void b_kababDone();
  void mashroom1Done();
  void mashroom2Done();
  void Olive1Done();
  void Olive2Done();
  void olive3Done();
  void Kabab1Done();
  void Kabab2Done();
  void Kabab3Done();
  void Kabab4Done();
  void mashroom_Bowl_done();
  void olive_Bowl_done();
  void Kabab_Bowl_done();
  void NextBtn_Kabab();

  // A template, so the one list serves whatever binder offers chainable field and method calls.
  template <class C>
  static constexpr void bind(C& c) {
    // Only fill and star_of_trail are left out: both are made while the kitchen runs. A new field
    // that the scene should set needs an entry here as well as its declaration.
    c.field("star", &PizzaManager::star)
        .field("Main_Bowl", &PizzaManager::Main_Bowl)
        .field("flour_bag", &PizzaManager::flour_bag)
        .field("Oil_Bottle", &PizzaManager::Oil_Bottle)
        .field("Salt_bottle", &PizzaManager::Salt_bottle)
        .field("water_jugs", &PizzaManager::water_jugs)
        .field("Grinder", &PizzaManager::Grinder)
        .field("loadingback", &PizzaManager::loadingback)
        .field("rotateArrows", &PizzaManager::rotateArrows)
        .field("table1", &PizzaManager::table1)
        .field("table2", &PizzaManager::table2)
        .field("next1", &PizzaManager::next1)
        .field("blackImage", &PizzaManager::blackImage)
        .field("loadingBar", &PizzaManager::loadingBar)
        .field("bowlanim", &PizzaManager::bowlanim)
        .field("val", &PizzaManager::val)
        .field("Counter", &PizzaManager::Counter)
        .field("Framing", &PizzaManager::Framing)
        .field("itemHand", &PizzaManager::itemHand)
        .field("starTrail", &PizzaManager::starTrail)
        .field("trail", &PizzaManager::trail)
        .field("stove", &PizzaManager::stove)
        .field("pan", &PizzaManager::pan)
        .field("oil_botle", &PizzaManager::oil_botle)
        .field("garlic_bowl", &PizzaManager::garlic_bowl)
        .field("ketchup", &PizzaManager::ketchup)
        .field("black_pepper", &PizzaManager::black_pepper)
        .field("red_chilli", &PizzaManager::red_chilli)
        .field("salt", &PizzaManager::salt)
        .field("stoveSwitch", &PizzaManager::stoveSwitch)
        .field("all_data_inPan", &PizzaManager::all_data_inPan)
        .field("finalPanLook", &PizzaManager::finalPanLook)
        .field("yellowBowl", &PizzaManager::yellowBowl)
        .field("Next2", &PizzaManager::Next2)
        .field("table3", &PizzaManager::table3)
        .field("hand1", &PizzaManager::hand1)
        .field("oilParticles", &PizzaManager::oilParticles)
        .field("fire", &PizzaManager::fire)
        .field("steam", &PizzaManager::steam)
        .field("switchCount", &PizzaManager::switchCount)
        .field("plateItems", &PizzaManager::plateItems)
        .field("ConfettiBrust", &PizzaManager::ConfettiBrust)
        .field("ColorFulStars", &PizzaManager::ColorFulStars)
        .field("vegPlate", &PizzaManager::vegPlate)
        .field("tray", &PizzaManager::tray)
        .field("mashroomBowl", &PizzaManager::mashroomBowl)
        .field("olivebowl", &PizzaManager::olivebowl)
        .field("kababBowl", &PizzaManager::kababBowl)
        .field("knife", &PizzaManager::knife)
        .field("plateHand", &PizzaManager::plateHand)
        .field("table4", &PizzaManager::table4)
        .field("Mashroom", &PizzaManager::Mashroom)
        .field("Olive", &PizzaManager::Olive)
        .field("Kabab", &PizzaManager::Kabab)
        .field("bowlsHand", &PizzaManager::bowlsHand)
        .field("kababNextBtn", &PizzaManager::kababNextBtn);
    // Public steps are listed here, while start, an override, and the private helpers are not. The
    // strings follow the members' exact spelling, mixed case included: Olive2Done but olive3Done.
    c.method("home", &PizzaManager::home)
        .method("flourDone", &PizzaManager::flourDone)
        .method("oilDone", &PizzaManager::oilDone)
        .method("saltDone", &PizzaManager::saltDone)
        .method("waterDone", &PizzaManager::waterDone)
        .method("beginDrag", &PizzaManager::beginDrag)
        .method("EndDrag", &PizzaManager::EndDrag)
        .method("n1Work", &PizzaManager::n1Work)
        .method("stoveCome", &PizzaManager::stoveCome)
        .method("stoveOnInd", &PizzaManager::stoveOnInd)
        .method("stove_switch_work", &PizzaManager::stove_switch_work)
        .method("foryellowBowl", &PizzaManager::foryellowBowl)
        .method("panOil_Done", &PizzaManager::panOil_Done)
        .method("garlicDone", &PizzaManager::garlicDone)
        .method("ketchupDone", &PizzaManager::ketchupDone)
        .method("salt_inPan_Done", &PizzaManager::salt_inPan_Done)
        .method("black_pepperDone", &PizzaManager::black_pepperDone)
        .method("last_Tomato_Look", &PizzaManager::last_Tomato_Look)
        .method("Lastred_chilli_Done", &PizzaManager::Lastred_chilli_Done)
        .method("n2Work", &PizzaManager::n2Work)
        .method("veg_plate", &PizzaManager::veg_plate)
        .method("b_mashroomDone", &PizzaManager::b_mashroomDone)
        .method("b_OliveDone", &PizzaManager::b_OliveDone)
        .method("b_kababDone", &PizzaManager::b_kababDone)
        .method("mashroom1Done", &PizzaManager::mashroom1Done)
        .method("mashroom2Done", &PizzaManager::mashroom2Done)
        .method("Olive1Done", &PizzaManager::Olive1Done)
        .method("Olive2Done", &PizzaManager::Olive2Done)
        .method("olive3Done", &PizzaManager::olive3Done)
        .method("Kabab1Done", &PizzaManager::Kabab1Done)
        .method("Kabab2Done", &PizzaManager::Kabab2Done)
        .method("Kabab3Done", &PizzaManager::Kabab3Done)
        .method("Kabab4Done", &PizzaManager::Kabab4Done)
        .method("mashroom_Bowl_done", &PizzaManager::mashroom_Bowl_done)
        .method("olive_Bowl_done", &PizzaManager::olive_Bowl_done)
        .method("Kabab_Bowl_done", &PizzaManager::Kabab_Bowl_done)
        .method("NextBtn_Kabab", &PizzaManager::NextBtn_Kabab);
  }

 private:
  // Table 1's bowl, ingredients and grinder.
  kit::BatterTable batter();
  // Sends the grinder away, plays the bowl's animation, runs the star trail and shows next1 last,
  // so the player cannot move on before the trail. It keeps the dough's frames from 7 on, which
  // has to change if the number of frames does.
  void grinderDone();
  // Cheer, stars in the pan; the extra work, then the next ingredient slides in and the pan is armed.
  void panIngredientDone(int cheer, const Ref<SceneObject>& next, const std::function<void()>& extra = {});
  void panToPiece();
  // Table 3's plate, tray, knife and bowls, and its toppings in their order.
  kit::ChoppingStation chopping();
  // The values follow the order written, 0 to 2, so a topping inserted in the middle would shift
  // those after it.
  enum Topping { kMushroom, kOlive, kKabab };
  kit::ChopPiece topping(Topping t);
};

namespace pizza {

// The children the first manager's code uses, by name (the scene contract checks them in PizzaScene).
inline const kit::Named<PizzaManager> kBowlStars{&PizzaManager::Main_Bowl, "starPoint"};
// The dough's ingredients lying in the bowl, and the pour, until the grinder has kneaded them.
inline const kit::NamedSet<PizzaManager> kLooseInBowl{&PizzaManager::Main_Bowl,
                                                      {"in_flour", "in_oil", "in_salt", "in_water", "pour"}};
// The stove burning (its flame and glow), and its switch's look when on and its hint.
inline const kit::NamedSet<PizzaManager> kStoveBurning{&PizzaManager::stove, {"flame", "glow"}};
// Holds a pointer to a member, not an object, so the parent is read from the manager passed in at
// each use, as in kBowlStars(*this). The parent field must be set by then.
inline const kit::Named<PizzaManager> kSwitchOn{&PizzaManager::stoveSwitch, "on"};
inline const kit::Named<PizzaManager> kSwitchHint{&PizzaManager::stoveSwitch, "hint"};
// The pan: where its stars burst, and the first ingredients, which give way to the mixed sauce.
inline const kit::Named<PizzaManager> kPanStars{&PizzaManager::pan, "starPoint"};
inline const kit::NamedSet<PizzaManager> kFirstInPan{&PizzaManager::pan, {"inOil", "inGarlic", "inKetchup"}};
// The toppings on the tray, each with its cut receiver.
inline const kit::Named<PizzaManager> kMushroomCut{&PizzaManager::Mashroom, "mashroom"};
// The child's name differs from its field by case alone, olive under Olive. The mushroom's child
// above is spelled mashroom, unlike the mushrooms child that the second manager looks for on its
// pizza.
inline const kit::Named<PizzaManager> kOliveCut{&PizzaManager::Olive, "olive"};
inline const kit::Named<PizzaManager> kKababCut{&PizzaManager::Kabab, "kabab"};

}  // namespace pizza

}  // namespace tc
