/*
 * Steps through the interstitial with delayed calls: ShowInt comes 0.2 s after enabling and
 * ShowNextScreen 0.1 s later. Unless IsTimeScaled is set, DisableLoading follows after another 0.1
 * s.
 */
#include "ads/loading_ads.h"

namespace tc {

AfterLoading LoadingAds::Notify;

void LoadingAds::onEnable() { Invoke("ShowInt", 0.2f); }

void LoadingAds::ShowInt() {
  handler->show_InterstitialAD();
  Invoke("ShowNextScreen", 0.1f);
}

void LoadingAds::ShowNextScreen() {
  if (IsTimeScaled)
    object().setActive(false);
  else
    Invoke("DisableLoading", 0.1f);
  // Without IsTimeScaled the overlay is still active when Notify runs.
  if (Notify) Notify();
}

void LoadingAds::DisableLoading() { object().setActive(false); }

void LoadingAds::bind(ClassBuilder<LoadingAds>& c) {
  c.field("handler", &LoadingAds::handler).field("IsTimeScaled", &LoadingAds::IsTimeScaled);
  c.method("ShowInt", &LoadingAds::ShowInt)
      .method("ShowNextScreen", &LoadingAds::ShowNextScreen)
      .method("DisableLoading", &LoadingAds::DisableLoading);
}

}  // namespace tc
