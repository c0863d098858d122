#pragma once
// Which ads the game may show, and how it asks for them. "standard" is the
// game's ad behaviour as it always was; "family" is for publishers of a
// children's game: no app-open ad, no full-screen ad in the first minutes of a
// run and then at most one per interval, requests tagged child-directed and
// non-personalised (so no consent is asked: gdpr.h), no banner over a kitchen,
// and a tap on any ad asks the parental gate before it counts. Its tag for
// users under the age of consent counts only in a policy file that lets ads
// be personalised.
//
// The policy is chosen by assets/config/ad_policy.json ("policy") or by
// --ad-policy standard|family|FILE. A policy file names a "base" ("standard"
// or "family") and may change any rule:
//
//   { "base": "family", "fullScreenQuietStart": 120, "fullScreenInterval": 240 }
//
// Rules: "appOpenAd", "tagForChildDirectedTreatment", "nonPersonalizedAds",
// "tagForUnderAgeOfConsent", "bannersInKitchens", "gateAdTaps" (true or false);
// "fullScreenQuietStart", "fullScreenInterval" (seconds of play in focus, 0 or
// more), each given once.
#include <optional>
#include <string>
#include <vector>

namespace tc {

struct AdPolicy {
  std::string name = "standard";  // "standard", "family" or the file it came from
  bool appOpenAd = true;
  bool tagForChildDirectedTreatment = false;
  bool nonPersonalizedAds = false;
  bool tagForUnderAgeOfConsent = false;
  double fullScreenQuietStart = 0;  // seconds of play at the start of a run without a full-screen ad
  double fullScreenInterval = 0;    // seconds of play from one full-screen ad to the next, at least
  bool bannersInKitchens = true;
  bool gateAdTaps = false;                 // a tap on an ad asks the parental gate; only a pass tells the network
  std::vector<std::string> kitchenScenes;  // the scenes that are kitchens (from ad_policy.json)

  static AdPolicy standard();
  // The family rules with the two times of ad_policy.json's "family" section.
  static AdPolicy family(double quietStart, double interval);

  // Why a full-screen ad asked for at `now` (seconds of play) must not show,
  // given when the last one was shown; nothing when it may.
  std::optional<std::string> fullScreenRefusal(double now, std::optional<double> lastShown) const;
  bool isKitchen(const std::string& scene) const;
  // Whether an ad may ever be personalised: with requests tagged child-directed
  // or non-personalised there is nothing to ask consent for.
  bool mayPersonalise() const { return !tagForChildDirectedTreatment && !nonPersonalizedAds; }
};

// Reads assets/config/ad_policy.json and, when `choice` is not empty (the
// --ad-policy value), puts that choice in place of its "policy". Throws
// DataError naming the file, the field and the value.
AdPolicy loadAdPolicy(const std::string& choice);

// The policy in force (standard until one is applied).
const AdPolicy& adPolicy();
// Puts the policy in force and hands its request tags and its gate for taps
// on ads to the ad network, if it runs.
void applyAdPolicy(AdPolicy policy);

}  // namespace tc
