#pragma once
// The pizza kitchen's second manager, enabled by PizzaManager after the
// toppings: the assembly on table 4 (rolling, sauce, cheese, the three bowls,
// capsicum and tomato), the oven and the cutter, and the bear on table 5.
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"
#include "interaction/named.h"
#include "platform/routine.h"

namespace tc {

class pizzaManager2 : public Behaviour, public CharacterFaces {
 public:
  // ---- assembly ----
  Ref<SceneObject> star, ConfettiBrust, ColorFulStars;
  std::vector<Ref<SceneObject>> trail;
  std::vector<Vec3> star_of_trail;
  Ref<SceneObject> doughBowl, shadow, hand1, roller, rollerHand, LoadingBack, pizaTray, dough_afterRoller;
  Ref<SceneObject> dough_for_pizaTray, doughhand, tomatoBowl, cheeseCutter, cheese_plate, cheese_hand, cutterHand;
  Ref<SceneObject> New_Pizza;
  Tween fill;
  bool val = false;
  int32_t Counter = 0;
  std::vector<Ref<SceneObject>> Framing, CheeseFraming;
  Ref<Image> loadingBar;
  Ref<SceneObject> nextPizza_btn, mashroomBowl, oliveBowl, kababBowl, capsicumBowl, tomatoBowl2;
  Ref<SceneObject> tomatoCutter, capsicumCutter, pizaHand, CapsicumHAND, nextAfterTomatoBtn;
  int32_t CheeseCounter = 0;
  bool cheseVal = false, cap_val = false, tom_val = false;
  int32_t cap_counter = 0, tom_Counter = 0;
  std::vector<Ref<SceneObject>> cap_Framing, Tom_Framing;
  // ---- oven, cutting, serving ----
  Ref<SceneObject> smok, starTrail, ovenPizza, Oven, ovenSwitch, OvenHand, BakedPizza, OvenDoorHand, items;
  Ref<SceneObject> pizza_cutter, Pizza_cutterHand, final_nextBtnBeforeEating, blackImage, table4, table5;
  int32_t pizaCounter = 0;
  Ref<SceneObject> character, plate_for_character, characHand, ComplitionButton;
  // characterFace and characterface_images: CharacterFaces

  void start() override;
  // Assembly.
  void dough_shadowDone();
  Routine rollerComing();
  void beginDrag();
  void EndDrag();
  void pizzaDoughDone();
  void tomatoSauceDone();
  void cheeseCOl_Done();
  void beginDragForCheese();
  void EndDragForCheese();
  void nextPizzaBtnWork();
  void mashroomDone();
  void oliveDone();
  void kababDone();
  void capsicumDone();
  void tomatoDone();
  void beginDragForCAPSICUM();
  void EndDragForCAPSICUM();
  void beginDragForTomato();
  void EndDragForTomato();
  // Oven, cutting, serving.
  void nextWorkFor_Oven();
  void ovenCollisionWork();
  void ovenOpenDoorWork();
  void ovenSwitchWOrk();
  Routine pizaDone();
  void pizzaCutting();
  void finalNext();
  void characterDone();
  void lastBtnWork();
  // The character's hand on to a slice still on the plate.
  void aimAtSlice();

  static void bind(ClassBuilder<pizzaManager2>& c);

 private:
  void rolled();
  void cheeseGrated();
  void capsicumCut();
  void tomatoCut();
  // A bar whose tool's child shrinks to size while the bar runs, and stops when it pauses.
  void beginToolFill(bool& started, int32_t& counter, std::vector<Ref<SceneObject>>& framing, const kit::FillSpec& spec,
                     SceneObject& piece, float size, std::function<void()> done);
  // A bowl's topping on the pizza: it shows and its mark (where it goes) goes.
  void toppingPlaced(int cheer, SceneObject& topping, SceneObject& mark, bool rearm);
  // A cutter: the tool, the vegetable piece in it (shrinking as it cuts) and its hand.
  struct Cutter {
    SceneObject& tool;
    SceneObject& piece;
    SceneObject& hand;
  };
  Cutter capsicum();
  Cutter tomato();
  void vegetableArrived(int cheer, const Cutter& cutter, SceneObject& bowl);
  void vegetableCut(int cheer, const Cutter& cutter);
  void carriedOff();
};

namespace pizza {

// The children the second manager's code uses, by name (the scene contract checks them in PizzaScene).
inline const kit::Named<pizzaManager2> kDoughLump{&pizzaManager2::shadow, "doughLump"};
inline const kit::Named<pizzaManager2> kTrayBase{&pizzaManager2::pizaTray, "base"};
inline const kit::Named<pizzaManager2, BoxTrigger> kCheese{&pizzaManager2::cheese_plate, "cheese"};
inline const kit::Named<pizzaManager2> kGraterBlock{&pizzaManager2::cheeseCutter, "block"};
// The pizza: each bowl's topping, and the mark that shows where it goes until it is there.
inline const kit::Named<pizzaManager2> kMushrooms{&pizzaManager2::New_Pizza, "mushrooms"};
inline const kit::Named<pizzaManager2> kOlives{&pizzaManager2::New_Pizza, "olives"};
inline const kit::Named<pizzaManager2> kKababs{&pizzaManager2::New_Pizza, "kababs"};
inline const kit::Named<pizzaManager2> kMarkMushroom{&pizzaManager2::New_Pizza, "markMushroom"};
inline const kit::Named<pizzaManager2> kMarkOlive{&pizzaManager2::New_Pizza, "markOlive"};
inline const kit::Named<pizzaManager2> kMarkKabab{&pizzaManager2::New_Pizza, "markKabab"};
// The vegetable in each bowl (it bobs once the bowl has come), and the cutters' pieces and hands.
inline const kit::Named<pizzaManager2, Animator> kCapsicumInBowl{&pizzaManager2::capsicumBowl, "veg"};
inline const kit::Named<pizzaManager2, Animator> kTomatoInBowl{&pizzaManager2::tomatoBowl2, "veg"};
inline const kit::Named<pizzaManager2> kCapsicumPiece{&pizzaManager2::capsicumCutter, "veg"};
inline const kit::Named<pizzaManager2> kCapsicumHand{&pizzaManager2::capsicumCutter, "hand"};
inline const kit::Named<pizzaManager2> kTomatoPiece{&pizzaManager2::tomatoCutter, "veg"};
inline const kit::Named<pizzaManager2> kTomatoHand{&pizzaManager2::tomatoCutter, "hand"};
// The oven: its doors (the open one a button), its glow and lamp while it bakes, the switch's hint.
inline const kit::Named<pizzaManager2, Button> kOvenDoor{&pizzaManager2::Oven, "doorOpen"};
inline const kit::Named<pizzaManager2> kOvenClosed{&pizzaManager2::Oven, "doorClosed"};
inline const kit::Named<pizzaManager2> kOvenGlow{&pizzaManager2::Oven, "glow"};
inline const kit::Named<pizzaManager2> kOvenLamp{&pizzaManager2::Oven, "lampOn"};
inline const kit::Named<pizzaManager2> kOvenSwitchHint{&pizzaManager2::ovenSwitch, "hint"};
// The baked pizza's cutter, left out of the pizza's photo.
inline const kit::Named<pizzaManager2> kBakedPizzaCutter{&pizzaManager2::BakedPizza, "cutter"};

}  // namespace pizza

}  // namespace tc
