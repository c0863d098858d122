#pragma once
// The kit's demo kitchen (scene "kit_demo"): every idiom in one short recipe,
// playable in the window and driven by a script test.
//   drag the cake to the plate -> rub the whisk until its bar is full -> next ->
//   curtain -> loading panel -> drag the coin into its outline -> the star trail.
#include <vector>

#include "interaction/kit.h"
#include "interaction/kitchen_links.h"

namespace tc {

class KitDemo : public Behaviour, public CashMachine {
 public:
  Ref<SceneObject> piece, pieceHand, receiver, tool, toolHand, nextButton, tableA, tableB, panel, coin, coinHand,
      finished, starTrailStar;
  Ref<SceneObject> starParticles;
  Ref<ParticleEffect> confetti;
  Ref<Image> loadingBar;
  Ref<SceneObject> blackImage;
  std::vector<Ref<SceneObject>> Framing;
  std::vector<Ref<SceneObject>> trail;
  std::vector<Vec3> star_of_trail;
  Tween fill;
  bool val = false;
  int32_t Counter = 0;

  void start() override;
  void pieceDone();
  void beginDrag();
  void EndDrag();
  void nextPressed();
  void fake();
  void CashMachineWOrkDone() override;
  static void bind(ClassBuilder<KitDemo>& c);
};

class KitDemoReceiver : public kit::DropReceiver {
 public:
  Ref<KitDemo> mainController;
  Ref<SceneObject> hand;
  void start() override;
  void onTriggerStay(BoxTrigger& other) override;
  void piece();
  static void bind(ClassBuilder<KitDemoReceiver>& c);
};

}  // namespace tc
