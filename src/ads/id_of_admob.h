#pragma once
// The ad unit identifiers (the first is the application's); configuration values.
#include <string>

namespace tc {

struct ID_Of_Admob {
  std::string admobAppID;
  std::string interstitial_ID;
  std::string smallBanner1_Medium_ECPM;
  std::string smallBanner1_Low_ECPM;
  std::string smallBanner2_Medium_ECPM;
  std::string smallBanner2_Low_ECPM;
  std::string bigBanner_Medium_ECPM;
  std::string bigBanner_Low_ECPM;
  std::string rewardAD_Video;
  std::string rewardAD_Interstitial;
};

}  // namespace tc
