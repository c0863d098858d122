#include "ads/admob_manager.h"

#include <algorithm>
#include <sstream>

#include "ads/ad_config.h"
#include "ads/ads_log.h"
#include "ads/player_pref_manager.h"
#include "platform/ads/runtime.h"
#include "platform/app_services.h"
#include "platform/assets.h"

namespace tc {

using adnet::AdError;
using adnet::AdRequest;
using adnet::AdSize;
using adnet::AdValue;
using adnet::BannerView;

// ---- the fallback events -------------------------------------------------------

void ManagerLoadEvent::add(admobManager* manager, Op op) { entries_.push_back({manager->id(), op}); }

void ManagerLoadEvent::remove(admobManager* manager, Op op) {
  // As a delegate list: the last matching entry goes.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->target == manager->id() && it->op == op) {
      entries_.erase(std::next(it).base());
      return;
    }
}

void ManagerLoadEvent::invoke() const {
  std::vector<Entry> list = entries_;
  for (auto& e : list)
    if (auto* m = dynamic_cast<admobManager*>(EntityTable::current().resolve(e.target))) (m->*e.op)();
}

// ---- process-wide state ----------------------------------------------------------

bool admobManager::isSmallBannerLoadedFirst = false;
bool admobManager::isSmallBannerLoadedSecond = false;
bool admobManager::isMediumBannerLoaded = false;
bool admobManager::FirstBanner_Medium_Ecpm = true;
bool admobManager::FirstBanner_Low_Ecpm = false;
bool admobManager::SecondBanner_Medium_Ecpm = true;
bool admobManager::SecondBanner_Low_Ecpm = false;
bool admobManager::MediumBanner_Medium_Ecpm = true;
bool admobManager::MediumBanner_Low_Ecpm = false;
SmallFirstBannerLow admobManager::First_Small_Banner_Low_Ecpm;
SmallBannr2ndLowEcmp admobManager::Second_Small_banner_Low_Ecpm;
MediumBannerLowECPM admobManager::MediumbannerLowEcpm;
std::atomic<bool> admobManager::Logs{false};
bool admobManager::Interstitial_HighEcpm = true;
bool admobManager::NimboAds = false;
InterstitialNimbo admobManager::Int_Nimbo;
bool admobManager::RewardVideo_High_Ecpm = true;
bool admobManager::NimboRewarded = false;
RewardVideoNimbo admobManager::RewardVideo_Nimbo;
RewardUserDelegate admobManager::NotifyReward;

void admobManager::resetProcessState() {
  isSmallBannerLoadedFirst = isSmallBannerLoadedSecond = isMediumBannerLoaded = false;
  FirstBanner_Medium_Ecpm = SecondBanner_Medium_Ecpm = MediumBanner_Medium_Ecpm = true;
  FirstBanner_Low_Ecpm = SecondBanner_Low_Ecpm = MediumBanner_Low_Ecpm = false;
  First_Small_Banner_Low_Ecpm.clear();
  Second_Small_banner_Low_Ecpm.clear();
  MediumbannerLowEcpm.clear();
  Logs = false;
  Interstitial_HighEcpm = true;
  NimboAds = false;
  Int_Nimbo.clear();
  RewardVideo_High_Ecpm = true;
  NimboRewarded = false;
  RewardVideo_Nimbo.clear();
  NotifyReward = nullptr;
  statusOfRewardAds = statusOfRewardInterstial = statusOfInterstitial = AdsLoadingStatus::NotLoaded;
  statusOfSmallBanner1 = statusOfSmallBanner2 = statusOfBigBanner = AdsLoadingStatus::NotLoaded;
}

void admobManager::onMain(EntityId me, std::function<void(admobManager&)> fn) {
  AdRuntime::handOff([me, fn = std::move(fn)] {
    if (auto* m = dynamic_cast<admobManager*>(EntityTable::current().resolve(me))) fn(*m);
  });
}

// Reachable over carrier data or a local network; the engine knows only
// whether the device is online, which counts as the local network.
bool admobManager::networkReachable() { return engine().app().networkReachable(); }

// ---- start-up ------------------------------------------------------------------------

void admobManager::awake() {
  engine().app().setSleepTimeout(SleepTimeout::NeverSleep);
  engine().dontDestroyOnLoad(&object());
  Logs = debugLogs_Disable;
  try {
    AdIdsConfig ids = loadAdIds();
    AndroidAdmob_ID = ids.android;
    IosAndroid_ID = ids.ios;
    testAds_Enable = testAds_Enable || ids.testAds;  // either switch turns the test ads on
  } catch (const DataError& e) {
    engine().log().error(std::string(e.what()) + "; the ad identifiers of the scene are used");
  }
  if (testAds_Enable) {
    ADMOB_ID.admobAppID = adnet::TestIds::appId;
    ADMOB_ID.interstitial_ID = adnet::TestIds::interstitial;
    ADMOB_ID.smallBanner1_Medium_ECPM = adnet::TestIds::banner;
    ADMOB_ID.smallBanner1_Low_ECPM = adnet::TestIds::banner;
    ADMOB_ID.smallBanner2_Medium_ECPM = adnet::TestIds::banner;
    ADMOB_ID.smallBanner2_Low_ECPM = adnet::TestIds::banner;
    ADMOB_ID.bigBanner_Medium_ECPM = adnet::TestIds::banner;
    ADMOB_ID.bigBanner_Low_ECPM = adnet::TestIds::banner;
    ADMOB_ID.rewardAD_Video = adnet::TestIds::rewarded;
    ADMOB_ID.rewardAD_Interstitial = adnet::TestIds::rewardedInterstitial;
  } else {
    ADMOB_ID = AndroidAdmob_ID;
  }
}

