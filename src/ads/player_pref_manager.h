#pragma once
// The ad-removal preference: 0 (the default) allows banners and interstitials.
#include <cstdint>

namespace tc {

class playerPref_Manager {
 public:
  static constexpr const char* RemoveAds = "RemoveAds";
  static void SetAdsStatus(int32_t value);
  static bool GetAdsStatus();  // true: ads allowed
};

}  // namespace tc
