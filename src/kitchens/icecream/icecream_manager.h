#pragma once
// The ice-cream kitchen: cupcake batter (table 1), five cupcakes frozen and
// risen in the freezer (table 2), a cup filled at one of three machines,
// candies, a toffee and the till (table 3), and the bear who eats it, run as a
// chain of steps on the main camera's object.
#include <functional>
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"
#include "interaction/named.h"
#include "interaction/stations.h"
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

  template <class C>
  static constexpr void bind(C& b) {
    b.field("Main_Bowl", &IceCream_Manager::Main_Bowl)
        .field("sugarBottle", &IceCream_Manager::sugarBottle)
        .field("flour_bag", &IceCream_Manager::flour_bag)
        .field("Oil_Bottle", &IceCream_Manager::Oil_Bottle)
        .field("egg_bowl", &IceCream_Manager::egg_bowl)
        .field("Salt_bottle", &IceCream_Manager::Salt_bottle)
        .field("milk_bottle", &IceCream_Manager::milk_bottle)
        .field("butterCube_Bowl", &IceCream_Manager::butterCube_Bowl)
        .field("sugarcap", &IceCream_Manager::sugarcap)
        .field("milkCap", &IceCream_Manager::milkCap)
        .field("capHand", &IceCream_Manager::capHand)
        .field("itemHand", &IceCream_Manager::itemHand)
        .field("milkcapHand", &IceCream_Manager::milkcapHand)
        .field("milkHand", &IceCream_Manager::milkHand)
        .field("KetchupGrid", &IceCream_Manager::KetchupGrid)
        .field("ketcup", &IceCream_Manager::ketcup)
        .field("ketchupLayer", &IceCream_Manager::ketchupLayer)
        .field("ketchupDropLayer", &IceCream_Manager::ketchupDropLayer)
        .field("ketcupInBowl", &IceCream_Manager::ketcupInBowl)
        .field("all_ketcup_Bottle_layers", &IceCream_Manager::all_ketcup_Bottle_layers)
        .field("all_ketcup_layers", &IceCream_Manager::all_ketcup_layers)
        .field("all_ketchup_dropLayer", &IceCream_Manager::all_ketchup_dropLayer)
        .field("batterColours", &IceCream_Manager::batterColours)
        .field("batterPictures", &IceCream_Manager::batterPictures)
        .field("next1", &IceCream_Manager::next1)
        .field("next2", &IceCream_Manager::next2)
        .field("Grinder", &IceCream_Manager::Grinder)
        .field("loadingback", &IceCream_Manager::loadingback)
        .field("rotateArrows", &IceCream_Manager::rotateArrows)
        .field("loadingBar", &IceCream_Manager::loadingBar)
        .field("val", &IceCream_Manager::val)
        .field("Counter", &IceCream_Manager::Counter)
        .field("Framing", &IceCream_Manager::Framing)
        .field("table1", &IceCream_Manager::table1)
        .field("table2", &IceCream_Manager::table2)
        .field("blackImage", &IceCream_Manager::blackImage)
        .field("homeBtn", &IceCream_Manager::homeBtn)
        .field("mainTray", &IceCream_Manager::mainTray)
        .field("cup_cakeGrid", &IceCream_Manager::cup_cakeGrid)
        .field("gridBtns", &IceCream_Manager::gridBtns)
        .field("cupcakesIntray", &IceCream_Manager::cupcakesIntray)
        .field("suggestions", &IceCream_Manager::suggestions)
        .field("AtaBowl", &IceCream_Manager::AtaBowl)
        .field("spoon", &IceCream_Manager::spoon)
        .field("ataBowl_Hand", &IceCream_Manager::ataBowl_Hand)
        .field("tray_For_Freezer", &IceCream_Manager::tray_For_Freezer)
        .field("Freezer", &IceCream_Manager::Freezer)
        .field("freezerHand", &IceCream_Manager::freezerHand)
        .field("freezerSwitch", &IceCream_Manager::freezerSwitch)
        .field("bakedCakes", &IceCream_Manager::bakedCakes)
        .field("items", &IceCream_Manager::items)
        .field("finalTray", &IceCream_Manager::finalTray)
        .field("last_cup_Cakes", &IceCream_Manager::last_cup_Cakes)
        .field("emptySpaces", &IceCream_Manager::emptySpaces)
        .field("starParticles", &IceCream_Manager::starParticles)
        .field("starShine", &IceCream_Manager::starShine)
        .field("confetti", &IceCream_Manager::confetti)
        .field("name", &IceCream_Manager::name)
        .field("current", &IceCream_Manager::current)
        .field("cupfront", &IceCream_Manager::cupfront)
        .field("allCuptFronts", &IceCream_Manager::allCuptFronts)
        .field("table3", &IceCream_Manager::table3)
        .field("cup", &IceCream_Manager::cup)
        .field("cream_mainParent", &IceCream_Manager::cream_mainParent)
        .field("creamOnCup", &IceCream_Manager::creamOnCup)
        .field("all_Creams1", &IceCream_Manager::all_Creams1)
        .field("all_Creams2", &IceCream_Manager::all_Creams2)
        .field("all_Creams3", &IceCream_Manager::all_Creams3)
        .field("iceCreamMachines", &IceCream_Manager::iceCreamMachines)
        .field("Ice_machines_layer", &IceCream_Manager::Ice_machines_layer)
        .field("next3", &IceCream_Manager::next3)
        .field("candyMachines", &IceCream_Manager::candyMachines)
        .field("candies", &IceCream_Manager::candies)
        .field("allCandies", &IceCream_Manager::allCandies)
        .field("next4", &IceCream_Manager::next4)
        .field("next5", &IceCream_Manager::next5)
        .field("next6", &IceCream_Manager::next6)
        .field("ToffiesMachines", &IceCream_Manager::ToffiesMachines)
        .field("toffies", &IceCream_Manager::toffies)
        .field("allToffies", &IceCream_Manager::allToffies)
        .field("CashPanel", &IceCream_Manager::CashPanel)
        .field("c", &IceCream_Manager::c)
        .field("card", &IceCream_Manager::card)
        .field("atmHand", &IceCream_Manager::atmHand)
        .field("CharacterBg", &IceCream_Manager::CharacterBg)
        .field("CharacterTable", &IceCream_Manager::CharacterTable)
        .field("characHand", &IceCream_Manager::characHand)
        .field("characterFace", &IceCream_Manager::characterFace)
        .field("characterface_images", &IceCream_Manager::characterface_images);
    b.method("capWorking", &IceCream_Manager::capWorking)
        .method("capDone", &IceCream_Manager::capDone)
        .method("milkCapBtnWork", &IceCream_Manager::milkCapBtnWork)
        .method("McapDone", &IceCream_Manager::McapDone)
        .method("sugarDone", &IceCream_Manager::sugarDone)
        .method("flourDone", &IceCream_Manager::flourDone)
        .method("oilDone", &IceCream_Manager::oilDone)
        .method("eggDone", &IceCream_Manager::eggDone)
        .method("saltDone", &IceCream_Manager::saltDone)
        .method("milkDone", &IceCream_Manager::milkDone)
        .method("butterCubeDone", &IceCream_Manager::butterCubeDone)
        .method("KetchupIndex", &IceCream_Manager::KetchupIndex)
        .method("next1Work", &IceCream_Manager::next1Work)
        .method("beginDrag", &IceCream_Manager::beginDrag)
        .method("EndDrag", &IceCream_Manager::EndDrag)
        .method("next2Work", &IceCream_Manager::next2Work)
        .method("itemsComing", &IceCream_Manager::itemsComing)
        .method("CupCake_Index", &IceCream_Manager::CupCake_Index)
        .method("cup_cake_Filling", &IceCream_Manager::cup_cake_Filling)
        .method("cup_cake_Filling1", &IceCream_Manager::cup_cake_Filling1)
        .method("cup_cake_Filling2", &IceCream_Manager::cup_cake_Filling2)
        .method("cup_cake_Filling3", &IceCream_Manager::cup_cake_Filling3)
        .method("cup_cake_Filling4", &IceCream_Manager::cup_cake_Filling4)
        .method("ovenCollision", &IceCream_Manager::ovenCollision)
        .method("Freezer_OpenDoorWork", &IceCream_Manager::Freezer_OpenDoorWork)
        .method("FreezerSwicthWork", &IceCream_Manager::FreezerSwicthWork)
        .method("cupsArrangement", &IceCream_Manager::cupsArrangement)
        .method("cupSelection", &IceCream_Manager::cupSelection)
        .method("cupEnter", &IceCream_Manager::cupEnter)
        .method("IceCreamMachineWork", &IceCream_Manager::IceCreamMachineWork)
        .method("Delay", &IceCream_Manager::Delay)
        .method("n3Work", &IceCream_Manager::n3Work)
        .method("IceCreamCandyWork", &IceCream_Manager::IceCreamCandyWork)
        .method("n4Work", &IceCream_Manager::n4Work)
        .method("IceCreamToffieWork", &IceCream_Manager::IceCreamToffieWork)
        .method("n5work", &IceCream_Manager::n5work)
        .virtualMethod("CashMachineWOrkDone", &IceCream_Manager::CashMachineWOrkDone)
        .method("atmDone", &IceCream_Manager::atmDone)
        .method("characDone", &IceCream_Manager::characDone)
        .method("final_btn_Home", &IceCream_Manager::final_btn_Home)
        .method("home", &IceCream_Manager::home);
  }

 private:
  // Table 1's bowl, ingredients and grinder.
  kit::BatterTable batter();
  // The money's hand on to a piece still to pay with (or gone when none is).
  void moneyHandOn();
  // A cap pressed opens; its step's method comes when it is off.
  void capPressed(SceneObject& cap, SceneObject* hand, MethodName done);
  void grinderDone();
  // A scoop of batter has landed in cup k of the tray, its stars at the tray's fx k.
  void scoopDone(int cheer, int k);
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

