/*
 * Turns ad and level happenings into analytics events, each paired with a debug line. An ads_Log
 * value goes through LogSender, which looks up its fixed event name and passes it to LogGAEvent;
 * values without a name stop there. The level methods build their names from the game mode and
 * level number and send them directly. The debug lines pass through loggsClass::Log and can be
 * silenced, while the analytics calls are made whatever the switch says.
 */
#include "ads/ads_log.h"

#include "ads/admob_manager.h"
#include "platform/ads/analytics.h"
#include "platform/ads/runtime.h"

namespace tc {

// Apart from the two start-up events, a name is made of a fixed prefix, a format tag (iAd, AB, MB,
// rAd or riAd), a stage and a tier letter. LoadInterstitial_Medium_Ecpm, for example, gives iAd,
// LoadRequest and M. The results are string literals, so the pointers stay valid for the whole run
// and must not be freed.
const char* adsLogEventName(ads_Log log) {
  // There is no default case, which lets a compiler that checks enum switches point out a value
  // added to ads_Log but not here.
  switch (log) {
    // The two start-up events belong to no format or tier, so their names end after the stage and
    // have no underscore.
    case ads_Log::Initializing:
      return "Larkspurmint-AdmobInitializing";
    case ads_Log::Initialized:
      return "Larkspurmint-AdmobInitialized";
    // Interstitials report seven stages in three tiers: LoadRequest, ShowCall, WillDisplay,
    // Displayed, NoInventery, Closed and Loaded. The spelling of the enumerators varies from case
    // to case, but the tags sent stay uniform, so an event name cannot be derived from its
    // enumerator's text.
    case ads_Log::LoadInterstitial_High_Ecpm:
      return "Larkspurmint-Admob_iAd_LoadRequest_H_Ecpm";
    case ads_Log::LoadInterstitial_Medium_Ecpm:
      return "Larkspurmint-Admob_iAd_LoadRequest_M_Ecpm";
    case ads_Log::LoadIntersitiatial_Low_Ecpm:
      return "Larkspurmint-Admob_iAd_LoadRequest_L_Ecpm";
    case ads_Log::ShowInterstitial_High_Ecpm:
      return "Larkspurmint-Admob_iAd_ShowCall_H_Ecpm";
    case ads_Log::ShowInterstitial_Medium_Ecpm:
      return "Larkspurmint-Admob_iAd_ShowCall_M_Ecpm";
    case ads_Log::ShowIntersititial_Low_Ecpm:
      return "Larkspurmint-Admob_iAd_ShowCall_L_Ecpm";
    case ads_Log::Interstitial_WillDisplay_High_Ecpm:
      return "Larkspurmint-Admob_iAd_WillDisplay_H_Ecpm";
    case ads_Log::Interstitial_WillDisplay_Medium_Ecpm:
      return "Larkspurmint-Admob_iAd_WillDisplay_M_Ecpm";
    case ads_Log::Interstitial_WillDisplay_Low_Ecpm:
      return "Larkspurmint-Admob_iAd_WillDisplay_L_Ecpm";
    case ads_Log::Interstitial_Displayed_High_Ecpm:
      return "Larkspurmint-Admob_iAd_Displayed_H_Ecpm";
    case ads_Log::Interstilial_Displayed_Medium_Ecpm:
      return "Larkspurmint-Admob_iAd_Displayed_M_Ecpm";
    case ads_Log::Interstital_Displayed_Low_Ecpm:
      return "Larkspurmint-Admob_iAd_Displayed_L_Ecpm";
    // The sent text is spelled NoInventery for iAd, rAd and riAd but NoInventory for AB and MB.
    // Analytics tells events apart by their exact name, so a query across all formats needs both
    // spellings, and changing one here starts a new event instead of continuing the old series.
    case ads_Log::Interstitial_NoInventory_High_Ecpm:
      return "Larkspurmint-Admob_iAd_NoInventery_H_Ecpm";
    case ads_Log::Interstilial_NoInventory_Medium_Ecpm:
      return "Larkspurmint-Admob_iAd_NoInventery_M_Ecpm";
    case ads_Log::Interstitial_NoInventory_Low_Ecpm:
      return "Larkspurmint-Admob_iAd_NoInventery_L_Ecpm";
    case ads_Log::Interstitial_Closed_High_Ecpm:
      return "Larkspurmint-Admob_iAd_Closed_H_Ecpm";
    case ads_Log::Interstitial_Closed_Medium_Ecpm:
      return "Larkspurmint-Admob_iAd_Closed_M_Ecpm";
    case ads_Log::Interstitial_Closed_Low_Ecpm:
      return "Larkspurmint-Admob_iAd_Closed_L_Ecpm";
    case ads_Log::Interstitial_Loaded_High_Ecpm:
      return "Larkspurmint-Admob_iAd_Loaded_H_Ecpm";
    case ads_Log::Interstitial_Loaded_Medium_Ecpm:
      return "Larkspurmint-Admob_iAd_Loaded_M_Ecpm";
    case ads_Log::Interstitial_Loaded_Low_Ecpm:
      return "Larkspurmint-Admob_iAd_Loaded_L_Ecpm";
    // The small banner is tagged AB and has five stages; there is no WillDisplay or Closed event
    // for it.
    case ads_Log::SmallBanner_Load_HighEcpm:
      return "Larkspurmint-Admob_AB_LoadRequest_H_Ecpm";
    case ads_Log::SmallBanner_Load_MediumEcpm:
      return "Larkspurmint-Admob_AB_LoadRequest_M_Ecpm";
    case ads_Log::SmallBanner_Load_LowEcpm:
      return "Larkspurmint-Admob_AB_LoadRequest_L_Ecpm";
    case ads_Log::SmallBanner_Show_HighEcpm:
      return "Larkspurmint-Admob_AB_ShowCall_H_Ecpm";
    case ads_Log::SmallBanner_Show_MediumEcpm:
      return "Larkspurmint-Admob_AB_ShowCall_M_Ecpm";
    case ads_Log::SmallBanner_Show_LowEcpm:
      return "Larkspurmint-Admob_AB_ShowCall_L_Ecpm";
    case ads_Log::SmallBanner_Loaded_HighEcpm:
      return "Larkspurmint-Admob_AB_Loaded_H_Ecpm";
    case ads_Log::SmallBannner_Loaded_MediumEcpm:
      return "Larkspurmint-Admob_AB_Loaded_M_Ecpm";
    case ads_Log::SmallBanner_Loaded_LowEcpm:
      return "Larkspurmint-Admob_AB_Loaded_L_Ecpm";
    case ads_Log::SmallBanner_Displayed_HighEcpm:
      return "Larkspurmint-Admob_AB_Displayed_H_Ecpm";
    case ads_Log::SmallBanner_Displayed_MediumEcpm:
      return "Larkspurmint-Admob_AB_Displayed_M_Ecpm";
    case ads_Log::SmallBanner_Displayed_LowEcpm:
      return "Larkspurmint-Admob_AB_Displayed_L_Ecpm";
    case ads_Log::SmallBanner_NoInventory_HighEcpm:
      return "Larkspurmint-Admob_AB_NoInventory_H_Ecpm";
    case ads_Log::SmallBanner_NoInventory_MediumEcpm:
      return "Larkspurmint-Admob_AB_NoInventory_M_Ecpm";
    case ads_Log::SmallBanner_NoInventory_LowEcpm:
      return "Larkspurmint-Admob_AB_NoInventory_L_Ecpm";
    // The medium banner is tagged MB and has the same five stages as AB, so the two can be
    // compared stage by stage.
    case ads_Log::MediumBanner_Load_HighEcpm:
      return "Larkspurmint-Admob_MB_LoadRequest_H_Ecpm";
    case ads_Log::MediumBanner_Load_MediumEcpm:
      return "Larkspurmint-Admob_MB_LoadRequest_M_Ecpm";
    case ads_Log::MediumBanner_Load_LowEcpm:
      return "Larkspurmint-Admob_MB_LoadRequest_L_Ecpm";
    case ads_Log::MediumBanner_Show_HighEcpm:
      return "Larkspurmint-Admob_MB_ShowCall_H_Ecpm";
    case ads_Log::MediumBanner_Show_MediumEcpm:
      return "Larkspurmint-Admob_MB_ShowCall_M_Ecpm";
    case ads_Log::MediumBanner_Show_LowEcpm:
      return "Larkspurmint-Admob_MB_ShowCall_L_Ecpm";
    case ads_Log::MediumBanner_Loaded_HighEcpm:
      return "Larkspurmint-Admob_MB_Loaded_H_Ecpm";
    case ads_Log::MediumBanner_Loaded_MediumEcpm:
      return "Larkspurmint-Admob_MB_Loaded_M_Ecpm";
    case ads_Log::MediumBanner_Loaded_LowEcpm:
      return "Larkspurmint-Admob_MB_Loaded_L_Ecpm";
    case ads_Log::MediumBanner_Displayed_HighEcpm:
      return "Larkspurmint-Admob_MB_Displayed_H_Ecpm";
    case ads_Log::MediumBanner_Displayed_MediumEcpm:
      return "Larkspurmint-Admob_MB_Displayed_M_Ecpm";
    case ads_Log::MediumBanner_Displayed_LowEcpm:
      return "Larkspurmint-Admob_MB_Displayed_L_Ecpm";
    case ads_Log::MediumBanner_NoInventory_HighEcpm:
      return "Larkspurmint-Admob_MB_NoInventory_H_Ecpm";
    case ads_Log::MediumBanner_NoInventory_MediumEcpm:
      return "Larkspurmint-Admob_MB_NoInventory_M_Ecpm";
    case ads_Log::MediumBanner_NoInventory_LowEcpm:
      return "Larkspurmint-Admob_MB_NoInventory_L_Ecpm";
    // Rewarded videos have the same seven stages as interstitials, under the tag rAd.
    case ads_Log::LoadRewardedVideo_High_Ecpm:
      return "Larkspurmint-Admob_rAd_LoadRequest_H_Ecpm";
    case ads_Log::LoadRewardedVideo_Medium_Ecpm:
      return "Larkspurmint-Admob_rAd_LoadRequest_M_Ecpm";
    case ads_Log::LoadRewardedVideo_Low_Ecpm:
      return "Larkspurmint-Admob_rAd_LoadRequest_L_Ecpm";
    case ads_Log::ShowRewardedVideo_High_Ecpm:
      return "Larkspurmint-Admob_rAd_ShowCall_H_Ecpm";
    case ads_Log::ShowRewardedVideo_Medium_Ecpm:
      return "Larkspurmint-Admob_rAd_ShowCall_M_Ecpm";
    case ads_Log::ShowRewardedVideo_Low_Ecpm:
      return "Larkspurmint-Admob_rAd_ShowCall_L_Ecpm";
    case ads_Log::RewardedVideo_WillDisplay_High_Ecpm:
      return "Larkspurmint-Admob_rAd_WillDisplay_H_Ecpm";
    case ads_Log::RewardedVideo_WillDisplay_Medium_Ecpm:
      return "Larkspurmint-Admob_rAd_WillDisplay_M_Ecpm";
    case ads_Log::RewardedVideo_WillDisplay_Low_Ecpm:
      return "Larkspurmint-Admob_rAd_WillDisplay_L_Ecpm";
    case ads_Log::RewardedVideo_Displayed_High_Ecpm:
      return "Larkspurmint-Admob_rAd_Displayed_H_Ecpm";
    case ads_Log::RewardedVideo_Displayed_Medium_Ecpm:
      return "Larkspurmint-Admob_rAd_Displayed_M_Ecpm";
    case ads_Log::RewardedVideo_Displayed_Low_Ecpm:
      return "Larkspurmint-Admob_rAd_Displayed_L_Ecpm";
    case ads_Log::RewardedVideo_NoInventory_High_Ecpm:
      return "Larkspurmint-Admob_rAd_NoInventery_H_Ecpm";
    case ads_Log::RewardedVideo_NoInventory_Medium_Ecpm:
      return "Larkspurmint-Admob_rAd_NoInventery_M_Ecpm";
    case ads_Log::RewardedVideo_NoInventory_Low_Ecpm:
      return "Larkspurmint-Admob_rAd_NoInventery_L_Ecpm";
    case ads_Log::RewardedVideo_Closed_High_Ecpm:
      return "Larkspurmint-Admob_rAd_Closed_H_Ecpm";
    case ads_Log::RewardedVideo_Closed_Medium_Ecpm:
      return "Larkspurmint-Admob_rAd_Closed_M_Ecpm";
    case ads_Log::RewardedVideo_Closed_Low_Ecpm:
      return "Larkspurmint-Admob_rAd_Closed_L_Ecpm";
    case ads_Log::RewardedVideo_Loaded_High_Ecpm:
      return "Larkspurmint-Admob_rAd_Loaded_H_Ecpm";
    case ads_Log::RewardedVideo_Loaded_Medium_Ecpm:
      return "Larkspurmint-Admob_rAd_Loaded_M_Ecpm";
    case ads_Log::RewardedVideo_Loaded_Low_Ecpm:
      return "Larkspurmint-Admob_rAd_Loaded_L_Ecpm";
    // Rewards have no event name in any tier. Null makes LogSender skip both the analytics event
    // and its debug line, so a reward passed to it leaves no record.
    case ads_Log::RewardedAdReward_H_ECPM:
      return nullptr;
    case ads_Log::RewardedAdReward_M_ECPM:
      return nullptr;
    case ads_Log::RewardedAdReward_L_ECPM:
      return nullptr;
    // Rewarded interstitials are tagged riAd and have no WillDisplay or Loaded stage.
    case ads_Log::LoadRewardedInterstitialAd_H_ECPM:
      return "Larkspurmint-Admob_riAd_LoadRequest_H_Ecpm";
    case ads_Log::LoadRewardedInterstitialAd_M_ECPM:
      return "Larkspurmint-Admob_riAd_LoadRequest_M_Ecpm";
    case ads_Log::LoadRewardedInterstitialAd_L_ECPM:
      return "Larkspurmint-Admob_riAd_LoadRequest_L_Ecpm";
    case ads_Log::ShowRewardedInterstitialAd_H_ECPM:
      return "Larkspurmint-Admob_riAd_ShowCall_H_Ecpm";
    case ads_Log::ShowRewardedInterstitialAd_M_ECPM:
      return "Larkspurmint-Admob_riAd_ShowCall_M_Ecpm";
    case ads_Log::ShowRewardedInterstitialAd_L_ECPM:
      return "Larkspurmint-Admob_riAd_ShowCall_L_Ecpm";
    case ads_Log::RewardedInterstitialNoInventory_H_ECPM:
      return "Larkspurmint-Admob_riAd_NoInventery_H_Ecpm";
    case ads_Log::RewardedInterstitialNoInventory_M_ECPM:
      return "Larkspurmint-Admob_riAd_NoInventery_M_Ecpm";
    case ads_Log::RewardedInterstitialNoInventory_L_ECPM:
      return "Larkspurmint-Admob_riAd_NoInventery_L_Ecpm";
    // From here the cases run tier by tier (displayed, closed, reward) instead of stage by stage,
    // so a new stage needs a case in each of the three tier blocks.
    case ads_Log::RewardedInterstitialAdDisplayed_H_ECPM:
      return "Larkspurmint-Admob_riAd_Displayed_H_Ecpm";
    case ads_Log::RewardedInterstitialAdClosed_H_ECPM:
      return "Larkspurmint-Admob_riAd_Closed_H_Ecpm";
    case ads_Log::RewardedInterstitialAdReward_H_ECPM:
      return nullptr;
    case ads_Log::RewardedInterstitialAdDisplayed_M_ECPM:
      return "Larkspurmint-Admob_riAd_Displayed_M_Ecpm";
    case ads_Log::RewardedInterstitialAdClosed_M_ECPM:
      return "Larkspurmint-Admob_riAd_Closed_M_Ecpm";
    case ads_Log::RewardedInterstitialAdReward_M_ECPM:
      return nullptr;
    case ads_Log::RewardedInterstitialAdDisplayed_L_ECPM:
      return "Larkspurmint-Admob_riAd_Displayed_L_Ecpm";
    case ads_Log::RewardedInterstitialAdClosed_L_ECPM:
      return "Larkspurmint-Admob_riAd_Closed_L_Ecpm";
    case ads_Log::RewardedInterstitialAdReward_L_ECPM:
      return nullptr;
  }
  // Reached only by a number outside the enumerators, such as a cast integer; it is then treated
  // like a value that sends nothing.
  return nullptr;
}

void loggsClass::Log(const std::string& message) {
  // The switch works in reverse: true silences the debug log. The message goes out through the
  // any-thread call because ad callbacks can log from outside the main thread.
  if (!admobManager::Logs) debugLogAnyThread(message);
}

void adsLogger_Admob::LogSender(ads_Log Log) {
  // The null test has to come before the call: LogGAEvent takes a std::string, and building one
  // from a null pointer is undefined behaviour.
  if (const char* name = adsLogEventName(Log)) LogGAEvent(name);
}

void adsLogger_Admob::LogGAEvent(const std::string& log) {
  // The prefix here is added to the debug line only. Names from adsLogEventName already begin with
  // one, so their debug lines show it twice, while analytics receives the name once, unchanged.
  loggsClass::Log("Larkspurmint- " + log);
  Analytics::logEvent(log);
}

void adsLogger_Admob::MissionOrLevelStartedEventLog(const std::string& GameMode, int32_t LevelNumber) {
  // GameMode "Story" and level 7 give LevelStarted_Story_Level_7. The mode is inserted as it
  // stands, with no trimming or check, and the number is not padded, so levels 7 and 10 do not
  // sort in numeric order as text. Each pair of mode and level is an event name of its own, as
  // there are no parameters to carry them.
  std::string n = std::to_string(LevelNumber);
  loggsClass::Log("Larkspurmint- LevelStarted_" + GameMode + "_Level_" + n);
  Analytics::logEvent("LevelStarted_" + GameMode + "_Level_" + n);
}

void adsLogger_Admob::MissionOrLevelFailEventLog(const std::string& GameMode, int32_t LevelNumber) {
  std::string n = std::to_string(LevelNumber);
  // The debug line and the event differ here: for "Story" and 7 the log reads
  // LevelFail_Story_Level_Number_7 and analytics gets LevelFail_Story_Level_7. A search of the
  // debug log needs the longer form.
  loggsClass::Log("Larkspurmint- LevelFail_" + GameMode + "_Level_Number_" + n);
  Analytics::logEvent("LevelFail_" + GameMode + "_Level_" + n);
}

void adsLogger_Admob::MissionOrLevelCompletedEventLog(const std::string& GameMode, int32_t LevelNumber) {
  std::string n = std::to_string(LevelNumber);
  // Same pattern as the started event, so the start and completion of one level differ only in
  // their first word.
  loggsClass::Log("Larkspurmint- LevelComplete_" + GameMode + "_Level_" + n);
  Analytics::logEvent("LevelComplete_" + GameMode + "_Level_" + n);
}

}  // namespace tc
