#pragma once
// The burger kitchen's stove table: oil into the pan, the stove on, a patty
// chosen and fried while a bar fills, the stove off, the patty onto its plate.
// Its fake loading panel then hands the scene to vegetablesManager on the same
// object (the vegetable table, then the burger's assembly).
#include <vector>

#include "interaction/kit.h"
#include "interaction/named.h"

namespace tc {

struct Sprite;

class BurgerManager : public Behaviour {
 public:
  Ref<SceneObject> stove;        // its "flames" show while it is on
  Ref<SceneObject> stoveSwitch;  // a button, with its look while on and its hint
  Ref<SceneObject> pan, loadingback, bar, oil_jug, grid;
  Ref<SceneObject> plate;  // its "cookedOnPlate" shows the cooked patty
  Ref<SceneObject> nextBtn_forGrid, final_nextBtn;
  std::vector<Ref<SceneObject>> oilParticles;
  Ref<SceneObject> oilJug_hand, kabab_hand, baked_pattie_hand;
  Ref<ParticleEffect> fire;
  Ref<Image> kabab_in_Pan;
  Ref<SceneObject> table_burger, table_veg;
  Ref<SceneObject> kabab_pan_wala, baked_kabab_in_Pan, baked_kabab_in_plate;
  std::vector<const Sprite*> backedKababs;
  Ref<Image> item_pattie;
  std::vector<const Sprite*> Item_Image_ch1;
  std::vector<Ref<SceneObject>> btns;  // the patty buttons, each with its ring
  Ref<ParticleEffect> smokePuff;
  Ref<SceneObject> steam;
  Ref<SceneObject> star;
  Ref<SceneObject> FakeLoading_Panel;
  Ref<Image> loadingBar;  // filled by the panel
  Ref<ParticleEffect> finalParticles;
  int32_t switchCount = 0;  // 1 once the patty is cooked: the switch's next press turns it off

  void start() override;
  // Buttons.
  void stove_switch_work();
  void index(int i);
  void nextbtn_work();
  void nextBtnForVegetables();
  void Home();
  // From the receivers, a delayed call and the panel.
  void oilDone();
  void kababInPanDone();
  void PattieToOpen();
  void sceneClear();
  void fake();

  template <class C>
  static constexpr void bind(C& c) {
    c.field("stove", &BurgerManager::stove)
        .field("stoveSwitch", &BurgerManager::stoveSwitch)
        .field("pan", &BurgerManager::pan)
        .field("loadingback", &BurgerManager::loadingback)
        .field("bar", &BurgerManager::bar)
        .field("oil_jug", &BurgerManager::oil_jug)
        .field("grid", &BurgerManager::grid)
        .field("plate", &BurgerManager::plate)
        .field("nextBtn_forGrid", &BurgerManager::nextBtn_forGrid)
        .field("final_nextBtn", &BurgerManager::final_nextBtn)
        .field("oilParticles", &BurgerManager::oilParticles)
        .field("oilJug_hand", &BurgerManager::oilJug_hand)
        .field("kabab_hand", &BurgerManager::kabab_hand)
        .field("baked_pattie_hand", &BurgerManager::baked_pattie_hand)
        .field("fire", &BurgerManager::fire)
        .field("kabab_in_Pan", &BurgerManager::kabab_in_Pan)
        .field("table_burger", &BurgerManager::table_burger)
        .field("table_veg", &BurgerManager::table_veg)
        .field("kabab_pan_wala", &BurgerManager::kabab_pan_wala)
        .field("baked_kabab_in_Pan", &BurgerManager::baked_kabab_in_Pan)
        .field("baked_kabab_in_plate", &BurgerManager::baked_kabab_in_plate)
        .field("backedKababs", &BurgerManager::backedKababs)
        .field("item_pattie", &BurgerManager::item_pattie)
        .field("Item_Image_ch1", &BurgerManager::Item_Image_ch1)
        .field("btns", &BurgerManager::btns)
        .field("smokePuff", &BurgerManager::smokePuff)
        .field("steam", &BurgerManager::steam)
        .field("star", &BurgerManager::star)
        .field("FakeLoading_Panel", &BurgerManager::FakeLoading_Panel)
        .field("loadingBar", &BurgerManager::loadingBar)
        .field("finalParticles", &BurgerManager::finalParticles)
        .field("switchCount", &BurgerManager::switchCount);
    c.method("stove_switch_work", &BurgerManager::stove_switch_work)
        .method("index", &BurgerManager::index)
        .method("nextbtn_work", &BurgerManager::nextbtn_work)
        .method("nextBtnForVegetables", &BurgerManager::nextBtnForVegetables)
        .method("Home", &BurgerManager::Home)
        .method("oilDone", &BurgerManager::oilDone)
        .method("kababInPanDone", &BurgerManager::kababInPanDone)
        .method("PattieToOpen", &BurgerManager::PattieToOpen)
        .method("sceneClear", &BurgerManager::sceneClear)
        .method("fake", &BurgerManager::fake);
  }

 private:
  void switchOn();
  void switchOff();
  Tween fry();
  void cooked();
};

namespace burger {

// The burger's two grids (the patty, the cheese): a choice cheers, pops its
// picture, rings its button with stars and brings the grid's next button.
void chooseOnGrid(SceneObject* grid, int i, const Ref<Image>& picture, const std::vector<const Sprite*>& pictures,
                  const std::vector<Ref<SceneObject>>& buttons, SceneObject* stars, SceneObject* next);

// The children the stove table's code uses, by name (the scene contract checks them in burgerScene).
inline const kit::Named<BurgerManager> kFlames{&BurgerManager::stove, "flames"};
inline const kit::Named<BurgerManager> kSwitchOn{&BurgerManager::stoveSwitch, "switchOn"};
inline const kit::Named<BurgerManager> kSwitchHint{&BurgerManager::stoveSwitch, "switchHint"};
inline const kit::Named<BurgerManager> kCookedOnPlate{&BurgerManager::plate, "cookedOnPlate"};
// The ring of each patty button, which marks the one chosen.
inline const kit::NamedEach<BurgerManager> kPattyRing{&BurgerManager::btns, kit::kChoiceRing};

}  // namespace burger

}  // namespace tc
