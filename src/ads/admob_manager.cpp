/*
 * Loads, shows and tracks the ads of one network: three banners, an interstitial, a rewarded video
 * and a rewarded interstitial. awake picks the unit identifiers, start initialises the network,
 * and a ready adapter with a recognised name starts the first loads. A load binds handlers to its
 * ad object; they log where they are called and pass state changes to the main thread through
 * onMain. Tier flags, statuses and fallback events are static, so they outlive a single manager.
 * When a banner's medium unit fails, its fallback event runs the load again on the low unit.
 */
#include "ads/admob_manager.h"

#include <algorithm>
#include <optional>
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
      // A reverse iterator's base() lies one element past the one it refers to, so it is advanced
      // first. With three entries and a match on the last, it.base() is end() and
      // std::next(it).base() is index 2, the entry to erase. Returning at once matters, because
      // erase invalidates the iterators of the loop.
      entries_.erase(std::next(it).base());
      return;
    }
}

void ManagerLoadEvent::invoke() const {
  // Works on a copy, because the operations called may add or remove entries, and that would
  // invalidate a loop over entries_. Targets are kept as ids and resolved at the call, so an entry
  // whose manager no longer resolves is skipped. Entries are not used up by being invoked.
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
// Atomic, so it can be read on one thread while another writes it. The flags around it are plain,
// which is why the ad handlers change them only inside onMain.
std::atomic<bool> admobManager::Logs{false};
bool admobManager::Interstitial_HighEcpm = true;
bool admobManager::NimboAds = false;
InterstitialNimbo admobManager::Int_Nimbo;
bool admobManager::RewardVideo_High_Ecpm = true;
bool admobManager::NimboRewarded = false;
RewardVideoNimbo admobManager::RewardVideo_Nimbo;
// One slot for both rewarded formats. The video calls it when it opens and the rewarded
// interstitial when it closes, so a new show replaces the delegate of the one before.
RewardUserDelegate admobManager::NotifyReward;

// Puts the statics back to the values they are defined with, here and in the base class. A new
// static has to be added to this list too, or it keeps its old value after a reset. The banner
// slots need no reset of their own, as they refer to these same variables.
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

// Handlers hold the manager's id and not a pointer, because an ad can report after its manager is
// gone. The id is resolved when the handed-off work runs, and fn is skipped if no admobManager is
// found, so fn may use its argument without a check.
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
    // The identifiers are assigned only after loadAdIds has returned, so an error leaves both
    // scene sets whole instead of half replaced.
    AdIdsConfig ids = loadAdIds();
    AndroidAdmob_ID = ids.android;
    IosAndroid_ID = ids.ios;
    testAds_Enable = testAds_Enable || ids.testAds;  // either switch turns the test ads on
  } catch (const DataError& e) {
    engine().log().error(std::string(e.what()) + "; the ad identifiers of the scene are used");
  }
  // ADMOB_ID is what the load methods read, so it has to be filled before start begins the
  // initialisation. In test mode all six banner units share one identifier, so both tiers of a
  // banner ask for the same unit.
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

