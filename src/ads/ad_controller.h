#pragma once
// The ad operations every ad controller offers, the process-wide loading
// statuses, the alternation between the two rewarded formats and the loading
// overlay that can wrap an interstitial. Game code reaches ads only through the
// facade (AdsCalling) or, in two places, by finding the controller.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ad_position.h"
#include "platform/behaviour.h"

namespace tc {

enum class AdsLoadingStatus : int32_t { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

using RewardUserDelegate = std::function<void()>;
using AfterLoading = std::function<void()>;

// Writes one "ad" line to the trace: which layer was asked for which operation.
void traceAd(const char* layer, const std::string& op);

class AdController : public Behaviour {
 public:
  bool testAds_Enable = false;
  bool debugLogs_Disable = true;
  Ref<SceneObject> Loading;

  static AdsLoadingStatus statusOfRewardAds;
  static AdsLoadingStatus statusOfRewardInterstial;
  static AdsLoadingStatus statusOfInterstitial;
  static AdsLoadingStatus statusOfSmallBanner1;
  static AdsLoadingStatus statusOfSmallBanner2;
  static AdsLoadingStatus statusOfBigBanner;

  virtual bool check_InterstitialAD_isReady() = 0;
  virtual void show_InterstitialAD() = 0;
  virtual void load_InterstitialAD() = 0;
  virtual bool check_SmallBanner1_isReady() = 0;
  virtual void load_SmallBanner1() = 0;
  virtual void show_SmallBanner1() = 0;
  virtual void hide_SmallBanner1() = 0;
  virtual bool check_SmallBanner2_isReady() = 0;
  virtual void load_SmallBanner2() = 0;
  virtual void show_SmallBanner2() = 0;
  virtual void hide_SmallBanner2() = 0;
  virtual bool check_BigBanner_IsReady() = 0;
  virtual void load_BigBanner() = 0;
  virtual void show_BigBanner(AdPosition pos) = 0;
  virtual void hide_BigBanner() = 0;
  virtual bool check_RewardAD_isReady() = 0;
  virtual void load_RewardAD() = 0;
  virtual void show_RewardAD(RewardUserDelegate _delegate) = 0;
  virtual void load_RewardInterstitialAD() = 0;
  virtual void show_RewardInterstitialAD(RewardUserDelegate _delegate) = 0;
  virtual bool check_RewardInterstitial_isReady() = 0;

  void ShowInt(AfterLoading afterLoading, bool IsTimeScaled);
  void showRewardAds_Both_Interstitial_Video(RewardUserDelegate _delegate);
  void ShowRewardVideo();
  void GiveReward();

  int rewardAlternation() const { return a; }
  static void bind(ClassBuilder<AdController>& c);

 private:
  int32_t a = 0;  // 0: rewarded video next, 1: rewarded interstitial next
};

// The first live ad controller among the loaded objects, found anew each time.
AdController* findAdController();

}  // namespace tc
