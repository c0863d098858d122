#include "ads/ad_tap_gate.h"

#include "ads/ads_calling.h"
#include "frame/parent_gate.h"
#include "platform/ads/ad_network.h"

namespace tc::ads {

namespace {

void askGate(std::function<void(bool passed)> done) {
  ParentGate* gate = nullptr;
  try {
    gate = &ParentGate::get();
  } catch (const std::exception& e) {
    // With no gate nothing may leave the game: the tap is dropped.
    engine().log().error(std::string("a tap on an ad is dropped: ") + e.what());
    done(false);
    return;
  }
  if (gate->shown()) {  // already asking for something else
    done(false);
    return;
  }
  // The big banner would cover part of the gate: it goes while the gate asks.
  bool bigBanner = bigBannerWanted();
  if (bigBanner) hide_bigBanner();
  auto finish = [done, bigBanner](bool passed) {
    if (bigBanner) bigBanner_bottomLeft();
    done(passed);
  };
  engine().log().debug("Ads: a tap on an ad asks the parental gate");
  ParentGate::ask(
      *gate, [finish] { finish(true); }, [finish] { finish(false); });
}

}  // namespace

void gateAdTaps(bool on) { adnet::setTapGate(on ? adnet::TapGate(askGate) : adnet::TapGate()); }

}  // namespace tc::ads
