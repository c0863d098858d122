/*
 * Holds the cake scene's objects, counters and step methods in one behaviour, and names the child
 * objects those methods look up. A button, a receiver or the end of a step chain calls one method,
 * which reacts and brings in whatever starts the next step. The order of play therefore lies
 * mostly in what is shown and enabled, not in one state variable. bind() gives members their
 * string names, and the lookups in namespace cake start from a manager's field, so that field has
 * to be set before a step uses them.
 */
#pragma once
// The cake kitchen: batter mixing (six ingredients, two caps, the grinder),
// baking (three scoops into the tin, the oven) and decorating (six choice grids,
// the star trail), run as a chain of steps on the main camera's object.
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"
#include "interaction/named.h"
#include "interaction/stations.h"

namespace tc {

// The drop receivers call the public step methods through their mainController. start() has to run
// before n8Work(), because it fills the points of the star trail.
class CakeManager : public Behaviour, public SpoonBowl {
 public:
  CakeManager() { name = "Hands"; }

  // ---- mixing ----
  Ref<SceneObject> Main_Bowl, sugarBottle, flour_bag, Oil_Bottle, egg_bowl, Salt_bottle, milk_bottle, Grinder;
  // The tables follow each other: n1() hides table1 behind the fake loading panel, fake() shows
  // table2, and n2Work() wipes from table2 to table3.
  Ref<SceneObject> sugarcap, milkCap, loadingback, rotateArrows, table1, table2, next1;
  Ref<Image> loadingBar;
  // Left out of bind(), as star_of_trail is, so it has no string name.
  Tween fill;
  bool val = false;
  int32_t Counter = 0;
  std::vector<Ref<SceneObject>> Framing;
  Ref<SceneObject> fakeLoading;
  std::string name;
  // Each bottle with a cap has two hints: capHand then itemHand for the sugar, milkcapHand then
  // milkHand for the milk. The first goes with the cap, the second with the opened bottle.
  Ref<SceneObject> itemHand, capHand, milkcapHand, milkHand;
  // Shared by the batter table and capOff(), which bursts it at the bottle just opened.
  Ref<SceneObject> starParticles;
  Ref<ParticleEffect> confetti;
  // fake() brings these to the baking table: the spoon and Bowl start together, the plate follows
  // once Bowl has stopped, and firstHand shows last.
  Ref<SceneObject> Bowl, spoon, plate, firstHand;
  std::vector<Ref<SceneObject>> trail;
  // Computed from trail in start() and read by n8Work(); a later change to trail does not reach
  // these points.
  std::vector<Vec3> star_of_trail;
  int32_t current = -1;
  // ---- baking ----
  Ref<SceneObject> oven, ovenSwitch, timer, timebar, n2, ovenswitchHand, plateHand;
  int32_t ovenCounter = 0;
  // ---- decorating ----
  Ref<SceneObject> n3, n4, n5, n6, n7, n8, n9, table3, blackImage, cakePlate;
  // Each grid goes with the button two numbers higher: grid1 with n3, grid2 with n4, and so on to
  // grid6 with n8. The two main cone layers are the finished creams, shown when n3 and n4 are
  // pressed.
  Ref<SceneObject> grid1, grid2, grid3, grid4, grid5, grid6, mainConeLayer, mainConeLayer2;
  // The first two belong to layer 1 and the last two to layer 2: in each pair the bag's picture,
  // then the cream's.
  Ref<Image> cone, coneLayer, coneupper, conelayer2;
  // The stroke pictures of layer 1 and layer 2. They take the sprites of whichever of the four
  // creams is chosen, whatever the first list's name says.
  std::vector<Ref<Image>> choco_layers_cream, cone2;
  // One list for each cream, from choice 0 to 3. Each needs at least as many sprites as the longer
  // stroke list above: with five strokes and four sprites, at(4) throws std::out_of_range.
  std::vector<const Sprite*> all_choco_layers, all_yellow_layers, all_red_layers, all_white_layers;
  // Indexed by the chosen cream. Choosing copies only the pointer into an image, so a sprite must
  // live as long as the images showing it.
  std::vector<const Sprite*> allCones, allConeLayers, allCones2;
  // The start colour of the cream particles, in the same order as allCones.
  std::vector<Color> particlesColor;
  Ref<ParticleEffect> cone1_particl, cone2_particle;
  // Slides to -666 in n3Work() with the second layer, and away to -2000 in cake2Done() once the
  // stand has taken it.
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
  // Counts presses of n3. n3Work() goes on only when the count becomes 1, so this must start at 0:
  // from 1, the first press would already make it 2 and the step would not run.
  int32_t gridCounter = 0;
  Ref<SceneObject> homebtn;

