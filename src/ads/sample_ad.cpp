/*
 * Passes a test panel's buttons on to the ad controller, and shows or hides that panel by a static
 * flag. Each button looks the controller up afresh and does nothing when there is none.
 */
#include "ads/sample_ad.h"

namespace tc {

void Larkspurmint_SampleAD::showBanner() {
  if (AdController* c = findAdController()) {
    c->show_SmallBanner1();
    c->show_SmallBanner2();
  }
}
void Larkspurmint_SampleAD::loadInter() {
  if (AdController* c = findAdController()) c->load_InterstitialAD();
}
void Larkspurmint_SampleAD::showInt() {
  if (AdController* c = findAdController()) c->show_InterstitialAD();
}
void Larkspurmint_SampleAD::showReward() {
  // The callback holds a Ref and tests it, so a reward that arrives after this component is gone
  // is dropped.
  if (AdController* c = findAdController())
    c->showRewardAds_Both_Interstitial_Video([self = Ref<Larkspurmint_SampleAD>(this)] {
      if (self) self->rewardDone();
    });
}
void Larkspurmint_SampleAD::rewardDone() { reward->setActive(true); }
void Larkspurmint_SampleAD::bigBanner() {
  if (AdController* c = findAdController()) c->show_BigBanner(AdPosition::Center);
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
