#pragma once
// The burger kitchen after the stove: the vegetable table (onion, cucumber and
// tomato from the basket to the tray, cut, into their bowls), then the burger
// table again for the assembly (patty, ketchup, cheese, the three vegetables,
// the upper bun), the star trail and the character who eats it.
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"

namespace tc {

struct Sprite;

class vegetablesManager : public Behaviour, public CharacterFaces {
 public:
  // ---- the vegetable table ----
  Ref<SceneObject> basket, tray, onionBowl, cucumberbowl, tomatoBowl, knife;
  std::vector<Ref<SceneObject>> basketItems;  // onion, cucumber, tomato
  Ref<SceneObject> Onion, Cucumber, Tomato;   // on the tray; child 0 of each is its cut receiver
  Ref<SceneObject> baskethand, KnifeHand, bowlsHand, firstNextBtn;
  Ref<SceneObject> tableveg, tableburger;
  Ref<SceneObject> star, bufParticles;
  // ---- the assembly and the character ----
  Ref<SceneObject> plateOF_pattie, plate_of_burger, ketchup_bottle;
  Ref<SceneObject> bun;  // children 3, 4, 5: tomato, onion, cucumber layers; 6 the upper bun
  Ref<SceneObject> plate_of_upperBun, plate_for_character;
  Ref<Image> pattie, pattie_on_Bun;
  // The served burger and the bite at the face show the chosen patty too.
  Ref<Image> pattie_for_character, pattie_forface;
  Ref<Image> cheese_On_Bun, cheese_for_character, cheese_forface;
  std::vector<const Sprite*> pattiesImages, cheeseImages;
  Ref<SceneObject> onion_bowl, cucum_bowl, tomato_bowl;
  Ref<SceneObject> cheese_grid;
  std::vector<Ref<SceneObject>> btns;  // the cheese buttons; child 0 of each is its ring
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

  static void bind(ClassBuilder<vegetablesManager>& c);

 private:
  void onTray(SceneObject& vegetable);
  void cutDone(SceneObject& vegetable);
  void lastCut(SceneObject& vegetable, const char* piece, SceneObject& bowl);
  void bowlFilled(SceneObject& bowl, const Ref<SceneObject>& nextBowl, SceneObject& nextItem);
  void toppingDone(int layer, const Ref<SceneObject>& next, SceneObject& piece, float x);
  Animator& bunAnimator();
};

}  // namespace tc