  void start() override;
  // The baking table's Bowl, which fake() slides in, not the Main_Bowl used for mixing.
  SceneObject* spoonBowl() override { return Bowl.get(); }

  // Mixing.
  void capWorking();
  // Not called directly: capWorking() hands it to openCap(), and it then arms the sugar bottle.
  // McapDone() does the same for the milk.
  void capDone();
  void milkCapBtnWork();
  void McapDone();
  // The first of six links: sugar brings the flour, then come oil, egg, salt and milk, and the
  // milk brings the grinder. An ingredient added between two others needs both neighbours changed.
  void sugarDone();
  void flourDone();
  // Raises the time scale to 1.2 before the egg bowl comes; eggDone() puts it back to 0.8 once
  // that bowl has slid away.
  void oilDone();
  void eggDone();
  void saltDone();
  void milkDone();
  // Starts grinding, with grinderDone() to run at the end; EndDrag() stops it. Each call builds
  // its own BatterTable through batter(), so the table object itself is not kept from one drag to
  // the next.
  void beginDrag();
  void EndDrag();
  // Puts the time scale back to 1, which the mixing steps had changed, before the loading panel
  // replaces table1.
  void n1();
  void fake();
  // Baking.
  void dough1Done();
  // The manager counts scoops from 1 and the receiver from a bare name, so cakeCol::dough1 is what
  // calls this one.
  void dough2Done();
  void dough3Done();
  void oven_CloseDoor_toOpen();
  // Called by cakeCol when the tin is dropped on the oven; the tin stays visible after that drop.
  void PlateCollided();
  void oven_OpenDoor_toClose();
  void ovenSwitchWork();
  void CakeComeOut();
  // Decorating.
  void n2Work();
  // The index counts from 0 and goes to at() unchecked, so the grid must not offer more choices
  // than the sprite lists hold.
  void cone_index(int i);
  void n3Work();
  // Called by the stand's receiver, not by a button, when the second layer lands.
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
  // Shows n9; n8Work() schedules it through Invoke with a delay of 2.
  void abc();
  void n9Work();
  void home();

