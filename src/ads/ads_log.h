/*
 * Callers report an ad happening by enum value instead of typing an event string, which keeps the
 * names in one table. LogSender maps the value to its name and LogGAEvent sends it; other code can
 * call LogGAEvent with a name of its own. The level events take a mode and a number because their
 * names are built at run time. Everything is static and keeps no state here, so no logger object
 * has to exist before the first call.
 */
#pragma once
// What the ad layer reports: analytics events (bare names, no parameters) and
// debug-log lines through one gate, the process-wide switch admobManager::Logs.
// Callable from the main thread and from the ad network's thread.
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/behaviour.h"

namespace tc {

// The values run from 0 to 94 without gaps. From 2 to 85 they come in threes, High, Medium, Low,
// so (value - 2) % 3 gives the tier: for 13 it is 2, a Low value. The name lookup switches on the
// enumerators and does not rely on this arithmetic.
enum class ads_Log : int32_t {
  Initializing = 0,
  Initialized = 1,
  LoadInterstitial_High_Ecpm = 2,
  LoadInterstitial_Medium_Ecpm = 3,
  LoadIntersitiatial_Low_Ecpm = 4,
  ShowInterstitial_High_Ecpm = 5,
  ShowInterstitial_Medium_Ecpm = 6,
  ShowIntersititial_Low_Ecpm = 7,
  Interstitial_WillDisplay_High_Ecpm = 8,
  Interstitial_WillDisplay_Medium_Ecpm = 9,
  Interstitial_WillDisplay_Low_Ecpm = 10,
  Interstitial_Displayed_High_Ecpm = 11,
  Interstilial_Displayed_Medium_Ecpm = 12,
  Interstital_Displayed_Low_Ecpm = 13,
  Interstitial_NoInventory_High_Ecpm = 14,
  Interstilial_NoInventory_Medium_Ecpm = 15,
  Interstitial_NoInventory_Low_Ecpm = 16,
  Interstitial_Closed_High_Ecpm = 17,
  Interstitial_Closed_Medium_Ecpm = 18,
  Interstitial_Closed_Low_Ecpm = 19,
  Interstitial_Loaded_High_Ecpm = 20,
  Interstitial_Loaded_Medium_Ecpm = 21,
  Interstitial_Loaded_Low_Ecpm = 22,
  SmallBanner_Load_HighEcpm = 23,
  SmallBanner_Load_MediumEcpm = 24,
  SmallBanner_Load_LowEcpm = 25,
  SmallBanner_Show_HighEcpm = 26,
  SmallBanner_Show_MediumEcpm = 27,
  SmallBanner_Show_LowEcpm = 28,
  SmallBanner_Loaded_HighEcpm = 29,
  SmallBannner_Loaded_MediumEcpm = 30,
  SmallBanner_Loaded_LowEcpm = 31,
  SmallBanner_Displayed_HighEcpm = 32,
  SmallBanner_Displayed_MediumEcpm = 33,
  SmallBanner_Displayed_LowEcpm = 34,
  SmallBanner_NoInventory_HighEcpm = 35,
  SmallBanner_NoInventory_MediumEcpm = 36,
  SmallBanner_NoInventory_LowEcpm = 37,
  MediumBanner_Load_HighEcpm = 38,
  MediumBanner_Load_MediumEcpm = 39,
  MediumBanner_Load_LowEcpm = 40,
  MediumBanner_Show_HighEcpm = 41,
  MediumBanner_Show_MediumEcpm = 42,
  MediumBanner_Show_LowEcpm = 43,
  MediumBanner_Loaded_HighEcpm = 44,
  MediumBanner_Loaded_MediumEcpm = 45,
  MediumBanner_Loaded_LowEcpm = 46,
  MediumBanner_Displayed_HighEcpm = 47,
  MediumBanner_Displayed_MediumEcpm = 48,
  MediumBanner_Displayed_LowEcpm = 49,
  MediumBanner_NoInventory_HighEcpm = 50,
  MediumBanner_NoInventory_MediumEcpm = 51,
  MediumBanner_NoInventory_LowEcpm = 52,
  LoadRewardedVideo_High_Ecpm = 53,
  LoadRewardedVideo_Medium_Ecpm = 54,
  LoadRewardedVideo_Low_Ecpm = 55,
  ShowRewardedVideo_High_Ecpm = 56,
  ShowRewardedVideo_Medium_Ecpm = 57,
  ShowRewardedVideo_Low_Ecpm = 58,
  RewardedVideo_WillDisplay_High_Ecpm = 59,
  RewardedVideo_WillDisplay_Medium_Ecpm = 60,
  RewardedVideo_WillDisplay_Low_Ecpm = 61,
  RewardedVideo_Displayed_High_Ecpm = 62,
  RewardedVideo_Displayed_Medium_Ecpm = 63,
  RewardedVideo_Displayed_Low_Ecpm = 64,
  RewardedVideo_NoInventory_High_Ecpm = 65,
  RewardedVideo_NoInventory_Medium_Ecpm = 66,
  RewardedVideo_NoInventory_Low_Ecpm = 67,
  RewardedVideo_Closed_High_Ecpm = 68,
  RewardedVideo_Closed_Medium_Ecpm = 69,
  RewardedVideo_Closed_Low_Ecpm = 70,
  RewardedVideo_Loaded_High_Ecpm = 71,
  RewardedVideo_Loaded_Medium_Ecpm = 72,
  RewardedVideo_Loaded_Low_Ecpm = 73,
  // The three reward values have no event name, so sending one does nothing.
  RewardedAdReward_H_ECPM = 74,
  RewardedAdReward_M_ECPM = 75,
  RewardedAdReward_L_ECPM = 76,
  LoadRewardedInterstitialAd_H_ECPM = 77,
  LoadRewardedInterstitialAd_M_ECPM = 78,
  LoadRewardedInterstitialAd_L_ECPM = 79,
  ShowRewardedInterstitialAd_H_ECPM = 80,
  ShowRewardedInterstitialAd_M_ECPM = 81,
  ShowRewardedInterstitialAd_L_ECPM = 82,
  RewardedInterstitialNoInventory_H_ECPM = 83,
  RewardedInterstitialNoInventory_M_ECPM = 84,
  RewardedInterstitialNoInventory_L_ECPM = 85,
  // The order changes here to displayed, closed and reward within each tier, so the tier is (value
  // - 86) / 3: 90 gives 1, the Medium tier.
  RewardedInterstitialAdDisplayed_H_ECPM = 86,
  RewardedInterstitialAdClosed_H_ECPM = 87,
  RewardedInterstitialAdReward_H_ECPM = 88,
  RewardedInterstitialAdDisplayed_M_ECPM = 89,
  RewardedInterstitialAdClosed_M_ECPM = 90,
  RewardedInterstitialAdReward_M_ECPM = 91,
  RewardedInterstitialAdDisplayed_L_ECPM = 92,
  RewardedInterstitialAdClosed_L_ECPM = 93,
  RewardedInterstitialAdReward_L_ECPM = 94
};

// The analytics event name of a value; null for the values that send nothing.
const char* adsLogEventName(ads_Log log);

// The debug-log gate: writes while Logs is false.
class loggsClass {
 public:
  // This overload must stay beside the template. For a std::string the compiler prefers it, which
  // is what ends the template's inner call; without it that call would pick the template again and
  // recurse without end.
  static void Log(const std::string& message);
  // Takes anything that can be written to an ostream, including string literals, which match the
  // template better than the std::string overload.
  template <class T>
  static void Log(const T& message) {
    // The text is built before the gate is tested, so a silenced message still costs its
    // formatting.
    std::ostringstream s;
    s << message;
    Log(s.str());
  }
};

class adsLogger_Admob : public Behaviour {
 public:
  static void LogSender(ads_Log Log);
  // Accepts any event name and sends it unchanged; a debug line goes with it if the gate is open.
  static void LogGAEvent(const std::string& log);
  static void MissionOrLevelStartedEventLog(const std::string& GameMode, int32_t LevelNumber);
  static void MissionOrLevelFailEventLog(const std::string& GameMode, int32_t LevelNumber);
  static void MissionOrLevelCompletedEventLog(const std::string& GameMode, int32_t LevelNumber);
};

}  // namespace tc