void admobManager::start() { InitAdmob(); }

void admobManager::InitAdmob() {
  traceAd("controller", "InitAdmob");
  adsLogger_Admob::LogSender(ads_Log::Initializing);
  EntityId me = id();
  adnet::initialize([me](const adnet::AdapterStatusMap& map) {
    // The whole completion runs on the main thread: it starts loads, which
    // read and write the manager's state.
    onMain(me, [map](admobManager& m) {
      for (auto& [className, status] : map) {
        if (status.state != adnet::AdapterState::Ready) continue;
        adsLogger_Admob::LogSender(ads_Log::Initialized);
        m.MediationAdapterConsent(className);
      }
    });
  });
}

void admobManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  auto loadAll = [this] {
    isAdmobInitialized = true;
    load_SmallBanner1();
    load_SmallBanner2();
    load_BigBanner();
    load_RewardInterstitialAD();
    load_RewardAD();
  };
  if (AdapterClassname.find("ExampleClass") != std::string::npos) loadAll();
  if (AdapterClassname.find(adnet::kSdkEntryAdapterClass) != std::string::npos) loadAll();
}

void admobManager::ShowBanner() { show_SmallBanner1(); }

void admobManager::InitializeAds() {}

void admobManager::OnInitializationComplete() { adsLogger_Admob::LogGAEvent("nimbo_advertisement_initialized_done"); }

// ---- small banner 1 -------------------------------------------------------------------

bool admobManager::check_SmallBanner1_isReady() { return isSmallBannerLoadedFirst; }

void admobManager::load_SmallBanner1() {
  traceAd("controller", "load_SmallBanner1");
  if (!playerPref_Manager::GetAdsStatus() || isSmallBannerLoadedFirst ||
      statusOfSmallBanner1 == AdsLoadingStatus::Loading)
    return;
  if (!networkReachable()) return;
  std::shared_ptr<BannerView> view;
  if (FirstBanner_Medium_Ecpm) {
    SmallBanner_L_Medium_Ecpm = BannerView::create(ADMOB_ID.smallBanner1_Medium_ECPM, AdSize::Banner, banner1);
    First_Small_Banner_Low_Ecpm.add(this, &admobManager::load_SmallBanner1);
    loggsClass::Log("FirstSmallBanner_M_Ecpm");
    BindSmallBannerFirstMediumEcpm();
    view = SmallBanner_L_Medium_Ecpm;
  } else if (FirstBanner_Low_Ecpm) {
    SmallBanner_L_Low_ECPM = BannerView::create(ADMOB_ID.smallBanner1_Low_ECPM, AdSize::Banner, banner1);
    loggsClass::Log("FirstSmallBanner_L_Ecpm");
    BindSmallBannerFirst();
    view = SmallBanner_L_Low_ECPM;
  } else {
    return;
  }
  statusOfSmallBanner1 = AdsLoadingStatus::Loading;
  view->load(AdRequest{});
  view->hide();
}

void admobManager::show_SmallBanner1() {
  traceAd("controller", "show_SmallBanner1");
  hide_SmallBanner1();
  try {
    if (!playerPref_Manager::GetAdsStatus() || !isAdmobInitialized) return;
    if (FirstBanner_Medium_Ecpm) {
      if (SmallBanner_L_Medium_Ecpm) {
        SmallBanner_L_Medium_Ecpm->hide();
        SmallBanner_L_Medium_Ecpm->show();
        SmallBanner_L_Medium_Ecpm->moveTo(banner1);
        loggsClass::Log("Larkspurmint- FirstBanner_Medium_Ecpm_Show");
      }
    } else if (FirstBanner_Low_Ecpm) {
      if (SmallBanner_L_Low_ECPM) {
        SmallBanner_L_Low_ECPM->hide();
        SmallBanner_L_Low_ECPM->show();
        SmallBanner_L_Low_ECPM->moveTo(banner1);
        loggsClass::Log("Larkspurmint- SmallBanner_First_ECPM_Show");
      }
    } else {
      load_SmallBanner1();
    }
  } catch (const std::exception& e) {
    loggsClass::Log(std::string("Small Banner Error: ") + e.what());
  }
}

void admobManager::hide_SmallBanner1() {
  traceAd("controller", "hide_SmallBanner1");
  if (SmallBanner_L_Medium_Ecpm) {
    SmallBanner_L_Medium_Ecpm->hide();
    loggsClass::Log("Admob:smallBanner:Hide_M_Ecpm");
  }
  if (SmallBanner_L_Low_ECPM) {
    loggsClass::Log("Admob:smallBanner:Hide_L_Ecpm");
    SmallBanner_L_Low_ECPM->hide();
  }
}

