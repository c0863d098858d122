#pragma once
// The ad facade that game code calls. Each operation finds the ad controller
// anew; with no controller it does nothing at all. The first facade created
// persists across scene loads; later ones stay inert.
#include "ads/ad_controller.h"

namespace tc {

class AdsCalling : public Behaviour {
 public:
  static AdsCalling* instance;

  void awake() override;
  void onDestroy() override;

  void ShowInterstitial();
  void LoadInterstitial();
  void ShowRewaredAD(RewardUserDelegate rewardUserDelegate);
  void LoadRewaredAD();
  void bigBanner_bottomLeft();
  void hide_bigBanner();
  void showBanner();
  static void bind(ClassBuilder<AdsCalling>& c);
};

// Game code's way in: the call is dropped when there is no facade.
namespace ads {
void ShowInterstitial();
void showBanner();
void bigBanner_bottomLeft();
void hide_bigBanner();
}  // namespace ads

}  // namespace tc
