#pragma once
// A developer's test panel whose buttons exercise the ad controller directly.
#include "ads/ad_controller.h"

namespace tc {

class Larkspurmint_SampleAD : public Behaviour {
 public:
  Ref<SceneObject> reward;

  void showBanner();
  void loadInter();
  void showInt();
  void showReward();
  void rewardDone();
  void bigBanner();
  static void bind(ClassBuilder<Larkspurmint_SampleAD>& c);
};

// Opens its panel (the sample test panel) only in a developer's run
// (--ads-test-panel).
class AdsTestPanel : public Behaviour {
 public:
  static bool Enabled;
  Ref<SceneObject> panel;
  void awake() override;
  static void bind(ClassBuilder<AdsTestPanel>& c);
};

}  // namespace tc
