#include "ads/sample_ad.h"

#include "ads/ads_calling.h"

namespace tc {

// The panel calls the controller itself, but under the ad policy in force like
// the rest of the game: its full-screen ads count in the facade's pacing and
// no banner shows where the policy bars them.
void Larkspurmint_SampleAD::showBanner() {
  AdController* c = findAdController();
  if (!c || ads::bannersBarredHere()) return;
  c->show_SmallBanner1();
  c->show_SmallBanner2();
}
void Larkspurmint_SampleAD::loadInter() {
  if (AdController* c = findAdController()) c->load_InterstitialAD();
}
void Larkspurmint_SampleAD::showInt() {
  AdController* c = findAdController();
  if (!c || ads::fullScreenRefused("interstitial", c->check_InterstitialAD_isReady())) return;
  c->show_InterstitialAD();
}
void Larkspurmint_SampleAD::showReward() {
  AdController* c = findAdController();
  if (!c) return;
  bool ready = c->rewardAlternation() == 0 ? c->check_RewardAD_isReady() : c->check_RewardInterstitial_isReady();
  if (ads::fullScreenRefused("rewarded", ready)) return;
  c->showRewardAds_Both_Interstitial_Video([self = Ref<Larkspurmint_SampleAD>(this)] {
    if (self) self->rewardDone();
  });
}
void Larkspurmint_SampleAD::rewardDone() { reward->setActive(true); }
void Larkspurmint_SampleAD::bigBanner() {
  AdController* c = findAdController();
  if (!c || ads::bannersBarredHere()) return;
  c->show_BigBanner(AdPosition::Center);
}

void Larkspurmint_SampleAD::bind(ClassBuilder<Larkspurmint_SampleAD>& c) {
  c.field("reward", &Larkspurmint_SampleAD::reward);
  c.method("showBanner", &Larkspurmint_SampleAD::showBanner)
      .method("loadInter", &Larkspurmint_SampleAD::loadInter)
      .method("showInt", &Larkspurmint_SampleAD::showInt)
      .method("showReward", &Larkspurmint_SampleAD::showReward)
      .method("rewardDone", &Larkspurmint_SampleAD::rewardDone)
      .method("bigBanner", &Larkspurmint_SampleAD::bigBanner);
}

bool AdsTestPanel::Enabled = false;

// Sets the state both ways, so a panel saved as active is hidden in an ordinary run. Enabled must
// be set before the scene loads, as main does.
void AdsTestPanel::awake() { panel->setActive(Enabled); }

void AdsTestPanel::bind(ClassBuilder<AdsTestPanel>& c) { c.field("panel", &AdsTestPanel::panel); }

}  // namespace tc
