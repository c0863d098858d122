#pragma once
// The pizza kitchen's first manager: the dough on table 1, the tomato sauce on
// the stove of table 2 and the toppings chopped on table 3, at time scale 0.8.
// At the end of the toppings it hands the kitchen over to pizzaManager2.
#include <vector>

#include "interaction/kit.h"

namespace tc {

class PizzaManager : public Behaviour {
 public:
  // ---- dough ----
  Ref<SceneObject> star;
  Ref<SceneObject> Main_Bowl, flour_bag, Oil_Bottle, Salt_bottle, water_jugs, Grinder, loadingback, rotateArrows;
  Ref<SceneObject> table1, table2, next1, blackImage;
  Ref<Image> loadingBar;
  const AnimationClip* bowlanim = nullptr;
  Tween fill;
  bool val = false;
  int32_t Counter = 0;
  std::vector<Ref<SceneObject>> Framing;
  Ref<SceneObject> itemHand, starTrail;
  std::vector<Ref<SceneObject>> trail;
  std::vector<Vec3> star_of_trail;
  // ---- sauce ----
  Ref<SceneObject> stove, pan, oil_botle, garlic_bowl, ketchup, black_pepper, red_chilli, salt, stoveSwitch;
  Ref<SceneObject> all_data_inPan, finalPanLook, yellowBowl, Next2, table3, hand1;
  std::vector<Ref<SceneObject>> oilParticles;
  Ref<ParticleEffect> fire;
  Ref<SceneObject> steam;
  int32_t switchCount = 0;
  std::vector<Ref<SceneObject>> plateItems;
  // ---- toppings ----
  Ref<SceneObject> ConfettiBrust, ColorFulStars, vegPlate, tray, mashroomBowl, olivebowl, kababBowl, knife, plateHand;
  Ref<SceneObject> table4, Mashroom, Olive, Kabab, bowlsHand, kababNextBtn;

  void start() override;
  void home();

  // Dough.
  void flourDone();
  void oilDone();
  void saltDone();
  void waterDone();
  void beginDrag();
  void EndDrag();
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

  static void bind(ClassBuilder<PizzaManager>& c);

 private:
  // Cheer, stars in the bowl, the bowl armed again.
  void doughIngredientArrived(int cheer);
  void doughIngredientDone(int cheer, const Ref<SceneObject>& next);
  void doughKneaded();
  void grinderDone();
  // Cheer, stars in the pan; the extra work, then the next ingredient slides in and the pan is armed.
  void panIngredientDone(int cheer, const Ref<SceneObject>& next, const std::function<void()>& extra = {});
  void panToPiece();
  void toppingOnTray(SceneObject& topping, SceneObject* burst, bool knifeFirst);
  void cutDone(int cheer, SceneObject& topping);
  void lastCut(int cheer, SceneObject& topping, SceneObject* burst, const char* chopped, SceneObject& bowl);
  void armPlateItem(int k);
  void aimAtPlateItem(int k);
};

}  // namespace tc