namespace icecream {

// The children the ice cream's code uses, by name (the scene contract checks them in IceCream).
inline const kit::Named<IceCream_Manager> kCapHint{&IceCream_Manager::sugarcap, "capHint"};
inline const kit::Named<IceCream_Manager, Animator> kEggTwinkle{&IceCream_Manager::egg_bowl, "twinkle"};
// The bowl: its sauce (an animator, restarted at each choice, where the stars burst), the
// sauce's layer in it while it pours, and the sauce once poured.
inline const kit::Named<IceCream_Manager, Animator> kBowlSauce{&IceCream_Manager::Main_Bowl, "sauce"};
inline const kit::Named<IceCream_Manager> kSauceLayer{&IceCream_Manager::Main_Bowl, "sauce/layer"};
inline const kit::Named<IceCream_Manager> kSauceInBowl{&IceCream_Manager::Main_Bowl, "sauceInBowl"};
// What lies in the bowl until the grinder has made it batter, the sauce poured in among it.
inline const kit::NamedSet<IceCream_Manager> kLooseInBowl{
    &IceCream_Manager::Main_Bowl,
    {"in_sugar", "in_flour", "in_oil", "in_egg", "in_salt", "in_milk", "in_butter", "in_foam", "sauceInBowl"}};
// The tray's five places, each where a scoop's stars burst.
inline const kit::NamedSet<IceCream_Manager> kTrayPlaces{&IceCream_Manager::mainTray,
                                                         {"fx0", "fx1", "fx2", "fx3", "fx4"}};
// The batter in table 2's bowl, less with each scoop.
inline const kit::NamedSet<IceCream_Manager> kBatterLeft{&IceCream_Manager::AtaBowl, {"batter", "batterShine"}};
inline const kit::NamedEach<IceCream_Manager> kCupTick{&IceCream_Manager::gridBtns, "tick"};
// The freezer: its open door (a button, with its hint), its closed door, the switch's hint.
inline const kit::Named<IceCream_Manager, Button> kFreezerDoor{&IceCream_Manager::Freezer, "doorOpen"};
inline const kit::Named<IceCream_Manager> kFreezerDoorHint{&IceCream_Manager::Freezer, "doorOpen/doorHint"};
inline const kit::Named<IceCream_Manager> kFreezerClosed{&IceCream_Manager::Freezer, "doorClosed"};
inline const kit::Named<IceCream_Manager> kSwitchHint{&IceCream_Manager::freezerSwitch, "switchHint"};
// Table 3: the machines (buttons with animators), the cup's stars and its toppings' tweens.
inline const kit::NamedSet<IceCream_Manager> kMachines{&IceCream_Manager::iceCreamMachines,
                                                       {"machine0", "machine1", "machine2"}};
inline const kit::NamedSet<IceCream_Manager> kCandyMachines{&IceCream_Manager::candyMachines,
                                                            {"candyMachine0", "candyMachine1", "candyMachine2"}};
inline const kit::Named<IceCream_Manager> kCupStars{&IceCream_Manager::cup, "burst"};
inline const kit::NamedSet<IceCream_Manager> kCupToppings{&IceCream_Manager::cup, {"candies", "toffies", "shine"}};
inline const kit::Named<IceCream_Manager> kTillStars{&IceCream_Manager::CashPanel, "burst"};

}  // namespace icecream

}  // namespace tc