  // Only passes names and member pointers to c; what is done with them depends on C. The string is
  // separate from the member, so renaming one does not rename the other, and a new field stays
  // unknown to C until it is added here.
  template <class C>
  static constexpr void bind(C& c) {
    c.field("Main_Bowl", &CakeManager::Main_Bowl)
        .field("sugarBottle", &CakeManager::sugarBottle)
        .field("flour_bag", &CakeManager::flour_bag)
        .field("Oil_Bottle", &CakeManager::Oil_Bottle)
        .field("egg_bowl", &CakeManager::egg_bowl)
        .field("Salt_bottle", &CakeManager::Salt_bottle)
        .field("milk_bottle", &CakeManager::milk_bottle)
        .field("Grinder", &CakeManager::Grinder)
        .field("sugarcap", &CakeManager::sugarcap)
        .field("milkCap", &CakeManager::milkCap)
        .field("loadingback", &CakeManager::loadingback)
        .field("rotateArrows", &CakeManager::rotateArrows)
        .field("table1", &CakeManager::table1)
        .field("table2", &CakeManager::table2)
        .field("next1", &CakeManager::next1)
        .field("loadingBar", &CakeManager::loadingBar)
        .field("val", &CakeManager::val)
        .field("Counter", &CakeManager::Counter)
        .field("Framing", &CakeManager::Framing)
        .field("fakeLoading", &CakeManager::fakeLoading)
        .field("name", &CakeManager::name)
        .field("itemHand", &CakeManager::itemHand)
        .field("capHand", &CakeManager::capHand)
        .field("milkcapHand", &CakeManager::milkcapHand)
        .field("milkHand", &CakeManager::milkHand)
        .field("starParticles", &CakeManager::starParticles)
        .field("confetti", &CakeManager::confetti)
        .field("Bowl", &CakeManager::Bowl)
        .field("spoon", &CakeManager::spoon)
        .field("plate", &CakeManager::plate)
        .field("firstHand", &CakeManager::firstHand)
        .field("trail", &CakeManager::trail)
        .field("current", &CakeManager::current)
        .field("oven", &CakeManager::oven)
        .field("ovenSwitch", &CakeManager::ovenSwitch)
        .field("timer", &CakeManager::timer)
        .field("timebar", &CakeManager::timebar)
        .field("n2", &CakeManager::n2)
        .field("ovenswitchHand", &CakeManager::ovenswitchHand)
        .field("plateHand", &CakeManager::plateHand)
        .field("ovenCounter", &CakeManager::ovenCounter)
        .field("n3", &CakeManager::n3)
        .field("n4", &CakeManager::n4)
        .field("n5", &CakeManager::n5)
        .field("n6", &CakeManager::n6)
        .field("n7", &CakeManager::n7)
        .field("n8", &CakeManager::n8)
        .field("n9", &CakeManager::n9)
        .field("table3", &CakeManager::table3)
        .field("blackImage", &CakeManager::blackImage)
        .field("cakePlate", &CakeManager::cakePlate)
        .field("grid1", &CakeManager::grid1)
        .field("grid2", &CakeManager::grid2)
        .field("grid3", &CakeManager::grid3)
        .field("grid4", &CakeManager::grid4)
        .field("grid5", &CakeManager::grid5)
        .field("grid6", &CakeManager::grid6)
        .field("mainConeLayer", &CakeManager::mainConeLayer)
        .field("mainConeLayer2", &CakeManager::mainConeLayer2)
        .field("cone", &CakeManager::cone)
        .field("coneLayer", &CakeManager::coneLayer)
        .field("coneupper", &CakeManager::coneupper)
        .field("conelayer2", &CakeManager::conelayer2)
        .field("choco_layers_cream", &CakeManager::choco_layers_cream)
        .field("cone2", &CakeManager::cone2)
        .field("all_choco_layers", &CakeManager::all_choco_layers)
        .field("all_yellow_layers", &CakeManager::all_yellow_layers)
        .field("all_red_layers", &CakeManager::all_red_layers)
        .field("all_white_layers", &CakeManager::all_white_layers)
        .field("allCones", &CakeManager::allCones)
        .field("allConeLayers", &CakeManager::allConeLayers)
        .field("allCones2", &CakeManager::allCones2)
        .field("particlesColor", &CakeManager::particlesColor)
        .field("cone1_particl", &CakeManager::cone1_particl)
        .field("cone2_particle", &CakeManager::cone2_particle)
        .field("lastCakePlate", &CakeManager::lastCakePlate)
        .field("dots_items", &CakeManager::dots_items)
        .field("alldots", &CakeManager::alldots)
        .field("dot_group", &CakeManager::dot_group)
        .field("puff_items", &CakeManager::puff_items)
        .field("allpuffs", &CakeManager::allpuffs)
        .field("puff_group", &CakeManager::puff_group)
        .field("candle", &CakeManager::candle)
        .field("candle2", &CakeManager::candle2)
        .field("all_candles", &CakeManager::all_candles)
        .field("sprinkle", &CakeManager::sprinkle)
        .field("all_sprinkles", &CakeManager::all_sprinkles)
        .field("starTrail", &CakeManager::starTrail)
        .field("finalCakeParticles", &CakeManager::finalCakeParticles)
        .field("gridCounter", &CakeManager::gridCounter)
        .field("homebtn", &CakeManager::homebtn);
    // Includes methods that run later through a member pointer, such as capDone, McapDone and abc.
    // start(), spoonBowl() and the private helpers are not listed.
    c.method("capWorking", &CakeManager::capWorking)
        .method("capDone", &CakeManager::capDone)
        .method("milkCapBtnWork", &CakeManager::milkCapBtnWork)
        .method("McapDone", &CakeManager::McapDone)
        .method("sugarDone", &CakeManager::sugarDone)
        .method("flourDone", &CakeManager::flourDone)
        .method("oilDone", &CakeManager::oilDone)
        .method("eggDone", &CakeManager::eggDone)
        .method("saltDone", &CakeManager::saltDone)
        .method("milkDone", &CakeManager::milkDone)
        .method("beginDrag", &CakeManager::beginDrag)
        .method("EndDrag", &CakeManager::EndDrag)
        .method("n1", &CakeManager::n1)
        .method("fake", &CakeManager::fake)
        .method("dough1Done", &CakeManager::dough1Done)
        .method("dough2Done", &CakeManager::dough2Done)
        .method("dough3Done", &CakeManager::dough3Done)
        .method("oven_CloseDoor_toOpen", &CakeManager::oven_CloseDoor_toOpen)
        .method("PlateCollided", &CakeManager::PlateCollided)
        .method("oven_OpenDoor_toClose", &CakeManager::oven_OpenDoor_toClose)
        .method("ovenSwitchWork", &CakeManager::ovenSwitchWork)
        .method("CakeComeOut", &CakeManager::CakeComeOut)
        .method("n2Work", &CakeManager::n2Work)
        .method("cone_index", &CakeManager::cone_index)
        .method("n3Work", &CakeManager::n3Work)
        .method("cake2Done", &CakeManager::cake2Done)
        .method("cone2_index", &CakeManager::cone2_index)
        .method("n4Work", &CakeManager::n4Work)
        .method("dots_index", &CakeManager::dots_index)
        .method("puff_index", &CakeManager::puff_index)
        .method("candle_index", &CakeManager::candle_index)
        .method("sprinkle_index", &CakeManager::sprinkle_index)
        .method("n5Work", &CakeManager::n5Work)
        .method("n6Work", &CakeManager::n6Work)
        .method("n7Work", &CakeManager::n7Work)
        .method("n8Work", &CakeManager::n8Work)
        .method("abc", &CakeManager::abc)
        .method("n9Work", &CakeManager::n9Work)
        .method("home", &CakeManager::home);
  }

