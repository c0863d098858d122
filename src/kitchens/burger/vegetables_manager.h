#pragma once
// The burger kitchen after the stove: the vegetable table (onion, cucumber and
// tomato from the basket to the tray, cut, into their bowls), then the burger
// table again for the assembly (patty, ketchup, cheese, the three vegetables,
// the upper bun), the star trail and the character who eats it.
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"
#include "interaction/named.h"
#include "interaction/stations.h"

namespace tc {

struct Sprite;

class vegetablesManager : public Behaviour, public CharacterFaces {
 public:
  // ---- the vegetable table ----
  Ref<SceneObject> basket, tray, onionBowl, cucumberbowl, tomatoBowl, knife;
  std::vector<Ref<SceneObject>> basketItems;  // onion, cucumber, tomato
  Ref<SceneObject> Onion, Cucumber, Tomato;   // on the tray, each holding its cut receiver
  Ref<SceneObject> baskethand, KnifeHand, bowlsHand, firstNextBtn;
  Ref<SceneObject> tableveg, tableburger;
  Ref<SceneObject> star, bufParticles;
  // ---- the assembly and the character ----
  Ref<SceneObject> plateOF_pattie, plate_of_burger, ketchup_bottle;
  Ref<SceneObject> bun;  // the tomato, onion and cucumber layers and the upper bun show on it
  Ref<SceneObject> plate_of_upperBun, plate_for_character;
  Ref<Image> pattie, pattie_on_Bun;
  // The served burger and the bite at the face show the chosen patty too.
  Ref<Image> pattie_for_character, pattie_forface;
  Ref<Image> cheese_On_Bun, cheese_for_character, cheese_forface;
  std::vector<const Sprite*> pattiesImages, cheeseImages;
  Ref<SceneObject> onion_bowl, cucum_bowl, tomato_bowl;
  Ref<SceneObject> cheese_grid;
  std::vector<Ref<SceneObject>> btns;  // the cheese buttons, each with its ring
  Ref<SceneObject> nextBtn_forGrid;
  Ref<SceneObject> pattiehand, ketchupHand, itemshand, characHand;
  Ref<SceneObject> character, nextForCharacter, final_nextbtn, blackImage, finalbg;
  Ref<SceneObject> starParticles, starTrail;
  std::vector<const AnimationClip*> clips;  // 0: the finished burger's bounce, on the bun
  std::vector<Ref<SceneObject>> trail;
  std::vector<Vec3> star_of_trail;

  void start() override;
  // The vegetable table.
  void b_Onion();
  void b_cucumber();
  void b_tomato();
  void onion1Done();
  void onion2Done();
  void onion3Done();
  void cucmber1Done();
  void cucmber2Done();
  void cucmber3Done();
  void tomato1Done();
  void tomato2Done();
  void onion_Bowl_done();
  void cucumber_Bowl_done();
  void Tomato_Bowl_done();
  void nextBtnWork();
  // The assembly and the character.
  void platesComing();
  void pattieDone();
  void ketchup_done();
  void cheese_index(int i);
  void aftercheeseBtn();
  void finalTomatoDone();
  void finalOnionDone();
  void finalCucumberDone();
  void LastBunDone();
  void btnOpen();
  void n1();
  void characterDone();
  void n2();
  void Home();

