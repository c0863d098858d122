#pragma once
// The ad controller: starts the ad network, runs the two small banners and the
// medium-rectangle banner (each on its medium-eCPM unit until that fails to
// fill, then on its low unit for the rest of the process), the interstitial
// and the two rewarded formats. Lives for the whole process.
//
// The network calls back on its own thread: there the handlers only write their
// log line or send their analytics text; every change of state is handed to
// the main thread (AdRuntime::handOff).
#include <atomic>
#include <memory>
#include <vector>

#include "ads/ad_controller.h"
#include "ads/id_of_admob.h"
#include "platform/ads/ad_network.h"

namespace tc {

class admobManager;

// A list of "call this load operation on this manager" entries, as a multicast
// delegate: one entry per subscription, removal takes one matching entry.
class ManagerLoadEvent {
 public:
  using Op = void (admobManager::*)();
  void add(admobManager* manager, Op op);
  void remove(admobManager* manager, Op op);
  size_t count() const { return entries_.size(); }
  bool hasEntries() const { return !entries_.empty(); }
  void invoke() const;  // each entry in order, over the list as it was
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    EntityId target;
    Op op;
  };
  std::vector<Entry> entries_;
};

// The fallback events' delegate types.
using SmallFirstBannerLow = ManagerLoadEvent;
using SmallBannr2ndLowEcmp = ManagerLoadEvent;
using MediumBannerLowECPM = ManagerLoadEvent;
using InterstitialNimbo = ManagerLoadEvent;
using RewardVideoNimbo = ManagerLoadEvent;

class admobManager : public AdController {
 public:
  static constexpr AdPosition kBanner1 = AdPosition::TopLeft;  // unless the scene sets another
  static constexpr AdPosition kBanner2 = AdPosition::Top;
  AdPosition banner1 = kBanner1;
  AdPosition banner2 = kBanner2;
  ID_Of_Admob AndroidAdmob_ID;
  ID_Of_Admob IosAndroid_ID;  // a second set, kept but never read
  ID_Of_Admob ADMOB_ID;       // the set in use, chosen at creation
  bool isAdmobInitialized = false;
  std::shared_ptr<adnet::InterstitialAd> Interstitial_High_Ecpm;
  std::shared_ptr<adnet::BannerView> SmallBanner_L_Low_ECPM;
  std::shared_ptr<adnet::BannerView> SmallBanner_L_Medium_Ecpm;
  std::shared_ptr<adnet::BannerView> SmallBanner_R_Low_ECPM;
  std::shared_ptr<adnet::BannerView> SmallBanner_R_Medium_Ecpm;
  std::shared_ptr<adnet::BannerView> MediumBannerMediumEcpm;
  std::shared_ptr<adnet::BannerView> MediumBannerLowEcpm;
  std::shared_ptr<adnet::RewardedAd> rewardBasedVideo;
  std::shared_ptr<adnet::RewardedInterstitialAd> rewardedInterstitialAd;
  bool rewardedInterstitialHighECPMLoaded = false;

  // Banners (process-wide).
  static bool isSmallBannerLoadedFirst;
  static bool isSmallBannerLoadedSecond;
  static bool isMediumBannerLoaded;
  static bool FirstBanner_Medium_Ecpm, FirstBanner_Low_Ecpm;
  static bool SecondBanner_Medium_Ecpm, SecondBanner_Low_Ecpm;
  static bool MediumBanner_Medium_Ecpm, MediumBanner_Low_Ecpm;
  static SmallFirstBannerLow First_Small_Banner_Low_Ecpm;
  static SmallBannr2ndLowEcmp Second_Small_banner_Low_Ecpm;
  static MediumBannerLowECPM MediumbannerLowEcpm;
  // The debug-log gate: true silences the ad layer's lines. Read on the
  // network's thread too.
  static std::atomic<bool> Logs;
  // Full-screen formats (process-wide).
  static bool Interstitial_HighEcpm, NimboAds;
  static InterstitialNimbo Int_Nimbo;
  static bool RewardVideo_High_Ecpm, NimboRewarded;
  static RewardVideoNimbo RewardVideo_Nimbo;
  static RewardUserDelegate NotifyReward;

  // Back to the state of a new process (tests run many in one).
  static void resetProcessState();

  void awake() override;
  void start() override;

  bool check_InterstitialAD_isReady() override;
  void show_InterstitialAD() override;
  void load_InterstitialAD() override;
  bool check_SmallBanner1_isReady() override;
  void load_SmallBanner1() override;
  void show_SmallBanner1() override;
  void hide_SmallBanner1() override;
  bool check_SmallBanner2_isReady() override;
  void load_SmallBanner2() override;
  void show_SmallBanner2() override;
  void hide_SmallBanner2() override;
  bool check_BigBanner_IsReady() override;
  void load_BigBanner() override;
  void show_BigBanner(AdPosition pos) override;
  void hide_BigBanner() override;
  bool check_RewardAD_isReady() override;
  void load_RewardAD() override;
  void show_RewardAD(RewardUserDelegate _delegate) override;
  void load_RewardInterstitialAD() override;
  void show_RewardInterstitialAD(RewardUserDelegate _delegate) override;
  bool check_RewardInterstitial_isReady() override;

  void InitAdmob();
  void MediationAdapterConsent(const std::string& AdapterClassname);
  void ShowBanner();
  void InitializeAds();
  void OnInitializationComplete();

  void BindSmallBannerFirstMediumEcpm();
  void BindSmallBannerFirst();
  void BindSmallBannerSecondMediumEcpm();
  void BindSmallBannerSecondEcpm();
  void BindMediumBannerEvents_M_Ecpm();
  void BindMediumBannerEvents_L_Ecpm();
  void BindIntersititialHighEcpmEvents();
  void BindRewardedEvents_H_Ecpm();
  void RegisterEventHandlers(std::shared_ptr<adnet::RewardedInterstitialAd> ad);
  void userEarnedRewardCallback(const adnet::Reward& reward);

  static void bind(ClassBuilder<admobManager>& c);

 private:
  // From the network's thread: runs fn on the manager `me` on the main thread,
  // if it is still there then. The id is taken on the main thread beforehand.
  static void onMain(EntityId me, std::function<void(admobManager&)> fn);
  static bool networkReachable();

  // The banners: one slot each, and the steps they share.
  struct BannerTier;
  struct BannerSlot;
  static BannerSlot smallBanner1, smallBanner2, bigBanner;
  AdPosition anchorOf(const BannerSlot& b) const;
  void loadBanner(BannerSlot& b);
  void showBanner(BannerSlot& b, AdPosition pos);
  void hideBanner(BannerSlot& b);
  void bindBanner(BannerSlot& b, bool mediumTier);
  void bindBigBannerScreenEvents(adnet::BannerView& view, bool mediumTier);
};

}  // namespace tc