void admobManager::BindSmallBannerFirstMediumEcpm() {
  std::shared_ptr<BannerView> view = SmallBanner_L_Medium_Ecpm;
  std::weak_ptr<BannerView> weak = view;
  EntityId me = id();
  view->onLoaded.add([weak, me] {
    auto v = weak.lock();
    loggsClass::Log("Banner view loaded an ad with response : " + (v ? v->responseText() : std::string()));
    onMain(me, [](admobManager& m) {
      if (!FirstBanner_Medium_Ecpm) return;
      statusOfSmallBanner1 = AdsLoadingStatus::Loaded;
      First_Small_Banner_Low_Ecpm.remove(&m, &admobManager::load_SmallBanner1);
      loggsClass::Log("FirstSmallBanner_M_Loaded_Ecpm");
      isSmallBannerLoadedFirst = true;
      FirstBanner_Medium_Ecpm = true;
      FirstBanner_Low_Ecpm = false;
    });
  });
  view->onLoadFailed.add([me](const AdError& error) {
    // On the error log, whatever the gate says.
    errorLogAnyThread("Banner view failed to load an ad with error : " + error.text());
    onMain(me, [](admobManager&) {
      if (!FirstBanner_Medium_Ecpm) return;
      statusOfSmallBanner1 = AdsLoadingStatus::NoInventory;
      loggsClass::Log("FirstSmallBanner_M_Fail_Ecpm");
      isSmallBannerLoadedFirst = false;
      FirstBanner_Medium_Ecpm = false;
      FirstBanner_Low_Ecpm = true;
      if (First_Small_Banner_Low_Ecpm.hasEntries()) First_Small_Banner_Low_Ecpm.invoke();
    });
  });
}

void admobManager::BindSmallBannerFirst() {
  std::weak_ptr<BannerView> weak = SmallBanner_L_Low_ECPM;
  EntityId me = id();
  SmallBanner_L_Low_ECPM->onLoaded.add([weak, me] {
    auto v = weak.lock();
    loggsClass::Log("Banner view loaded an ad with response : " + (v ? v->responseText() : std::string()));
    onMain(me, [](admobManager&) {
      if (!FirstBanner_Low_Ecpm) return;
      statusOfSmallBanner1 = AdsLoadingStatus::Loaded;
      isSmallBannerLoadedFirst = true;
      FirstBanner_Medium_Ecpm = false;
      FirstBanner_Low_Ecpm = true;
      loggsClass::Log("FirstSmallBanner_l_Loaded_Ecpm");
    });
  });
  SmallBanner_L_Low_ECPM->onLoadFailed.add([me](const AdError& error) {
    loggsClass::Log("Banner view failed to load an ad with error : " + error.text());
    onMain(me, [](admobManager&) {
      statusOfSmallBanner1 = AdsLoadingStatus::NoInventory;
      loggsClass::Log("FirstSmallBanner_l_Fail_Ecpm");
      isSmallBannerLoadedFirst = false;
    });
  });
}

// ---- small banner 2 ----------------------------------------------------------------------

bool admobManager::check_SmallBanner2_isReady() { return isSmallBannerLoadedSecond; }

void admobManager::load_SmallBanner2() {
  traceAd("controller", "load_SmallBanner2");
  if (!playerPref_Manager::GetAdsStatus() || isSmallBannerLoadedSecond ||
      statusOfSmallBanner2 == AdsLoadingStatus::Loading)
    return;
  if (!networkReachable()) return;
  std::shared_ptr<BannerView> view;
  if (SecondBanner_Medium_Ecpm) {
    SmallBanner_R_Medium_Ecpm = BannerView::create(ADMOB_ID.smallBanner2_Medium_ECPM, AdSize::Banner, banner2);
    Second_Small_banner_Low_Ecpm.add(this, &admobManager::load_SmallBanner2);
    loggsClass::Log("SecondSmallBanner_M_Ecpm");
    BindSmallBannerSecondMediumEcpm();
    view = SmallBanner_R_Medium_Ecpm;
  } else if (SecondBanner_Low_Ecpm) {
    SmallBanner_R_Low_ECPM = BannerView::create(ADMOB_ID.smallBanner2_Low_ECPM, AdSize::Banner, banner2);
    loggsClass::Log("SecondSmallBanner_L_Ecpm");
    BindSmallBannerSecondEcpm();
    view = SmallBanner_R_Low_ECPM;
  } else {
    return;
  }
  statusOfSmallBanner2 = AdsLoadingStatus::Loading;
  view->load(AdRequest{});
  view->hide();
}

void admobManager::show_SmallBanner2() {
  traceAd("controller", "show_SmallBanner2");
  hide_SmallBanner2();
  try {
    if (!playerPref_Manager::GetAdsStatus() || !isAdmobInitialized) return;
    if (SecondBanner_Medium_Ecpm) {
      if (SmallBanner_R_Medium_Ecpm) {
        SmallBanner_R_Medium_Ecpm->hide();
        SmallBanner_R_Medium_Ecpm->show();
        SmallBanner_R_Medium_Ecpm->moveTo(banner2);
        loggsClass::Log("SecondBanner_Medium__Ecpm_Show");
      }
    } else if (SecondBanner_Low_Ecpm) {
      if (SmallBanner_R_Low_ECPM) {
        SmallBanner_R_Low_ECPM->hide();
        SmallBanner_R_Low_ECPM->show();
        SmallBanner_R_Low_ECPM->moveTo(banner2);
        loggsClass::Log("SecondBanner_Low_Ecpm_Show");
      }
    } else {
      load_SmallBanner2();
    }
  } catch (const std::exception& e) {
    loggsClass::Log(std::string("Small Banner Error: ") + e.what());
  }
}

