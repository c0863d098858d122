/*
 * Holds the parts of ad control that do not depend on a network: the loading statuses shared by
 * the whole process, the alternation between the rewarded formats and the start of the loading
 * overlay. The showing itself is left to the virtual methods of the derived controller.
 */
#include "ads/ad_controller.h"

#include "ads/loading_ads.h"

namespace tc {

AdsLoadingStatus AdController::statusOfRewardAds = AdsLoadingStatus::NotLoaded;
AdsLoadingStatus AdController::statusOfRewardInterstial = AdsLoadingStatus::NotLoaded;
AdsLoadingStatus AdController::statusOfInterstitial = AdsLoadingStatus::NotLoaded;
AdsLoadingStatus AdController::statusOfSmallBanner1 = AdsLoadingStatus::NotLoaded;
AdsLoadingStatus AdController::statusOfSmallBanner2 = AdsLoadingStatus::NotLoaded;
AdsLoadingStatus AdController::statusOfBigBanner = AdsLoadingStatus::NotLoaded;

void traceAd(const char* layer, const std::string& op) { engine().trace().emit("ad", {{"layer", layer}, {"op", op}}); }

AdController* findAdController() { return engine().findObjectOfType<AdController>(); }

void AdController::ShowInt(AfterLoading afterLoading, bool IsTimeScaled) {
  traceAd("controller", "ShowInt");
  LoadingAds* overlay = Loading->get<LoadingAds>();
  if (!overlay) throw MissingReference("the loading overlay has no LoadingAds");
  // Both values are set before setActive, so the overlay has them once it is active. Notify is
  // static, so a second call replaces the callback of the first.
  overlay->IsTimeScaled = IsTimeScaled;
  LoadingAds::Notify = std::move(afterLoading);
  Loading->setActive(true);
}

// Successive calls go video, rewarded interstitial, video. The turn passes after each call that
// returns, whether or not an ad came up.
void AdController::showRewardAds_Both_Interstitial_Video(RewardUserDelegate _delegate) {
  traceAd("controller", "showRewardAds_Both_Interstitial_Video");
  if (a == 0) {
    show_RewardAD(std::move(_delegate));
    a = 1;
  } else if (a == 1) {
    show_RewardInterstitialAD(std::move(_delegate));
    a = 0;
  }
}

void AdController::ShowRewardVideo() {
  // The Ref is tested when the reward comes, as the controller may be gone by then.
  showRewardAds_Both_Interstitial_Video([self = Ref<AdController>(this)] {
    if (self) self->GiveReward();
  });
}

void AdController::GiveReward() { engine().log().debug("RewardGiven"); }

void AdController::bind(ClassBuilder<AdController>& c) {
  c.field("testAds_Enable", &AdController::testAds_Enable)
      .field("debugLogs_Disable", &AdController::debugLogs_Disable)
      .field("Loading", &AdController::Loading);
  c.method("ShowRewardVideo", &AdController::ShowRewardVideo).method("GiveReward", &AdController::GiveReward);
}

}  // namespace tc