// Matches by substring, so a fully qualified class name is recognised by a part of it. A second
// matching adapter runs loadAll again, and a format that is already loading or filled then returns
// early. The interstitial is not part of loadAll and waits for its own call.
void admobManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  auto loadAll = [this] {
    // Set before the loads, because the two rewarded loads return at once while it is false.
    // Banner loads do not test it, but showBanner does.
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

// ---- banners: one slot per banner ---------------------------------------------------
//
// The three banners run the same steps; what differs (anchors, units, lines,
// statuses, which handlers guard on their tier) is in their slot.

namespace {

// What a banner writes at one moment: a debug-log line, an analytics value, or nothing.
struct Note {
  const char* line = nullptr;
  std::optional<ads_Log> sent;
  void write() const {
    if (line) loggsClass::Log(line);
    if (sent) adsLogger_Admob::LogSender(*sent);
  }
};

}  // namespace

// One ad unit of a banner. view and unit are member pointers because the slots are static while
// the views and identifiers belong to a manager. selected is a reference to the static tier flag,
// so a write through the slot is a write to that flag.
struct admobManager::BannerTier {
  std::shared_ptr<BannerView> admobManager::*view;
  std::string ID_Of_Admob::*unit;
  bool& selected;       // the tier flag
  Note load;            // a load on this tier is asked for
  Note shown;           // shown (small banners: only when the view exists)
  Note hidden;          // written when the view is hidden
  bool noteBeforeHide;  // the hide line comes before the hide
  Note loaded, failed;
  bool withdrawOnLoaded;  // a fill takes one entry from the fallback event
  bool guardFailure;      // the failure acts only while this tier is selected
};

// Everything that tells one banner from another, so that loadBanner, showBanner, hideBanner and
// bindBanner can serve all three. loadOp and hideOp point to the public operations rather than the
// shared steps, so calls made through them still write their trace line.
struct admobManager::BannerSlot {
  bool small;  // hidden before each show, reloaded by a show without a tier, a fill selects its tier
  AdSize size;
  AdPosition admobManager::*anchor;  // where it is created and shown; null: bottom left
  bool& loadedFlag;
  AdsLoadingStatus& status;
  AdsLoadingStatus failedStatus;
  ManagerLoadEvent& fallback;
  void (admobManager::*loadOp)();
  void (admobManager::*hideOp)();
  const char* errorPrefix;
  bool mediumFailureOnErrorLog;  // not subject to the gate
  BannerTier medium, low;
  BannerTier& tier(bool mediumTier) { return mediumTier ? medium : low; }
};

// The designated initialisers have to follow the order of the members in BannerSlot and
// BannerTier. For this banner only the medium tier withdraws its fallback entry on a fill and
// checks its tier flag on failure; a low failure is recorded whichever tier is selected.
admobManager::BannerSlot admobManager::smallBanner1{.small = true,
                                                    .size = AdSize::Banner,
                                                    .anchor = &admobManager::banner1,
                                                    .loadedFlag = isSmallBannerLoadedFirst,
                                                    .status = statusOfSmallBanner1,
                                                    .failedStatus = AdsLoadingStatus::NoInventory,
                                                    .fallback = First_Small_Banner_Low_Ecpm,
                                                    .loadOp = &admobManager::load_SmallBanner1,
    .hideOp = &admobManager::hide_SmallBanner1,
                                                    .errorPrefix = "Small Banner Error: ",
                                                    .mediumFailureOnErrorLog = true,
                                                    .medium = {.view = &admobManager::SmallBanner_L_Medium_Ecpm,
                                                               .unit = &ID_Of_Admob::smallBanner1_Medium_ECPM,
                                                               .selected = FirstBanner_Medium_Ecpm,
                                                               .load = {"FirstSmallBanner_M_Ecpm"},
                                                               .shown = {"Larkspurmint- FirstBanner_Medium_Ecpm_Show"},
                                                               .hidden = {"Admob:smallBanner:Hide_M_Ecpm"},
                                                               .noteBeforeHide = false,
                                                               .loaded = {"FirstSmallBanner_M_Loaded_Ecpm"},
                                                               .failed = {"FirstSmallBanner_M_Fail_Ecpm"},
                                                               .withdrawOnLoaded = true,
                                                               .guardFailure = true},
                                                    .low = {.view = &admobManager::SmallBanner_L_Low_ECPM,
                                                            .unit = &ID_Of_Admob::smallBanner1_Low_ECPM,
                                                            .selected = FirstBanner_Low_Ecpm,
                                                            .load = {"FirstSmallBanner_L_Ecpm"},
                                                            .shown = {"Larkspurmint- SmallBanner_First_ECPM_Show"},
                                                            .hidden = {"Admob:smallBanner:Hide_L_Ecpm"},
                                                            .noteBeforeHide = true,
                                                            .loaded = {"FirstSmallBanner_l_Loaded_Ecpm"},
                                                            .failed = {"FirstSmallBanner_l_Fail_Ecpm"},
                                                            .withdrawOnLoaded = false,
                                                            .guardFailure = false}};

// Differs from the first banner in more than names: both tiers withdraw an entry on a fill and
// ignore a failure while they are not selected, and a medium failure goes to the ordinary log.
admobManager::BannerSlot admobManager::smallBanner2{.small = true,
                                                    .size = AdSize::Banner,
                                                    .anchor = &admobManager::banner2,
                                                    .loadedFlag = isSmallBannerLoadedSecond,
                                                    .status = statusOfSmallBanner2,
                                                    .failedStatus = AdsLoadingStatus::NoInventory,
                                                    .fallback = Second_Small_banner_Low_Ecpm,
                                                    .loadOp = &admobManager::load_SmallBanner2,
    .hideOp = &admobManager::hide_SmallBanner2,
                                                    .errorPrefix = "Small Banner Error: ",
                                                    .mediumFailureOnErrorLog = false,
                                                    .medium = {.view = &admobManager::SmallBanner_R_Medium_Ecpm,
                                                               .unit = &ID_Of_Admob::smallBanner2_Medium_ECPM,
                                                               .selected = SecondBanner_Medium_Ecpm,
                                                               .load = {"SecondSmallBanner_M_Ecpm"},
                                                               .shown = {"SecondBanner_Medium__Ecpm_Show"},
                                                               .hidden = {"Admob:smallBanner:Hide_M_Ecpm"},
                                                               .noteBeforeHide = false,
                                                               .loaded = {"2ndSmallBanner_M_Loaded_Ecpm"},
                                                               .failed = {"2ndSmallBanner_M_Failed_Ecpm"},
                                                               .withdrawOnLoaded = true,
                                                               .guardFailure = true},
                                                    .low = {.view = &admobManager::SmallBanner_R_Low_ECPM,
                                                            .unit = &ID_Of_Admob::smallBanner2_Low_ECPM,
                                                            .selected = SecondBanner_Low_Ecpm,
                                                            .load = {"SecondSmallBanner_L_Ecpm"},
                                                            .shown = {"SecondBanner_Low_Ecpm_Show"},
                                                            .hidden = {"Admob:smallBanner:Hide_L_Ecpm"},
                                                            .noteBeforeHide = true,
                                                            .loaded = {"2ndSmallBanner_l_Loaded_Ecpm"},
                                                            .failed = {"2ndSmallBanner_l_Fail_Ecpm"},
                                                            .withdrawOnLoaded = true,
                                                            .guardFailure = true}};

// A failure leaves this banner at NotLoaded where the small ones take NoInventory. loadBanner
// treats the two alike, since Loading is the only status that holds back a new request. With a
// null anchor the view is created at the bottom left and gets its real place from the pos given to
// showBanner.
admobManager::BannerSlot admobManager::bigBanner{
    .small = false,
    .size = AdSize::MediumRectangle,
    .anchor = nullptr,
    .loadedFlag = isMediumBannerLoaded,
    .status = statusOfBigBanner,
    .failedStatus = AdsLoadingStatus::NotLoaded,
    .fallback = MediumbannerLowEcpm,
    .loadOp = &admobManager::load_BigBanner,
    .hideOp = &admobManager::hide_BigBanner,
    .errorPrefix = "Medium Banner Error: ",
    .mediumFailureOnErrorLog = false,
    .medium = {.view = &admobManager::MediumBannerMediumEcpm,
               .unit = &ID_Of_Admob::bigBanner_Medium_ECPM,
               .selected = MediumBanner_Medium_Ecpm,
               .load = {nullptr, ads_Log::MediumBanner_Load_MediumEcpm},
               .shown = {nullptr, ads_Log::MediumBanner_Show_MediumEcpm},
               .hidden = {"Admob:mediumBanner:Hide_M_Ecpm"},
               .noteBeforeHide = true,
               .loaded = {nullptr, ads_Log::MediumBanner_Loaded_MediumEcpm},
               .failed = {nullptr, ads_Log::MediumBanner_NoInventory_MediumEcpm},
               .withdrawOnLoaded = true,
               .guardFailure = true},
    .low = {.view = &admobManager::MediumBannerLowEcpm,
            .unit = &ID_Of_Admob::bigBanner_Low_ECPM,
            .selected = MediumBanner_Low_Ecpm,
            .load = {nullptr, ads_Log::MediumBanner_Load_LowEcpm},
            .shown = {nullptr, ads_Log::MediumBanner_Show_LowEcpm},
            .hidden = {},
            .noteBeforeHide = false,
            .loaded = {nullptr, ads_Log::MediumBanner_Loaded_LowEcpm},
            .failed = {nullptr, ads_Log::MediumBanner_NoInventory_LowEcpm},
            .withdrawOnLoaded = false,
            .guardFailure = true}};

AdPosition admobManager::anchorOf(const BannerSlot& b) const {
  return b.anchor ? this->*b.anchor : AdPosition::BottomLeft;
}

// Starts one request for the selected tier. It returns without a change when GetAdsStatus is
// false, when the banner is filled or loading, when the device is offline, or when no tier is
// selected. Requests made offline are not queued, so the caller has to ask again later.
void admobManager::loadBanner(BannerSlot& b) {
  if (!playerPref_Manager::GetAdsStatus() || b.loadedFlag || b.status == AdsLoadingStatus::Loading) return;
  if (!networkReachable()) return;
  if (!b.medium.selected && !b.low.selected) return;
  bool medium = b.medium.selected;
  BannerTier& t = b.tier(medium);
  std::shared_ptr<BannerView>& view = this->*t.view;
  // Assigning drops the manager's share of the view it held before for this tier, so handlers have
  // to be bound afresh to each new view.
  view = BannerView::create(ADMOB_ID.*t.unit, b.size, anchorOf(b));
  // Only a medium request registers for the fallback, since the low tier has nothing to fall back
  // to. If medium fails, the entry calls loadOp again, and that call finds low selected.
  if (medium) b.fallback.add(this, b.loadOp);
  t.load.write();
  // Handlers are bound and the status is set before load is called, so a quick answer finds both
  // in place.
  bindBanner(b, medium);
  b.status = AdsLoadingStatus::Loading;
  view->load(AdRequest{});
  view->hide();
}

// pos is applied on each show, so a banner can be moved without being created again. Nothing here
// tests loadedFlag: a view that exists is shown even while its load is pending.
void admobManager::showBanner(BannerSlot& b, AdPosition pos) {
  if (b.small) (this->*b.hideOp)();  // always, whatever follows
  try {
    if (!playerPref_Manager::GetAdsStatus() || !isAdmobInitialized) return;
    if (!b.medium.selected && !b.low.selected) {
      if (b.small) (this->*b.loadOp)();
      return;
    }
    BannerTier& t = b.tier(b.medium.selected);
    if (!b.small) t.shown.write();
    if (const auto& view = this->*t.view) {
      view->hide();
      view->show();
      view->moveTo(pos);
      if (b.small) t.shown.write();
    }
  } catch (const std::exception& e) {
    loggsClass::Log(std::string(b.errorPrefix) + e.what());
  }
}

void admobManager::hideBanner(BannerSlot& b) {
  // Goes over both tiers, not just the selected one, because a medium view can still be held after
  // the switch to low. Neither the loaded flag nor the tier flags change, so the banner can be
  // shown again without a new load.
  for (BannerTier* t : {&b.medium, &b.low}) {
    const auto& view = this->*t->view;
    if (!view) continue;
    if (t->noteBeforeHide) t->hidden.write();
    view->hide();
    if (!t->noteBeforeHide) t->hidden.write();
  }
}

// Needs the tier's view to exist already, as it is dereferenced below. The fill and failure
// handlers write a log line right where they are called and move the rest to onMain. The slot can
// be captured as a plain pointer because the slots are static members and do not go away with a
// manager.
void admobManager::bindBanner(BannerSlot& b, bool mediumTier) {
  BannerTier& t = b.tier(mediumTier);
  BannerSlot* slot = &b;
  std::shared_ptr<BannerView> view = this->*t.view;
  // The handler is stored inside the view, so a shared_ptr captured there would make the view keep
  // itself alive. The weak one gives an empty response text if the view has gone.
  std::weak_ptr<BannerView> weak = view;
  EntityId me = id();
  view->onLoaded.add([weak, me, slot, mediumTier] {
    auto v = weak.lock();
    loggsClass::Log("Banner view loaded an ad with response : " + (v ? v->responseText() : std::string()));
    onMain(me, [slot, mediumTier](admobManager& m) {
      BannerTier& t = slot->tier(mediumTier);
      // An answer for a tier that is no longer selected is dropped. Otherwise a late medium fill
      // could mark the banner as loaded while low is the tier in use.
      if (!t.selected) return;
      slot->status = AdsLoadingStatus::Loaded;
      // Takes back the entry that loadBanner added for a medium request, so that repeated loads do
      // not pile up calls to the same operation. For the second small banner's low tier, it is the
      // entry left behind by the failed medium request.
      if (t.withdrawOnLoaded) slot->fallback.remove(&m, slot->loadOp);
      t.loaded.write();
      slot->loadedFlag = true;
      if (slot->small) {
        // Leaves exactly one tier selected: a medium fill gives medium true and low false, a low
        // fill the reverse.
        slot->medium.selected = mediumTier;
        slot->low.selected = !mediumTier;
      }
    });
  });
  view->onLoadFailed.add([me, slot, mediumTier](const AdError& error) {
    std::string text = "Banner view failed to load an ad with error : " + error.text();
    if (mediumTier && slot->mediumFailureOnErrorLog)
      errorLogAnyThread(text);
    else
      loggsClass::Log(text);
    onMain(me, [slot, mediumTier](admobManager&) {
      BannerTier& t = slot->tier(mediumTier);
      if (t.guardFailure && !t.selected) return;
      // Status and loaded flag are cleared before the fallback runs, because loadBanner returns
      // early on Loading or on a set loadedFlag.
      slot->status = slot->failedStatus;
      t.failed.write();
      slot->loadedFlag = false;
      // Low is the last tier, so its failure starts no further request; a later load call can try
      // again.
      if (!mediumTier) return;
      // The medium unit did not fill: the low one for the rest of the process.
      slot->medium.selected = false;
      // The flags are switched before invoke. For the first small banner, medium true and low
      // false become false and true; invoke calls load_SmallBanner1, and if the network is
      // reachable loadBanner creates a view with the low unit and adds no new entry. Should the
      // event hold several entries for it, the first sets Loading and the rest return early.
      slot->low.selected = true;
      if (slot->fallback.hasEntries()) slot->fallback.invoke();
    });
  });
  if (!b.small) bindBigBannerScreenEvents(*view, mediumTier);
}

// Extra handlers for the big banner only; bindBanner has already covered fill and failure. Paid,
// impression and click events just write a log line, so they are not handed to the main thread.
void admobManager::bindBigBannerScreenEvents(BannerView& view, bool mediumTier) {
  EntityId me = id();
  view.onOpened.add([me, mediumTier] {
    loggsClass::Log("Banner view full screen content opened.");
    onMain(me, [mediumTier](admobManager& m) {
      if (!bigBanner.tier(mediumTier).selected) return;
      if (mediumTier) {
        adsLogger_Admob::LogSender(ads_Log::MediumBanner_Displayed_MediumEcpm);
        // A fill has already withdrawn the entry of this request; remove changes nothing when no
        // entry matches.
        MediumbannerLowEcpm.remove(&m, &admobManager::load_BigBanner);
      } else {
        adsLogger_Admob::LogSender(ads_Log::MediumBanner_Displayed_LowEcpm);
      }
    });
  });
  view.onClosed.add([me, mediumTier] {
    loggsClass::Log("Banner view full screen content closed.");
    onMain(me, [mediumTier](admobManager& m) {
      if (mediumTier)
        MediumbannerLowEcpm.remove(&m, &admobManager::load_BigBanner);
      else if (MediumBanner_Low_Ecpm)
        loggsClass::Log("Larkspurmint- Admob:mediumBanner:Closed");
    });
  });
  view.onPaid.add([](const AdValue& v) {
    loggsClass::Log("Banner view paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
  });
  view.onImpression.add([] { loggsClass::Log("Banner view recorded an impression."); });
  view.onClicked.add([] { loggsClass::Log("Banner view was clicked."); });
}

// The operations, each a thin call onto its banner's slot.

bool admobManager::check_SmallBanner1_isReady() { return isSmallBannerLoadedFirst; }
bool admobManager::check_SmallBanner2_isReady() { return isSmallBannerLoadedSecond; }
bool admobManager::check_BigBanner_IsReady() { return isMediumBannerLoaded; }

// The trace line is written before loadBanner's own tests, so a request that is turned down shows
// in the trace as well. So does the reload made by a fallback event, which calls this method.
void admobManager::load_SmallBanner1() {
  traceAd("controller", "load_SmallBanner1");
  loadBanner(smallBanner1);
}
void admobManager::load_SmallBanner2() {
  traceAd("controller", "load_SmallBanner2");
  loadBanner(smallBanner2);
}
void admobManager::load_BigBanner() {
  traceAd("controller", "load_BigBanner");
  loadBanner(bigBanner);
}

void admobManager::show_SmallBanner1() {
  traceAd("controller", "show_SmallBanner1");
  showBanner(smallBanner1, banner1);
}
void admobManager::show_SmallBanner2() {
  traceAd("controller", "show_SmallBanner2");
  showBanner(smallBanner2, banner2);
}
void admobManager::show_BigBanner(AdPosition pos) {
  traceAd("controller", "show_BigBanner");
  showBanner(bigBanner, pos);
}

void admobManager::hide_SmallBanner1() {
  traceAd("controller", "hide_SmallBanner1");
  hideBanner(smallBanner1);
}
void admobManager::hide_SmallBanner2() {
  traceAd("controller", "hide_SmallBanner2");
  hideBanner(smallBanner2);
}
void admobManager::hide_BigBanner() {
  traceAd("controller", "hide_BigBanner");
  hideBanner(bigBanner);
}

// Each of these binds one tier of one banner, whose view has to be created first. loadBanner
// already binds the views it creates, so calling one of these for the same view adds its handlers
// a second time.
void admobManager::BindSmallBannerFirstMediumEcpm() { bindBanner(smallBanner1, true); }
void admobManager::BindSmallBannerFirst() { bindBanner(smallBanner1, false); }
void admobManager::BindSmallBannerSecondMediumEcpm() { bindBanner(smallBanner2, true); }
void admobManager::BindSmallBannerSecondEcpm() { bindBanner(smallBanner2, false); }
void admobManager::BindMediumBannerEvents_M_Ecpm() { bindBanner(bigBanner, true); }
void admobManager::BindMediumBannerEvents_L_Ecpm() { bindBanner(bigBanner, false); }

// ---- the interstitial ---------------------------------------------------------------------------

bool admobManager::check_InterstitialAD_isReady() {
  // Asks the ad object itself instead of a flag, so an ad that can no longer be shown stops
  // counting as ready.
  return Interstitial_High_Ecpm && Interstitial_High_Ecpm->canShow();
}

void admobManager::load_InterstitialAD() {
  traceAd("controller", "load_InterstitialAD");
  if (!isAdmobInitialized || check_InterstitialAD_isReady() || statusOfInterstitial == AdsLoadingStatus::Loading ||
      !playerPref_Manager::GetAdsStatus())
    return;
  if (!networkReachable() || !Interstitial_HighEcpm) return;
  // Registers this load for the fallback event before the request goes out. The impression, opened
  // and closed handlers each take one matching entry off.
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
        // The ad is stored and its handlers are bound in the same main-thread step, so other
        // main-thread code cannot meet an ad without handlers. The shared_ptr in the capture keeps
        // the ad alive until that step runs.
        onMain(me, [ad](admobManager& m) {
          m.Interstitial_High_Ecpm = ad;
          m.BindIntersititialHighEcpmEvents();
        });
      });
}