void admobManager::hide_SmallBanner2() {
  traceAd("controller", "hide_SmallBanner2");
  if (SmallBanner_R_Medium_Ecpm) {
    SmallBanner_R_Medium_Ecpm->hide();
    loggsClass::Log("Admob:smallBanner:Hide_M_Ecpm");
  }
  if (SmallBanner_R_Low_ECPM) {
    loggsClass::Log("Admob:smallBanner:Hide_L_Ecpm");
    SmallBanner_R_Low_ECPM->hide();
  }
}

void admobManager::BindSmallBannerSecondMediumEcpm() {
  std::weak_ptr<BannerView> weak = SmallBanner_R_Medium_Ecpm;
  EntityId me = id();
  SmallBanner_R_Medium_Ecpm->onLoaded.add([weak, me] {
    auto v = weak.lock();
    loggsClass::Log("Banner view loaded an ad with response : " + (v ? v->responseText() : std::string()));
    onMain(me, [](admobManager& m) {
      if (!SecondBanner_Medium_Ecpm) return;
      statusOfSmallBanner2 = AdsLoadingStatus::Loaded;
      loggsClass::Log("2ndSmallBanner_M_Loaded_Ecpm");
      Second_Small_banner_Low_Ecpm.remove(&m, &admobManager::load_SmallBanner2);
      isSmallBannerLoadedSecond = true;
      SecondBanner_Medium_Ecpm = true;
      SecondBanner_Low_Ecpm = false;
    });
  });
  SmallBanner_R_Medium_Ecpm->onLoadFailed.add([me](const AdError& error) {
    loggsClass::Log("Banner view failed to load an ad with error : " + error.text());
    onMain(me, [](admobManager&) {
      if (!SecondBanner_Medium_Ecpm) return;
      statusOfSmallBanner2 = AdsLoadingStatus::NoInventory;
      isSmallBannerLoadedSecond = false;
      SecondBanner_Medium_Ecpm = false;
      SecondBanner_Low_Ecpm = true;
      loggsClass::Log("2ndSmallBanner_M_Failed_Ecpm");
      if (Second_Small_banner_Low_Ecpm.hasEntries()) Second_Small_banner_Low_Ecpm.invoke();
    });
  });
}

void admobManager::BindSmallBannerSecondEcpm() {
  std::weak_ptr<BannerView> weak = SmallBanner_R_Low_ECPM;
  EntityId me = id();
  SmallBanner_R_Low_ECPM->onLoaded.add([weak, me] {
    auto v = weak.lock();
    loggsClass::Log("Banner view loaded an ad with response : " + (v ? v->responseText() : std::string()));
    onMain(me, [](admobManager& m) {
      if (!SecondBanner_Low_Ecpm) return;
      statusOfSmallBanner2 = AdsLoadingStatus::Loaded;
      Second_Small_banner_Low_Ecpm.remove(&m, &admobManager::load_SmallBanner2);
      isSmallBannerLoadedSecond = true;
      SecondBanner_Medium_Ecpm = false;
      SecondBanner_Low_Ecpm = true;
      loggsClass::Log("2ndSmallBanner_l_Loaded_Ecpm");
    });
  });
  SmallBanner_R_Low_ECPM->onLoadFailed.add([me](const AdError& error) {
    loggsClass::Log("Banner view failed to load an ad with error : " + error.text());
    onMain(me, [](admobManager&) {
      if (!SecondBanner_Low_Ecpm) return;
      statusOfSmallBanner2 = AdsLoadingStatus::NoInventory;
      loggsClass::Log("2ndSmallBanner_l_Fail_Ecpm");
      isSmallBannerLoadedSecond = false;
    });
  });
}

// ---- the big banner ---------------------------------------------------------------------------

bool admobManager::check_BigBanner_IsReady() { return isMediumBannerLoaded; }

void admobManager::load_BigBanner() {
  traceAd("controller", "load_BigBanner");
  if (!playerPref_Manager::GetAdsStatus() || isMediumBannerLoaded || statusOfBigBanner == AdsLoadingStatus::Loading)
    return;
  if (!networkReachable()) return;
  std::shared_ptr<BannerView> view;
  if (MediumBanner_Medium_Ecpm) {
    MediumBannerMediumEcpm =
        BannerView::create(ADMOB_ID.bigBanner_Medium_ECPM, AdSize::MediumRectangle, AdPosition::BottomLeft);
    MediumbannerLowEcpm.add(this, &admobManager::load_BigBanner);
    adsLogger_Admob::LogSender(ads_Log::MediumBanner_Load_MediumEcpm);
    BindMediumBannerEvents_M_Ecpm();
    view = MediumBannerMediumEcpm;
  } else if (MediumBanner_Low_Ecpm) {
    adsLogger_Admob::LogSender(ads_Log::MediumBanner_Load_LowEcpm);
    MediumBannerLowEcpm =
        BannerView::create(ADMOB_ID.bigBanner_Low_ECPM, AdSize::MediumRectangle, AdPosition::BottomLeft);
    BindMediumBannerEvents_L_Ecpm();
    view = MediumBannerLowEcpm;
  } else {
    return;
  }
  statusOfBigBanner = AdsLoadingStatus::Loading;
  view->load(AdRequest{});
  view->hide();
}