 private:
  // The mixing table's bowl, ingredients and grinder.
  kit::BatterTable batter();
  // A cap is off: stars at its bottle, the cap gone, the bottle armed and pointed at.
  void capOff(SceneObject& cap, SceneObject& bottle, SceneObject* hand);
  // Runs from the callback given in beginDrag(): confetti at once, and next1 only after the
  // grinder has gone.
  void grinderDone();
  void ovenArrived();
  Tween bake();
  // The stroke pictures of a cream colour; null for a choice outside the four.
  const std::vector<const Sprite*>* strokesFor(int i) const;
  // A cream chosen for layer 1 or 2 of the cake.
  struct CreamLayer {
    // The members are references, so creamChosen() can change the images through a const
    // CreamLayer. The struct owns nothing and is built as a temporary for a single call.
    Image& bag;
    ParticleEffect& particles;
    // Its size sets how many sprites are read from the chosen cream's list, so the two layers may
    // have different numbers of strokes.
    std::vector<Ref<Image>>& strokes;
    Image& picture;
    SceneObject& finished;  // mainConeLayer or mainConeLayer2
    SceneObject& layer;     // its layer on the cake stand
  };
  void creamChosen(int i, const CreamLayer& l);
  // A grid's next button: the grid and the button go, the next grid comes.
  void gridDone(const Ref<SceneObject>& grid, const Ref<SceneObject>& next, const Ref<SceneObject>& nextGrid);
  // The cheer number is passed in, so one helper can serve steps with different cheers.
  void doughDone(int cheer);
};

namespace cake {

// The children the cake's code uses, by name (the scene contract checks them in CakeScene).
inline const kit::Named<CakeManager> kBowlStars{&CakeManager::Main_Bowl, "starPoint"};
// The ingredients lying in the bowl (the milk last among them) until they are batter.
inline const kit::NamedSet<CakeManager> kLooseInBowl{
    &CakeManager::Main_Bowl, {"in_sugar", "in_flour", "in_oil", "in_egg", "in_salt", "in_milk"}};
// The oven: its open and closed doors (buttons), their hints, the bake's steam and smoke.
inline const kit::Named<CakeManager, Button> kDoorOpen{&CakeManager::oven, "doorOpen"};
inline const kit::Named<CakeManager, Button> kDoorClosed{&CakeManager::oven, "doorClosed"};
// With no second type argument the lookup gives the scene object itself; with Button, Animator or
// another component it gives that component, whose object() leads back to the scene object.
inline const kit::Named<CakeManager> kOpenHint{&CakeManager::oven, "openHint"};
inline const kit::Named<CakeManager> kCloseHint{&CakeManager::oven, "closeHint"};
inline const kit::Named<CakeManager, ParticleEffect> kOvenSteam{&CakeManager::oven, "steam"};
inline const kit::Named<CakeManager, ParticleEffect> kOvenSmoke{&CakeManager::oven, "smoke"};
// The tin's batter and, seen through the door, the cake it becomes.
inline const kit::Named<CakeManager, Image> kTinBatter{&CakeManager::plate, "raw"};
inline const kit::Named<CakeManager, Image> kTinCake{&CakeManager::plate, "baked"};
// The cake on its stand: each layer's cream (an animator) with its bag and strokes.
inline const kit::Named<CakeManager, Animator> kLayer1{&CakeManager::cakePlate, "layer1"};
// cake2Done() shows this layer's object, and n4Work() switches its animator off once the cream is
// settled.
inline const kit::Named<CakeManager, Animator> kLayer2{&CakeManager::cakePlate, "layer2"};
// The name is a path below cakePlate: the bag is looked up inside layer1, so moving or renaming
// either child breaks the lookup.
inline const kit::Named<CakeManager> kLayer1Bag{&CakeManager::cakePlate, "layer1/bag"};
inline const kit::Named<CakeManager> kLayer1Strokes{&CakeManager::cakePlate, "layer1/strokes"};
inline const kit::Named<CakeManager> kLayer2Bag{&CakeManager::cakePlate, "layer2/bag"};
// The plate that brings the second layer, and its hint once it has stopped.
inline const kit::Named<CakeManager> kSecondLayerHint{&CakeManager::lastCakePlate, "cakeHint"};

}  // namespace cake

}  // namespace tc