// Shows only an ad that is ready; it neither loads one nor waits for one. With NimboAds set and
// the high flag off, the call writes an analytics event and shows nothing.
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

// Interstitial_High_Ecpm must be set before this call, because it is dereferenced without a test.
// The handlers are tied to this one ad object, so each newly loaded ad needs its own call.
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
      // Here and in the closed handler the status is reset ahead of the flag test, so it is
      // cleared even while Interstitial_HighEcpm is off.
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
      // Destroys the used ad but keeps the pointer until the next fill replaces it. This handler
      // starts no new load, unlike the one of the rewarded video.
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
      // Hands over from one flag to the other: show_InterstitialAD now takes its NimboAds branch,
      // and load_InterstitialAD returns at its test of the high flag.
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
// A stream drops trailing zeros, so an amount of 10 reads as 10, where std::to_string would give
// 10.000000.
std::string amountText(double amount) {
  std::ostringstream s;
  s << amount;
  return s.str();
}
}  // namespace

void admobManager::show_RewardAD(RewardUserDelegate _delegate) {
  traceAd("controller", "show_RewardAD");
  if (RewardVideo_High_Ecpm) {
    // Stored before the ad is shown, because the opened handler calls it. It replaces whatever
    // delegate an earlier show of either rewarded format left.
    NotifyReward = std::move(_delegate);
    adsLogger_Admob::LogSender(ads_Log::ShowRewardedVideo_High_Ecpm);
    if (rewardBasedVideo && rewardBasedVideo->canShow()) {
      adsLogger_Admob::LogSender(ads_Log::RewardedVideo_WillDisplay_High_Ecpm);
      // The network's reward callback only writes a log line. The delegate is called from the
      // opened handler, so granting the reward here as well would give it twice.
      rewardBasedVideo->show([](const adnet::Reward& r) {
        loggsClass::Log("Rewarded ad granted a reward: " + amountText(r.amount) + " " + r.type);
      });
    }
  } else if (NimboRewarded) {
    NotifyReward = std::move(_delegate);
  }
}

