#pragma once
// The pizza kitchen's second manager, enabled by PizzaManager after the
// toppings: the assembly on table 4 (rolling, sauce, cheese, the three bowls,
// capsicum and tomato), the oven and the cutter, and the bear on table 5.
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"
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
                     SceneObject& tool, float size, std::function<void()> done);
  void toppingPlaced(int cheer, int shown, int hidden, bool rearm);
  void vegetableArrived(int cheer, SceneObject& cutter, SceneObject& bowl);
  void vegetableCut(int cheer, SceneObject& cutter);
  void carriedOff();
};

}  // namespace tc
