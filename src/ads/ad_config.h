#pragma once
// The ad configuration the game ships with: the unit identifiers and test
// switches (assets/config/ad_ids.json) and the consent request settings
// (assets/config/consent.json).
#include <string>

#include "ads/id_of_admob.h"
#include "platform/ads/consent.h"

namespace tc {

struct AdIdsConfig {
  bool testAds = false;  // the network's test identifiers replace ours
  ID_Of_Admob android;
  ID_Of_Admob ios;
  std::string appOpenUnit;
  bool appOpenTestAds = false;
};

// Throws DataError naming the file and the key.
AdIdsConfig loadAdIds();

// Missing keys (or a missing file) take the defaults: not tagged as under the
// age of consent, debug geography the European Economic Area, no test devices.
consent::ConsentRequestParameters loadConsentSettings();

}  // namespace tc
