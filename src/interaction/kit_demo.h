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
  template <class C>
  static constexpr void bind(C& c) {
    c.field("piece", &KitDemo::piece)
        .field("pieceHand", &KitDemo::pieceHand)
        .field("receiver", &KitDemo::receiver)
        .field("tool", &KitDemo::tool)
        .field("toolHand", &KitDemo::toolHand)
        .field("nextButton", &KitDemo::nextButton)
        .field("tableA", &KitDemo::tableA)
        .field("tableB", &KitDemo::tableB)
        .field("panel", &KitDemo::panel)
        .field("coin", &KitDemo::coin)
        .field("coinHand", &KitDemo::coinHand)
        .field("finished", &KitDemo::finished)
        .field("starTrailStar", &KitDemo::starTrailStar)
        .field("starParticles", &KitDemo::starParticles)
        .field("confetti", &KitDemo::confetti)
        .field("loadingBar", &KitDemo::loadingBar)
        .field("blackImage", &KitDemo::blackImage)
        .field("Framing", &KitDemo::Framing)
        .field("trail", &KitDemo::trail)
        .field("Counter", &KitDemo::Counter)
        .field("val", &KitDemo::val);
    c.method("beginDrag", &KitDemo::beginDrag)
        .method("EndDrag", &KitDemo::EndDrag)
        .method("nextPressed", &KitDemo::nextPressed)
        .method("fake", &KitDemo::fake)
        .method("pieceDone", &KitDemo::pieceDone);
  }
};

class KitDemoReceiver : public kit::ReceiverFor<KitDemo> {
 public:
  Ref<SceneObject> hand;
  void onTriggerStay(BoxTrigger& other) override;
  void piece();
  template <class C>
  static constexpr void bind(C& c) {
    bindReceiver(c);
    c.field("hand", &KitDemoReceiver::hand);
    c.method("piece", &KitDemoReceiver::piece);
  }
};

}  // namespace tc
