#pragma once
// The cake kitchen: batter mixing (six ingredients, two caps, the grinder),
// baking (three scoops into the tin, the oven) and decorating (six choice grids,
// the star trail), run as a chain of steps on the main camera's object.
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"

namespace tc {

class CakeManager : public Behaviour, public SpoonBowl {
 public:
  CakeManager() { name = "Hands"; }

  // ---- mixing ----
  Ref<SceneObject> Main_Bowl, sugarBottle, flour_bag, Oil_Bottle, egg_bowl, Salt_bottle, milk_bottle, Grinder;
  Ref<SceneObject> sugarcap, milkCap, loadingback, rotateArrows, table1, table2, next1;
  Ref<Image> loadingBar;
  Tween fill;
  bool val = false;
  int32_t Counter = 0;
  std::vector<Ref<SceneObject>> Framing;
  Ref<SceneObject> fakeLoading;
  std::string name;
  Ref<SceneObject> itemHand, capHand, milkcapHand, milkHand;
  Ref<SceneObject> starParticles;
  Ref<ParticleEffect> confetti;
  Ref<SceneObject> Bowl, spoon, plate, firstHand;
  std::vector<Ref<SceneObject>> trail;
  std::vector<Vec3> star_of_trail;
  int32_t current = -1;
  // ---- baking ----
  Ref<SceneObject> oven, ovenSwitch, timer, timebar, n2, ovenswitchHand, plateHand;
  int32_t ovenCounter = 0;
  // ---- decorating ----
  Ref<SceneObject> n3, n4, n5, n6, n7, n8, n9, table3, blackImage, cakePlate;
  Ref<SceneObject> grid1, grid2, grid3, grid4, grid5, grid6, mainConeLayer, mainConeLayer2;
  Ref<Image> cone, coneLayer, coneupper, conelayer2;
  std::vector<Ref<Image>> choco_layers_cream, cone2;
  std::vector<const Sprite*> all_choco_layers, all_yellow_layers, all_red_layers, all_white_layers;
  std::vector<const Sprite*> allCones, allConeLayers, allCones2;
  std::vector<Color> particlesColor;
  Ref<ParticleEffect> cone1_particl, cone2_particle;
  Ref<SceneObject> lastCakePlate;
  std::vector<Ref<Image>> dots_items;
  std::vector<const Sprite*> alldots;
  Ref<SceneObject> dot_group;
  std::vector<Ref<Image>> puff_items;
  std::vector<const Sprite*> allpuffs;
  Ref<SceneObject> puff_group;
  Ref<Image> candle, candle2;
  std::vector<const Sprite*> all_candles;
  Ref<Image> sprinkle;
  std::vector<const Sprite*> all_sprinkles;
  Ref<SceneObject> starTrail, finalCakeParticles;
  int32_t gridCounter = 0;
  Ref<SceneObject> homebtn;

  void start() override;
  SceneObject* spoonBowl() override { return Bowl.get(); }

  // Mixing.
  void capWorking();
  void capDone();
  void milkCapBtnWork();
  void McapDone();
  void sugarDone();
  void flourDone();
  void oilDone();
  void eggDone();
  void saltDone();
  void milkDone();
  void beginDrag();
  void EndDrag();
  void n1();
  void fake();
  // Baking.
  void dough1Done();
  void dough2Done();
  void dough3Done();
  void oven_CloseDoor_toOpen();
  void PlateCollided();
  void oven_OpenDoor_toClose();
  void ovenSwitchWork();
  void CakeComeOut();
  // Decorating.
  void n2Work();
  void cone_index(int i);
  void n3Work();
  void cake2Done();
  void cone2_index(int i);
  void n4Work();
  void dots_index(int i);
  void puff_index(int i);
  void candle_index(int i);
  void sprinkle_index(int i);
  void n5Work();
  void n6Work();
  void n7Work();
  void n8Work();
  void abc();
  void n9Work();
  void home();

  static void bind(ClassBuilder<CakeManager>& c);

 private:
  // Every ingredient's method starts the same way: cheer, stars in the bowl, bowl re-armed.
  void ingredientArrived(int cheer);
  // A cap is off: stars at its bottle, the cap gone, the bottle armed and pointed at.
  void capOff(SceneObject& cap, SceneObject& bottle, SceneObject* hand);
  void batterMixed();
  void grinderDone();
  void ovenArrived();
  Tween bake();
  // The stroke pictures of a cream colour; null for a choice outside the four.
  const std::vector<const Sprite*>* strokesFor(int i) const;
  void creamChosen(int i, Image& bag, ParticleEffect& particles, std::vector<Ref<Image>>& strokes, Image& layer,
                   SceneObject& mainLayer, SceneObject& layerObject, SceneObject& next);
  void doughDone(int cheer);
};

}  // namespace tc