// Needs rewardBasedVideo to be set, and has to run once for each loaded ad. The main-thread steps
// are skipped while RewardVideo_High_Ecpm is off, so after a failed opening has cleared it, late
// events change no state.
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
      // Asks for the next video as soon as this one closes. The old fallback entry is removed
      // above, so the one added by the new request does not pile up on it.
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
  // Uses a flag of its own instead of canShow. RegisterEventHandlers sets it and the closed
  // handler clears it, while the pointer keeps the old ad until a new one is stored.
  return rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded;
}

// Unlike the interstitial and the video, this format has no tier flag and no fallback event, so
// nothing has to be registered or withdrawn.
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
    // The reward is captured by value, because the reference passed in need not outlive the
    // callback and the work runs later on the main thread.
    rewardedInterstitialAd->show(
        [me](const adnet::Reward& r) { onMain(me, [r](admobManager& m) { m.userEarnedRewardCallback(r); }); });
  }
}

// Does nothing, as the delegate is called when the ad closes; granting here too would reward the
// player twice.
void admobManager::userEarnedRewardCallback(const adnet::Reward&) {}

void admobManager::RegisterEventHandlers(std::shared_ptr<adnet::RewardedInterstitialAd> ad) {
  rewardedInterstitialHighECPMLoaded = true;
  EntityId me = id();
  ad->onImpression.add([] { loggsClass::Log("Rewarded interstitial ad recorded an impression."); });
  ad->onClicked.add([] { loggsClass::Log("Rewarded interstitial ad was clicked."); });
  ad->onOpened.add([me] {
    loggsClass::Log("Rewarded interstitial ad has presented.");
    onMain(me, [](admobManager&) {
      // Only the status changes on opening. The ready flag stays set, so a load asked for while
      // the ad is on screen is still turned down.
      statusOfRewardInterstial = AdsLoadingStatus::NotLoaded;
      adsLogger_Admob::LogSender(ads_Log::RewardedInterstitialAdDisplayed_H_ECPM);
    });
  });
  ad->onClosed.add([me] {
    loggsClass::Log("Rewarded interstitial ad has dismissed presentation.");
    onMain(me, [](admobManager& m) {
      // Has to be cleared before the reload at the end, which would otherwise see a ready ad and
      // return. The delegate runs before that reload, so one that throws keeps it from starting.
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
// One table for both small banner anchors, pairing each name with the integer value of its
// AdPosition. A new position has to be added here before it can be given by name.
const std::vector<std::pair<std::string, int>> kAnchors = {{"Top", static_cast<int>(AdPosition::Top)},
                                                           {"Bottom", static_cast<int>(AdPosition::Bottom)},
                                                           {"TopLeft", static_cast<int>(AdPosition::TopLeft)},
                                                           {"TopRight", static_cast<int>(AdPosition::TopRight)},
                                                           {"BottomLeft", static_cast<int>(AdPosition::BottomLeft)},
                                                           {"BottomRight", static_cast<int>(AdPosition::BottomRight)},
                                                           {"Center", static_cast<int>(AdPosition::Center)}};
}  // namespace

// Registers the anchors and operations under their own names. show_BigBanner and the two rewarded
// shows are not among them; each of these takes a position or a delegate.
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
