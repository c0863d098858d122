#pragma once
// The parental gate in front of a tap on an ad: a banner or a full-screen ad
// tapped under a policy that says so (AdPolicy::gateAdTaps) asks the gate, and
// the ad network is told of the click, and opens the advertiser's page, only
// after the right answer. Closing the gate or a wrong answer drops the tap.
namespace tc::ads {

// On: the network's taps go through the gate from now on; off: they are
// clicks at once. Dropped when the network is not running.
void gateAdTaps(bool on);

}  // namespace tc::ads
