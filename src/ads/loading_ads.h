#pragma once
// The loading overlay that wraps an interstitial: shown, it asks for the ad
// after 0.2 s, then hides itself and tells whoever asked.
#include "ads/ad_controller.h"

namespace tc {

class LoadingAds : public Behaviour {
 public:
  Ref<AdController> handler;
  static AfterLoading Notify;  // kept until the next ShowInt replaces it
  bool IsTimeScaled = false;

  void onEnable() override;
  void ShowInt();
  void ShowNextScreen();
  void DisableLoading();
  template <class C>
  static constexpr void bind(C& c) {
    c.field("handler", &LoadingAds::handler).field("IsTimeScaled", &LoadingAds::IsTimeScaled);
    c.method("ShowInt", &LoadingAds::ShowInt)
        .method("ShowNextScreen", &LoadingAds::ShowNextScreen)
        .method("DisableLoading", &LoadingAds::DisableLoading);
  }
};

}  // namespace tc
