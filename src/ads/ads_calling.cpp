#include "ads/ads_calling.h"

namespace tc {

AdsCalling* AdsCalling::instance = nullptr;

void AdsCalling::awake() {
  if (instance) return;
  instance = this;
  engine().dontDestroyOnLoad(&object());
}

void AdsCalling::onDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsCalling::ShowInterstitial() {
  traceAd("facade", "ShowInterstitial");
  AdController* c = findAdController();
  if (!c) return;
  c->show_InterstitialAD();
  Invoke("LoadInterstitial", 0.5f);
}

void AdsCalling::LoadInterstitial() {
  traceAd("facade", "LoadInterstitial");
  if (AdController* c = findAdController()) c->load_InterstitialAD();
}

void AdsCalling::ShowRewaredAD(RewardUserDelegate rewardUserDelegate) {
  traceAd("facade", "ShowRewaredAD");
  AdController* c = findAdController();
  if (!c) return;
  c->show_RewardAD(std::move(rewardUserDelegate));
  Invoke("LoadRewaredAD", 0.5f);
}

void AdsCalling::LoadRewaredAD() {
  traceAd("facade", "LoadRewaredAD");
  if (AdController* c = findAdController()) c->load_RewardAD();
}

void AdsCalling::bigBanner_bottomLeft() {
  traceAd("facade", "bigBanner_bottomLeft");
  if (AdController* c = findAdController()) c->show_BigBanner(AdPosition::BottomLeft);
}

void AdsCalling::hide_bigBanner() {
  traceAd("facade", "hide_bigBanner");
  if (AdController* c = findAdController()) c->hide_BigBanner();
}

void AdsCalling::showBanner() {
  traceAd("facade", "showBanner");
  AdController* c = findAdController();
  if (!c) return;
  c->show_SmallBanner1();
  c->show_SmallBanner2();
}

void AdsCalling::bind(ClassBuilder<AdsCalling>& c) {
  c.method("ShowInterstitial", &AdsCalling::ShowInterstitial)
      .method("LoadInterstitial", &AdsCalling::LoadInterstitial)
      .method("LoadRewaredAD", &AdsCalling::LoadRewaredAD)
      .method("bigBanner_bottomLeft", &AdsCalling::bigBanner_bottomLeft)
      .method("hide_bigBanner", &AdsCalling::hide_bigBanner)
      .method("showBanner", &AdsCalling::showBanner);
}

namespace ads {
// Without a facade (a scene started on its own) the request is dropped, but
// still written to the trace so a test sees that the step asked for it.
void ShowInterstitial() {
  if (AdsCalling::instance)
    AdsCalling::instance->ShowInterstitial();
  else
    traceAd("facade", "ShowInterstitial");
}
void showBanner() {
  if (AdsCalling::instance)
    AdsCalling::instance->showBanner();
  else
    traceAd("facade", "showBanner");
}
void bigBanner_bottomLeft() {
  if (AdsCalling::instance)
    AdsCalling::instance->bigBanner_bottomLeft();
  else
    traceAd("facade", "bigBanner_bottomLeft");
}
void hide_bigBanner() {
  if (AdsCalling::instance)
    AdsCalling::instance->hide_bigBanner();
  else
    traceAd("facade", "hide_bigBanner");
}
}  // namespace ads

}  // namespace tc