void admobManager::show_BigBanner(AdPosition pos) {
  traceAd("controller", "show_BigBanner");
  try {
    if (!playerPref_Manager::GetAdsStatus() || !isAdmobInitialized) return;
    if (MediumBanner_Medium_Ecpm) {
      adsLogger_Admob::LogSender(ads_Log::MediumBanner_Show_MediumEcpm);
      if (MediumBannerMediumEcpm) {
        MediumBannerMediumEcpm->hide();
        MediumBannerMediumEcpm->show();
        MediumBannerMediumEcpm->moveTo(pos);
      }
    } else if (MediumBanner_Low_Ecpm) {
      adsLogger_Admob::LogSender(ads_Log::MediumBanner_Show_LowEcpm);
      if (MediumBannerLowEcpm) {
        MediumBannerLowEcpm->hide();
        MediumBannerLowEcpm->show();
        MediumBannerLowEcpm->moveTo(pos);
      }
    }
  } catch (const std::exception& e) {
    loggsClass::Log(std::string("Medium Banner Error: ") + e.what());
  }
}

void admobManager::hide_BigBanner() {
  traceAd("controller", "hide_BigBanner");
  if (MediumBannerMediumEcpm) {
    loggsClass::Log("Admob:mediumBanner:Hide_M_Ecpm");
    MediumBannerMediumEcpm->hide();
  }
  if (MediumBannerLowEcpm) MediumBannerLowEcpm->hide();
}

