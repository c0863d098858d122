#pragma once
// The ad facade that game code calls. Each operation finds the ad controller
// anew; with no controller it does nothing at all. The first facade created
// persists across scene loads; later ones stay inert.
//
// The ad policy in force (ad_policy.h) is applied here: a full-screen request
// it refuses and a banner request in a kitchen where it allows none are
// dropped with one debug line; entering such a kitchen hides the banners
// before its first frame is drawn. The policy's times are seconds of play
// with the game in focus, counted here.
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
  void onApplicationFocus(bool focused) override;

  void ShowInterstitial();
  void LoadInterstitial();
  void ShowRewaredAD(RewardUserDelegate rewardUserDelegate);
  void LoadRewaredAD();
  void bigBanner_bottomLeft();
  void hide_bigBanner();
  void showBanner();
  template <class C>
  static constexpr void bind(C& c) {
    c.method("ShowInterstitial", &AdsCalling::ShowInterstitial)
        .method("LoadInterstitial", &AdsCalling::LoadInterstitial)
        .method("LoadRewaredAD", &AdsCalling::LoadRewaredAD)
        .method("bigBanner_bottomLeft", &AdsCalling::bigBanner_bottomLeft)
        .method("hide_bigBanner", &AdsCalling::hide_bigBanner)
        .method("showBanner", &AdsCalling::showBanner);
  }

  // True when the policy drops this full-screen request; a request it lets
  // through with an ad ready counts as the last full-screen ad. The developer's
  // test panel asks here too.
  bool fullScreenRefused(const char* format, bool adReady);
  bool bannersBarredHere() const;
  // Seconds of play so far: frames the game ran (not under a full-screen ad)
  // while it had the focus.
  double playTime() const { return playTime_; }

 private:
  void hideBannersInBarredKitchen();

  std::optional<double> lastFullScreen_;  // seconds of play
  double playTime_ = 0;
  bool focused_ = true;
  int sceneToken_ = 0;  // the engine's sceneBuilt subscription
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
// For the test panel, which calls the controller itself: whether the policy
// drops this full-screen request (the facade's pacing, or with no facade the
// policy's rules at the start of play), and whether banners are barred here.
bool fullScreenRefused(const char* format, bool adReady);
bool bannersBarredHere();
}  // namespace ads

}  // namespace tc
