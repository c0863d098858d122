#include "ads/ads_calling.h"

#include "ads/ad_policy.h"
#include "ads/ads_log.h"

namespace tc {

AdsCalling* AdsCalling::instance = nullptr;

namespace {
bool bigBannerAsked = false;  // between a bigBanner_bottomLeft and the next hide_bigBanner
}

void AdsCalling::awake() {
  if (instance) return;
  instance = this;
  engine().dontDestroyOnLoad(&object());
  sceneToken_ = engine().sceneBuilt().subscribe([this] { hideBannersInBarredKitchen(); });
}

void AdsCalling::onDestroy() {
  if (instance != this) return;
  instance = nullptr;
  engine().sceneBuilt().unsubscribe(sceneToken_);
}

void AdsCalling::onApplicationFocus(bool focused) { focused_ = focused; }

bool AdsCalling::fullScreenRefused(const char* format, bool adReady) {
  double now = playTime_;
  if (auto why = adPolicy().fullScreenRefusal(now, lastFullScreen_)) {
    loggsClass::Log(std::string("Ads: ") + format + " request dropped: " + *why);
    return true;
  }
  if (adReady) lastFullScreen_ = now;
  return false;
}

bool AdsCalling::bannersBarredHere() const { return ads::bannersBarredHere(); }

// Time out of focus (another app in front, the screen off) and under a
// full-screen ad is not play: neither runs this.
void AdsCalling::update() {
  if (instance == this && focused_) playTime_ += engine().time().unscaledDeltaTime;
}

// Banners shown in the menus stay up across scene loads, so a kitchen that may
// have none takes them down as it loads, before its first frame is drawn.
void AdsCalling::hideBannersInBarredKitchen() {
  if (!bannersBarredHere()) return;
  AdController* c = findAdController();
  if (!c) return;
  loggsClass::Log("Ads: no banner in the kitchen \"" + engine().sceneName() + "\"");
  c->hide_SmallBanner1();
  c->hide_SmallBanner2();
  c->hide_BigBanner();
}

void AdsCalling::ShowInterstitial() {
  traceAd("facade", "ShowInterstitial");
  AdController* c = findAdController();
  if (!c) return;
  if (fullScreenRefused("interstitial", c->check_InterstitialAD_isReady())) return;
  c->show_InterstitialAD();
  Invoke(&AdsCalling::LoadInterstitial, 0.5f);
}

void AdsCalling::LoadInterstitial() {
  traceAd("facade", "LoadInterstitial");
  if (AdController* c = findAdController()) c->load_InterstitialAD();
}

void AdsCalling::ShowRewaredAD(RewardUserDelegate rewardUserDelegate) {
  traceAd("facade", "ShowRewaredAD");
  AdController* c = findAdController();
  if (!c) return;
  if (fullScreenRefused("rewarded", c->check_RewardAD_isReady())) return;
  c->show_RewardAD(std::move(rewardUserDelegate));
  Invoke(&AdsCalling::LoadRewaredAD, 0.5f);
}

void AdsCalling::LoadRewaredAD() {
  traceAd("facade", "LoadRewaredAD");
  if (AdController* c = findAdController()) c->load_RewardAD();
}

void AdsCalling::bigBanner_bottomLeft() {
  traceAd("facade", "bigBanner_bottomLeft");
  AdController* c = findAdController();
  if (!c) return;
  if (bannersBarredHere()) {
    loggsClass::Log("Ads: big banner request dropped: no banner over a kitchen");
    return;
  }
  // Set only past the kitchen check, so a dropped request leaves the flag as it was.
  bigBannerAsked = true;
  c->show_BigBanner(AdPosition::BottomLeft);
}

void AdsCalling::hide_bigBanner() {
  traceAd("facade", "hide_bigBanner");
  // Cleared before the controller lookup, so the wish ends even when there is no controller to
  // hide anything.
  bigBannerAsked = false;
  if (AdController* c = findAdController()) c->hide_BigBanner();
}

void AdsCalling::showBanner() {
  traceAd("facade", "showBanner");
  AdController* c = findAdController();
  if (!c) return;
  if (bannersBarredHere()) {
    loggsClass::Log("Ads: banner request dropped: no banner over a kitchen");
    c->hide_SmallBanner1();
    c->hide_SmallBanner2();
    return;
  }
  c->show_SmallBanner1();
  c->show_SmallBanner2();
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
  else {
    traceAd("facade", "bigBanner_bottomLeft");
    bigBannerAsked = true;
  }
}
void hide_bigBanner() {
  if (AdsCalling::instance)
    AdsCalling::instance->hide_bigBanner();
  else {
    traceAd("facade", "hide_bigBanner");
    bigBannerAsked = false;
  }
}
bool bigBannerWanted() { return bigBannerAsked; }
bool fullScreenRefused(const char* format, bool adReady) {
  if (AdsCalling::instance) return AdsCalling::instance->fullScreenRefused(format, adReady);
  if (auto why = adPolicy().fullScreenRefusal(0, std::nullopt)) {
    loggsClass::Log(std::string("Ads: ") + format + " request dropped: " + *why);
    return true;
  }
  return false;
}
bool bannersBarredHere() {
  const AdPolicy& p = adPolicy();
  return !p.bannersInKitchens && p.isKitchen(engine().sceneName());
}
}  // namespace ads

}  // namespace tc