  template <class C>
  static constexpr void bind(C& c) {
    c.field("basket", &vegetablesManager::basket)
        .field("tray", &vegetablesManager::tray)
        .field("onionBowl", &vegetablesManager::onionBowl)
        .field("cucumberbowl", &vegetablesManager::cucumberbowl)
        .field("tomatoBowl", &vegetablesManager::tomatoBowl)
        .field("knife", &vegetablesManager::knife)
        .field("basketItems", &vegetablesManager::basketItems)
        .field("Onion", &vegetablesManager::Onion)
        .field("Cucumber", &vegetablesManager::Cucumber)
        .field("Tomato", &vegetablesManager::Tomato)
        .field("baskethand", &vegetablesManager::baskethand)
        .field("KnifeHand", &vegetablesManager::KnifeHand)
        .field("bowlsHand", &vegetablesManager::bowlsHand)
        .field("firstNextBtn", &vegetablesManager::firstNextBtn)
        .field("tableveg", &vegetablesManager::tableveg)
        .field("tableburger", &vegetablesManager::tableburger)
        .field("star", &vegetablesManager::star)
        .field("bufParticles", &vegetablesManager::bufParticles)
        .field("plateOF_pattie", &vegetablesManager::plateOF_pattie)
        .field("plate_of_burger", &vegetablesManager::plate_of_burger)
        .field("ketchup_bottle", &vegetablesManager::ketchup_bottle)
        .field("bun", &vegetablesManager::bun)
        .field("plate_of_upperBun", &vegetablesManager::plate_of_upperBun)
        .field("plate_for_character", &vegetablesManager::plate_for_character)
        .field("pattie", &vegetablesManager::pattie)
        .field("pattie_on_Bun", &vegetablesManager::pattie_on_Bun)
        .field("pattie_for_character", &vegetablesManager::pattie_for_character)
        .field("pattie_forface", &vegetablesManager::pattie_forface)
        .field("cheese_On_Bun", &vegetablesManager::cheese_On_Bun)
        .field("cheese_for_character", &vegetablesManager::cheese_for_character)
        .field("cheese_forface", &vegetablesManager::cheese_forface)
        .field("pattiesImages", &vegetablesManager::pattiesImages)
        .field("cheeseImages", &vegetablesManager::cheeseImages)
        .field("onion_bowl", &vegetablesManager::onion_bowl)
        .field("cucum_bowl", &vegetablesManager::cucum_bowl)
        .field("tomato_bowl", &vegetablesManager::tomato_bowl)
        .field("cheese_grid", &vegetablesManager::cheese_grid)
        .field("btns", &vegetablesManager::btns)
        .field("nextBtn_forGrid", &vegetablesManager::nextBtn_forGrid)
        .field("pattiehand", &vegetablesManager::pattiehand)
        .field("ketchupHand", &vegetablesManager::ketchupHand)
        .field("itemshand", &vegetablesManager::itemshand)
        .field("characHand", &vegetablesManager::characHand)
        .field("character", &vegetablesManager::character)
        .field("nextForCharacter", &vegetablesManager::nextForCharacter)
        .field("final_nextbtn", &vegetablesManager::final_nextbtn)
        .field("blackImage", &vegetablesManager::blackImage)
        .field("finalbg", &vegetablesManager::finalbg)
        .field("characterFace", &vegetablesManager::characterFace)
        .field("characterface_images", &vegetablesManager::characterface_images)
        .field("starParticles", &vegetablesManager::starParticles)
        .field("starTrail", &vegetablesManager::starTrail)
        .field("clips", &vegetablesManager::clips)
        .field("trail", &vegetablesManager::trail);
    c.method("b_Onion", &vegetablesManager::b_Onion)
        .method("b_cucumber", &vegetablesManager::b_cucumber)
        .method("b_tomato", &vegetablesManager::b_tomato)
        .method("onion1Done", &vegetablesManager::onion1Done)
        .method("onion2Done", &vegetablesManager::onion2Done)
        .method("onion3Done", &vegetablesManager::onion3Done)
        .method("cucmber1Done", &vegetablesManager::cucmber1Done)
        .method("cucmber2Done", &vegetablesManager::cucmber2Done)
        .method("cucmber3Done", &vegetablesManager::cucmber3Done)
        .method("tomato1Done", &vegetablesManager::tomato1Done)
        .method("tomato2Done", &vegetablesManager::tomato2Done)
        .method("onion_Bowl_done", &vegetablesManager::onion_Bowl_done)
        .method("cucumber_Bowl_done", &vegetablesManager::cucumber_Bowl_done)
        .method("Tomato_Bowl_done", &vegetablesManager::Tomato_Bowl_done)
        .method("nextBtnWork", &vegetablesManager::nextBtnWork)
        .method("platesComing", &vegetablesManager::platesComing)
        .method("pattieDone", &vegetablesManager::pattieDone)
        .method("ketchup_done", &vegetablesManager::ketchup_done)
        .method("cheese_index", &vegetablesManager::cheese_index)
        .method("aftercheeseBtn", &vegetablesManager::aftercheeseBtn)
        .method("finalTomatoDone", &vegetablesManager::finalTomatoDone)
        .method("finalOnionDone", &vegetablesManager::finalOnionDone)
        .method("finalCucumberDone", &vegetablesManager::finalCucumberDone)
        .method("LastBunDone", &vegetablesManager::LastBunDone)
        .method("btnOpen", &vegetablesManager::btnOpen)
        .method("n1", &vegetablesManager::n1)
        .method("characterDone", &vegetablesManager::characterDone)
        .method("n2", &vegetablesManager::n2)
        .method("Home", &vegetablesManager::Home);
  }

 private:
  // The vegetable table's basket, tray, knife and bowls, and its vegetables in their order.
  kit::ChoppingStation chopping();
  enum Vegetable { kOnion, kCucumber, kTomato };
  kit::ChopPiece vegetable(Vegetable v);
  void onTray(Vegetable v);
  void bowlFilled(Vegetable v);
  void toppingDone(SceneObject& layer, const Ref<SceneObject>& next, SceneObject& piece, float x);
  Animator& bunAnimator();
};

namespace burger {

// The children the vegetables manager's code uses, by name (the scene contract checks them in burgerScene).
// The vegetables on the tray, each with its cut receiver.
inline const kit::Named<vegetablesManager> kOnionCut{&vegetablesManager::Onion, "Onion"};
inline const kit::Named<vegetablesManager> kCucumberCut{&vegetablesManager::Cucumber, "Cucumber"};
inline const kit::Named<vegetablesManager> kTomatoCut{&vegetablesManager::Tomato, "tomato"};
// The bun (an animator) on its plate, and what is put on it layer by layer.
inline const kit::Named<vegetablesManager, Animator> kBunOnPlate{&vegetablesManager::plate_of_burger, "bun"};
inline const kit::Named<vegetablesManager> kCheeseOnBun{&vegetablesManager::bun, "cheeseOnBun"};
inline const kit::Named<vegetablesManager> kTomatoLayer{&vegetablesManager::bun, "tomatoLayer"};
inline const kit::Named<vegetablesManager> kOnionLayer{&vegetablesManager::bun, "onionLayer"};
inline const kit::Named<vegetablesManager> kCucumberLayer{&vegetablesManager::bun, "cucumberLayer"};
inline const kit::Named<vegetablesManager> kUpperBun{&vegetablesManager::bun, "upperBun"};
inline const kit::Named<vegetablesManager> kUpperBunPiece{&vegetablesManager::plate_of_upperBun, "upperbun"};
// The ring of each cheese button, which marks the one chosen.
inline const kit::NamedEach<vegetablesManager> kCheeseRing{&vegetablesManager::btns, kit::kChoiceRing};

}  // namespace burger

}  // namespace tc
