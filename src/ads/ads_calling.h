#pragma once
// The ad facade that game code calls. Each operation finds the ad controller
// anew; with no controller it does nothing at all. The first facade created
// persists across scene loads; later ones stay inert.
//
// The ad policy in force (ad_policy.h) is applied here: a full-screen request
// it refuses and a banner request in a kitchen where it allows none are
// dropped with one debug line; entering such a kitchen hides the banners.
#include <optional>
#include <string>

#include "ads/ad_controller.h"

namespace tc {

class AdsCalling : public Behaviour {
 public:
  static AdsCalling* instance;

  void awake() override;
  void onDestroy() override;
  void update() override;
  bool hasUpdate() const override { return true; }

  void ShowInterstitial();
  void LoadInterstitial();
  void ShowRewaredAD(RewardUserDelegate rewardUserDelegate);
  void LoadRewaredAD();
  void bigBanner_bottomLeft();
  void hide_bigBanner();
  void showBanner();
  static void bind(ClassBuilder<AdsCalling>& c);

 private:
  // True when the policy drops this full-screen request; a request it lets
  // through with an ad ready counts as the last full-screen ad.
  bool fullScreenRefused(const char* format, bool adReady);
  bool bannersBarredHere() const;

  std::optional<double> lastFullScreen_;  // seconds of play
  std::string sceneSeen_;                 // the scene the banners were last checked for
};

// Game code's way in: the call is dropped when there is no facade.
namespace ads {
void ShowInterstitial();
void showBanner();
void bigBanner_bottomLeft();
void hide_bigBanner();
// True from a request for the big banner to the next hide, whether or not an
// ad fills it (the loading screen, the settings panel).
bool bigBannerWanted();
}  // namespace ads

}  // namespace tc