namespace {
// The big banner's handlers that only write their line.
void bindMediumBannerLines(BannerView& view) {
  view.onPaid.add([](const AdValue& v) {
    loggsClass::Log("Banner view paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
  });
  view.onImpression.add([] { loggsClass::Log("Banner view recorded an impression."); });
  view.onClicked.add([] { loggsClass::Log("Banner view was clicked."); });
}
}  // namespace

void admobManager::BindMediumBannerEvents_M_Ecpm() {
  std::weak_ptr<BannerView> weak = MediumBannerMediumEcpm;
  EntityId me = id();
  BannerView& view = *MediumBannerMediumEcpm;
  view.onLoaded.add([weak, me] {
    auto v = weak.lock();
    loggsClass::Log("Banner view loaded an ad with response : " + (v ? v->responseText() : std::string()));
    onMain(me, [](admobManager& m) {
      if (!MediumBanner_Medium_Ecpm) return;
      statusOfBigBanner = AdsLoadingStatus::Loaded;
      adsLogger_Admob::LogSender(ads_Log::MediumBanner_Loaded_MediumEcpm);
      MediumbannerLowEcpm.remove(&m, &admobManager::load_BigBanner);
      isMediumBannerLoaded = true;
    });
  });
  view.onLoadFailed.add([me](const AdError& error) {
    loggsClass::Log("Banner view failed to load an ad with error : " + error.text());
    onMain(me, [](admobManager&) {
      if (!MediumBanner_Medium_Ecpm) return;
      statusOfBigBanner = AdsLoadingStatus::NotLoaded;
      adsLogger_Admob::LogSender(ads_Log::MediumBanner_NoInventory_MediumEcpm);
      MediumBanner_Medium_Ecpm = false;
      MediumBanner_Low_Ecpm = true;
      isMediumBannerLoaded = false;
      if (MediumbannerLowEcpm.hasEntries()) MediumbannerLowEcpm.invoke();
    });
  });
  view.onOpened.add([me] {
    loggsClass::Log("Banner view full screen content opened.");
    onMain(me, [](admobManager& m) {
      if (!MediumBanner_Medium_Ecpm) return;
      adsLogger_Admob::LogSender(ads_Log::MediumBanner_Displayed_MediumEcpm);
      MediumbannerLowEcpm.remove(&m, &admobManager::load_BigBanner);
    });
  });
  view.onClosed.add([me] {
    loggsClass::Log("Banner view full screen content closed.");
    onMain(me, [](admobManager& m) { MediumbannerLowEcpm.remove(&m, &admobManager::load_BigBanner); });
  });
  bindMediumBannerLines(view);
}

void admobManager::BindMediumBannerEvents_L_Ecpm() {
  std::weak_ptr<BannerView> weak = MediumBannerLowEcpm;
  EntityId me = id();
  BannerView& view = *MediumBannerLowEcpm;
  view.onLoaded.add([weak, me] {
    auto v = weak.lock();
    loggsClass::Log("Banner view loaded an ad with response : " + (v ? v->responseText() : std::string()));
    onMain(me, [](admobManager&) {
      if (!MediumBanner_Low_Ecpm) return;
      statusOfBigBanner = AdsLoadingStatus::Loaded;
      adsLogger_Admob::LogSender(ads_Log::MediumBanner_Loaded_LowEcpm);
      isMediumBannerLoaded = true;
    });
  });
  view.onLoadFailed.add([me](const AdError& error) {
    loggsClass::Log("Banner view failed to load an ad with error : " + error.text());
    onMain(me, [](admobManager&) {
      if (!MediumBanner_Low_Ecpm) return;
      statusOfBigBanner = AdsLoadingStatus::NotLoaded;
      adsLogger_Admob::LogSender(ads_Log::MediumBanner_NoInventory_LowEcpm);
      isMediumBannerLoaded = false;
    });
  });
  view.onOpened.add([me] {
    loggsClass::Log("Banner view full screen content opened.");
    onMain(me, [](admobManager&) {
      if (!MediumBanner_Low_Ecpm) return;
      adsLogger_Admob::LogSender(ads_Log::MediumBanner_Displayed_LowEcpm);
    });
  });
  view.onClosed.add([me] {
    loggsClass::Log("Banner view full screen content closed.");
    onMain(me, [](admobManager&) {
      if (!MediumBanner_Low_Ecpm) return;
      loggsClass::Log("Larkspurmint- Admob:mediumBanner:Closed");
    });
  });
  bindMediumBannerLines(view);
}

// ---- the interstitial ---------------------------------------------------------------------------

bool admobManager::check_InterstitialAD_isReady() {
  return Interstitial_High_Ecpm && Interstitial_High_Ecpm->canShow();
}

void admobManager::load_InterstitialAD() {
  traceAd("controller", "load_InterstitialAD");
  if (!isAdmobInitialized || check_InterstitialAD_isReady() || statusOfInterstitial == AdsLoadingStatus::Loading ||
      !playerPref_Manager::GetAdsStatus())
    return;
  if (!networkReachable() || !Interstitial_HighEcpm) return;
  Int_Nimbo.add(this, &admobManager::load_InterstitialAD);
  adsLogger_Admob::LogSender(ads_Log::LoadInterstitial_High_Ecpm);
  statusOfInterstitial = AdsLoadingStatus::Loading;
  EntityId me = id();
  adnet::InterstitialAd::load(
      ADMOB_ID.interstitial_ID, AdRequest{},
      [me](std::shared_ptr<adnet::InterstitialAd> ad, std::optional<AdError> error) {
        if (error) {
          adsLogger_Admob::LogGAEvent("Interstitial ad failed to load an ad with error : " + error->text());
          return;
        }
        if (!ad) {
          adsLogger_Admob::LogGAEvent("Unexpected error: Interstitial load event fired with null ad and null error.");
          return;
        }
        adsLogger_Admob::LogGAEvent("Interstitial ad loaded with response : " + ad->responseText());
        onMain(me, [ad](admobManager& m) {
          m.Interstitial_High_Ecpm = ad;
          m.BindIntersititialHighEcpmEvents();
        });
      });
}

void admobManager::show_InterstitialAD() {
  traceAd("controller", "show_InterstitialAD");
  if (!playerPref_Manager::GetAdsStatus() || !isAdmobInitialized) return;
  if (Interstitial_HighEcpm) {
    if (Interstitial_High_Ecpm && Interstitial_High_Ecpm->canShow()) {
      adsLogger_Admob::LogSender(ads_Log::Interstitial_WillDisplay_High_Ecpm);
      Interstitial_High_Ecpm->show();
    }
  } else if (NimboAds) {
    adsLogger_Admob::LogGAEvent("nimbo_interstitial_loaded");
  }
}

void admobManager::BindIntersititialHighEcpmEvents() {
  adnet::InterstitialAd& ad = *Interstitial_High_Ecpm;
  EntityId me = id();
  ad.onPaid.add([](const AdValue& v) {
    adsLogger_Admob::LogGAEvent("Interstitial ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
  });
  ad.onImpression.add([me] {
    adsLogger_Admob::LogGAEvent("Interstitial ad recorded an impression.");
    onMain(me, [](admobManager& m) {
      if (!Interstitial_HighEcpm) return;
      statusOfInterstitial = AdsLoadingStatus::Loaded;
      adsLogger_Admob::LogSender(ads_Log::Interstitial_Loaded_High_Ecpm);
      Int_Nimbo.remove(&m, &admobManager::load_InterstitialAD);
      Interstitial_HighEcpm = true;
      NimboAds = false;
    });
  });
  ad.onClicked.add([] { adsLogger_Admob::LogGAEvent("Interstitial ad was clicked."); });
  ad.onOpened.add([me] {
    adsLogger_Admob::LogGAEvent("Interstitial ad full screen content opened.");
    onMain(me, [](admobManager& m) {
      statusOfInterstitial = AdsLoadingStatus::NotLoaded;
      if (!Interstitial_HighEcpm) return;
      adsLogger_Admob::LogSender(ads_Log::Interstitial_Displayed_High_Ecpm);
      Int_Nimbo.remove(&m, &admobManager::load_InterstitialAD);
    });
  });
  ad.onClosed.add([me] {
    adsLogger_Admob::LogGAEvent("Interstitial ad full screen content closed.");
    onMain(me, [](admobManager& m) {
      adsLogger_Admob::LogSender(ads_Log::Interstitial_Closed_High_Ecpm);
      statusOfInterstitial = AdsLoadingStatus::NotLoaded;
      if (!Interstitial_HighEcpm) return;
      if (m.Interstitial_High_Ecpm) m.Interstitial_High_Ecpm->destroy();
      Int_Nimbo.remove(&m, &admobManager::load_InterstitialAD);
      Interstitial_HighEcpm = true;
      NimboAds = false;
    });
  });
  ad.onOpenFailed.add([me](const AdError& error) {
    adsLogger_Admob::LogGAEvent("Interstitial ad failed to open full screen content with error : " + error.text());
    onMain(me, [](admobManager&) {
      if (!Interstitial_HighEcpm) return;
      statusOfInterstitial = AdsLoadingStatus::NoInventory;
      adsLogger_Admob::LogSender(ads_Log::Interstitial_NoInventory_High_Ecpm);
      Interstitial_HighEcpm = false;
      NimboAds = true;
      if (Int_Nimbo.hasEntries()) Int_Nimbo.invoke();
    });
  });
}

// ---- the rewarded video ----------------------------------------------------------------------------

bool admobManager::check_RewardAD_isReady() { return rewardBasedVideo && rewardBasedVideo->canShow(); }

void admobManager::load_RewardAD() {
  traceAd("controller", "load_RewardAD");
  // Rewarded formats load whether or not ads were removed.
  if (!isAdmobInitialized || check_RewardAD_isReady() || statusOfRewardAds == AdsLoadingStatus::Loading) return;
  if (!networkReachable() || !RewardVideo_High_Ecpm) return;
  RewardVideo_Nimbo.add(this, &admobManager::load_RewardAD);
  adsLogger_Admob::LogSender(ads_Log::LoadRewardedVideo_High_Ecpm);
  statusOfRewardAds = AdsLoadingStatus::Loading;
  EntityId me = id();
  adnet::RewardedAd::load(
      ADMOB_ID.rewardAD_Video, AdRequest{}, [me](std::shared_ptr<adnet::RewardedAd> ad, std::optional<AdError> error) {
        if (error) {
          loggsClass::Log("Rewarded ad failed to load an ad with error : " + error->text());
          return;
        }
        if (!ad) {
          loggsClass::Log("Unexpected error: Rewarded load event fired with null ad and null error.");
          return;
        }
        loggsClass::Log("Rewarded ad loaded with response : " + ad->responseText());
        onMain(me, [ad](admobManager& m) {
          m.rewardBasedVideo = ad;
          m.BindRewardedEvents_H_Ecpm();
        });
      });
}

namespace {
std::string amountText(double amount) {
  std::ostringstream s;
  s << amount;
  return s.str();
}
}  // namespace

void admobManager::show_RewardAD(RewardUserDelegate _delegate) {
  traceAd("controller", "show_RewardAD");
  if (RewardVideo_High_Ecpm) {
    NotifyReward = std::move(_delegate);
    adsLogger_Admob::LogSender(ads_Log::ShowRewardedVideo_High_Ecpm);
    if (rewardBasedVideo && rewardBasedVideo->canShow()) {
      adsLogger_Admob::LogSender(ads_Log::RewardedVideo_WillDisplay_High_Ecpm);
      rewardBasedVideo->show([](const adnet::Reward& r) {
        loggsClass::Log("Rewarded ad granted a reward: " + amountText(r.amount) + " " + r.type);
      });
    }
  } else if (NimboRewarded) {
    NotifyReward = std::move(_delegate);
  }
}

void admobManager::BindRewardedEvents_H_Ecpm() {
  adnet::RewardedAd& ad = *rewardBasedVideo;
  EntityId me = id();
  ad.onImpression.add([me] {
    loggsClass::Log("Rewarded ad recorded an impression.");
    onMain(me, [](admobManager& m) {
      if (!RewardVideo_High_Ecpm) return;
      RewardVideo_Nimbo.remove(&m, &admobManager::load_RewardAD);
      statusOfRewardAds = AdsLoadingStatus::Loaded;
      NimboRewarded = false;
      adsLogger_Admob::LogSender(ads_Log::RewardedVideo_Loaded_High_Ecpm);
    });
  });
  ad.onClicked.add([] { loggsClass::Log("Rewarded ad was clicked."); });
  ad.onOpened.add([me] {
    loggsClass::Log("Rewarded ad full screen content opened.");
    onMain(me, [](admobManager& m) {
      if (!RewardVideo_High_Ecpm) return;
      RewardVideo_Nimbo.remove(&m, &admobManager::load_RewardAD);
      statusOfRewardAds = AdsLoadingStatus::NotLoaded;
      // The player is rewarded when the ad opens.
      if (NotifyReward) NotifyReward();
      adsLogger_Admob::LogSender(ads_Log::RewardedVideo_Displayed_High_Ecpm);
    });
  });
  ad.onClosed.add([me] {
    loggsClass::Log("Rewarded ad full screen content closed.");
    onMain(me, [](admobManager& m) {
      if (!RewardVideo_High_Ecpm) return;
      RewardVideo_Nimbo.remove(&m, &admobManager::load_RewardAD);
      statusOfRewardAds = AdsLoadingStatus::NotLoaded;
      loggsClass::Log("Larkspurmint- Admob:rad:Closed_H_Ecpm");
      adsLogger_Admob::LogSender(ads_Log::RewardedVideo_Closed_High_Ecpm);
      m.load_RewardAD();
    });
  });
  ad.onOpenFailed.add([me](const AdError& error) {
    loggsClass::Log("Rewarded ad failed to open full screen content with error : " + error.text());
    onMain(me, [](admobManager&) {
      if (!RewardVideo_High_Ecpm) return;
      statusOfRewardAds = AdsLoadingStatus::NoInventory;
      adsLogger_Admob::LogSender(ads_Log::RewardedVideo_NoInventory_High_Ecpm);
      RewardVideo_High_Ecpm = false;
      NimboRewarded = true;
      if (RewardVideo_Nimbo.hasEntries()) RewardVideo_Nimbo.invoke();
    });
  });
}

// ---- the rewarded interstitial -------------------------------------------------------------------

bool admobManager::check_RewardInterstitial_isReady() {
  return rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded;
}

void admobManager::load_RewardInterstitialAD() {
  traceAd("controller", "load_RewardInterstitialAD");
  if (!isAdmobInitialized || check_RewardInterstitial_isReady() ||
      statusOfRewardInterstial == AdsLoadingStatus::Loading || !networkReachable())
    return;
  adsLogger_Admob::LogSender(ads_Log::LoadRewardedInterstitialAd_H_ECPM);
  statusOfRewardInterstial = AdsLoadingStatus::Loading;
  EntityId me = id();
  adnet::RewardedInterstitialAd::load(
      ADMOB_ID.rewardAD_Interstitial, AdRequest{},
      [me](std::shared_ptr<adnet::RewardedInterstitialAd> ad, std::optional<AdError> error) {
        if (error) {
          loggsClass::Log("Rewarded interstitial ad failed to load an ad with error : " + error->text());
          return;
        }
        if (!ad) {
          loggsClass::Log("Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
          return;
        }
        loggsClass::Log("Rewarded interstitial ad loaded with response : " + ad->responseText());
        onMain(me, [ad](admobManager& m) {
          m.rewardedInterstitialAd = ad;
          m.RegisterEventHandlers(ad);
        });
      });
}

void admobManager::show_RewardInterstitialAD(RewardUserDelegate _delegate) {
  traceAd("controller", "show_RewardInterstitialAD");
  NotifyReward = std::move(_delegate);
  adsLogger_Admob::LogSender(ads_Log::ShowRewardedInterstitialAd_H_ECPM);
  if (rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded) {
    EntityId me = id();
    rewardedInterstitialAd->show(
        [me](const adnet::Reward& r) { onMain(me, [r](admobManager& m) { m.userEarnedRewardCallback(r); }); });
  }
}

void admobManager::userEarnedRewardCallback(const adnet::Reward&) {}

void admobManager::RegisterEventHandlers(std::shared_ptr<adnet::RewardedInterstitialAd> ad) {
  rewardedInterstitialHighECPMLoaded = true;
  EntityId me = id();
  ad->onImpression.add([] { loggsClass::Log("Rewarded interstitial ad recorded an impression."); });
  ad->onClicked.add([] { loggsClass::Log("Rewarded interstitial ad was clicked."); });
  ad->onOpened.add([me] {
    loggsClass::Log("Rewarded interstitial ad has presented.");
    onMain(me, [](admobManager&) {
      statusOfRewardInterstial = AdsLoadingStatus::NotLoaded;
      adsLogger_Admob::LogSender(ads_Log::RewardedInterstitialAdDisplayed_H_ECPM);
    });
  });
  ad->onClosed.add([me] {
    loggsClass::Log("Rewarded interstitial ad has dismissed presentation.");
    onMain(me, [](admobManager& m) {
      m.rewardedInterstitialHighECPMLoaded = false;
      statusOfRewardInterstial = AdsLoadingStatus::NotLoaded;
      adsLogger_Admob::LogSender(ads_Log::RewardedInterstitialAdClosed_H_ECPM);
      // The player is rewarded on dismissal, whether or not the network said so.
      if (NotifyReward) NotifyReward();
      m.load_RewardInterstitialAD();
    });
  });
  ad->onOpenFailed.add([me](const AdError&) {
    onMain(me, [](admobManager&) {
      statusOfRewardInterstial = AdsLoadingStatus::NotLoaded;
      loggsClass::Log("Admob:riad:FailedToShow:HCPM");
    });
  });
}

// ---- registration ----------------------------------------------------------------------------------

namespace {
const std::vector<std::pair<std::string, int>> kAnchors = {{"Top", static_cast<int>(AdPosition::Top)},
                                                           {"Bottom", static_cast<int>(AdPosition::Bottom)},
                                                           {"TopLeft", static_cast<int>(AdPosition::TopLeft)},
                                                           {"TopRight", static_cast<int>(AdPosition::TopRight)},
                                                           {"BottomLeft", static_cast<int>(AdPosition::BottomLeft)},
                                                           {"BottomRight", static_cast<int>(AdPosition::BottomRight)},
                                                           {"Center", static_cast<int>(AdPosition::Center)}};
}  // namespace

void admobManager::bind(ClassBuilder<admobManager>& c) {
  c.enumField("banner1", &admobManager::banner1, kAnchors).enumField("banner2", &admobManager::banner2, kAnchors);
  c.method("InitAdmob", &admobManager::InitAdmob)
      .method("ShowBanner", &admobManager::ShowBanner)
      .method("InitializeAds", &admobManager::InitializeAds)
      .method("OnInitializationComplete", &admobManager::OnInitializationComplete)
      .method("MediationAdapterConsent", &admobManager::MediationAdapterConsent)
      .method("load_InterstitialAD", &admobManager::load_InterstitialAD)
      .method("show_InterstitialAD", &admobManager::show_InterstitialAD)
      .method("load_SmallBanner1", &admobManager::load_SmallBanner1)
      .method("show_SmallBanner1", &admobManager::show_SmallBanner1)
      .method("hide_SmallBanner1", &admobManager::hide_SmallBanner1)
      .method("load_SmallBanner2", &admobManager::load_SmallBanner2)
      .method("show_SmallBanner2", &admobManager::show_SmallBanner2)
      .method("hide_SmallBanner2", &admobManager::hide_SmallBanner2)
      .method("load_BigBanner", &admobManager::load_BigBanner)
      .method("hide_BigBanner", &admobManager::hide_BigBanner)
      .method("load_RewardAD", &admobManager::load_RewardAD)
      .method("load_RewardInterstitialAD", &admobManager::load_RewardInterstitialAD);
}

}  // namespace tc
