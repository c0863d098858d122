#pragma once
// The ice-cream kitchen: cupcake batter (table 1), five cupcakes frozen and
// risen in the freezer (table 2), a cup filled at one of three machines,
// candies, a toffee and the till (table 3), and the bear who eats it, run as a
// chain of steps on the main camera's object.
#include <functional>
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"
#include "platform/routine.h"

namespace tc {

class IceCream_Manager : public Behaviour, public CashMachine, public CharacterFaces {
 public:
  IceCream_Manager() { name = "Hands"; }

  // ---- table 1: batter ----
  Ref<SceneObject> Main_Bowl, sugarBottle, flour_bag, Oil_Bottle, egg_bowl, Salt_bottle, milk_bottle, butterCube_Bowl;
  Ref<SceneObject> sugarcap, milkCap, capHand, itemHand, milkcapHand, milkHand;
  Ref<SceneObject> KetchupGrid;
  Ref<Image> ketcup, ketchupLayer, ketchupDropLayer, ketcupInBowl;
  std::vector<const Sprite*> all_ketcup_Bottle_layers, all_ketcup_layers, all_ketchup_dropLayer;
  // The batter takes the chosen sauce's colour: one colour per sauce, and the
  // batter's pictures (the mixing stages, the bowl of table 2) it tints.
  std::vector<Color> batterColours;
  std::vector<Ref<Image>> batterPictures;
  Ref<SceneObject> next1, next2, Grinder, loadingback, rotateArrows;
  Ref<Image> loadingBar;
  Tween fill;
  bool val = false;
  int32_t Counter = 0;
  std::vector<Ref<SceneObject>> Framing;
  Ref<SceneObject> table1, table2, blackImage, homeBtn;
  // ---- table 2: cupcakes and freezer ----
  Ref<SceneObject> mainTray, cup_cakeGrid;
  std::vector<Ref<SceneObject>> gridBtns, cupcakesIntray;
  Ref<Text> suggestions;
  Ref<SceneObject> AtaBowl, spoon, ataBowl_Hand, tray_For_Freezer, Freezer, freezerHand, freezerSwitch;
  std::vector<Ref<Image>> bakedCakes;
  Ref<SceneObject> items, finalTray;
  std::vector<Ref<SceneObject>> last_cup_Cakes, emptySpaces;
  Ref<SceneObject> starParticles, starShine;
  Ref<ParticleEffect> confetti;
  std::string name;
  int32_t current = -1;
  // ---- table 3: machines, toppings, till ----
  Ref<Image> cupfront;
  std::vector<const Sprite*> allCuptFronts;
  Ref<SceneObject> table3, cup, cream_mainParent;
  std::vector<Ref<Image>> creamOnCup;
  std::vector<const Sprite*> all_Creams1, all_Creams2, all_Creams3;
  Ref<SceneObject> iceCreamMachines;
  std::vector<Ref<Image>> Ice_machines_layer;
  Ref<SceneObject> next3, candyMachines;
  Ref<Image> candies;
  std::vector<const Sprite*> allCandies;
  Ref<SceneObject> next4, next5, next6, ToffiesMachines;
  Ref<Image> toffies;
  std::vector<const Sprite*> allToffies;
  Ref<SceneObject> CashPanel;
  int32_t c = 0;
  Ref<SceneObject> card, atmHand;
  // ---- the bear ----
  Ref<SceneObject> CharacterBg, CharacterTable, characHand;

  void start() override;

  // Table 1.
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
  void butterCubeDone();
  void KetchupIndex(int i);
  void next1Work();
  void beginDrag();
  void EndDrag();
  void next2Work();
  // Table 2.
  void itemsComing();
  void CupCake_Index(int i);
  void cup_cake_Filling();
  void cup_cake_Filling1();
  void cup_cake_Filling2();
  void cup_cake_Filling3();
  void cup_cake_Filling4();
  void ovenCollision();
  void Freezer_OpenDoorWork();
  void FreezerSwicthWork();
  void cupsArrangement();
  void cupSelection(int i);
  // Table 3.
  void cupEnter();
  void IceCreamMachineWork(int i);
  void Delay();
  void n3Work();
  void IceCreamCandyWork(int i);
  void n4Work();
  void IceCreamToffieWork(int i);
  void n5work();
  void CashMachineWOrkDone() override;
  void atmDone();
  // The bear.
  void characDone();
  void final_btn_Home();
  void home();

  static void bind(ClassBuilder<IceCream_Manager>& b);

 private:
  // The money's hand on to a piece still to pay with (or gone when none is).
  void moneyHandOn();
  // Every ingredient's step starts the same way: cheer, stars in the bowl, bowl re-armed.
  void ingredientArrived(int cheer);
  // A cap pressed opens; its step's method comes when it is off.
  void capPressed(SceneObject& cap, SceneObject* hand, const char* done);
  void batterMixed();
  void grinderDone();
  // A scoop of batter has landed in cup k of the tray.
  void scoopDone(int cheer, int burstAt);
  Tween bake();
  Tween freezerOpens();
  Tween jumpCupcake(int k);
  void machineArrived(int i);
  // Ends a machine's run that is still going: its chain waits on the cup's move
  // and then on the hopper emptying, and ends when those are killed.
  void stopMachineRun();
  void candyArrived(int i);
  void pieceOnShow(Image& picture, const std::vector<const Sprite*>& pictures, int i);
  void cupToTheBear();
  Routine DelayCalling(float seconds, std::function<void()> action);
};

}  // namespace tc
