/*
 * Chains delayed steps from onEnable: the ad request at 0.2 s, Notify at 0.3 s, hiding at 0.4 s,
 * or just before Notify if IsTimeScaled.
 */
#include "ads/loading_ads.h"

namespace tc {

AfterLoading LoadingAds::Notify;

void LoadingAds::onEnable() { Invoke(&LoadingAds::ShowInt, 0.2f); }

void LoadingAds::ShowInt() {
  handler->show_InterstitialAD();
  Invoke(&LoadingAds::ShowNextScreen, 0.1f);
}

void LoadingAds::ShowNextScreen() {
  if (IsTimeScaled)
    object().setActive(false);
  else
    Invoke(&LoadingAds::DisableLoading, 0.1f);
  if (Notify) Notify();
}

void LoadingAds::DisableLoading() { object().setActive(false); }

}  // namespace tc
