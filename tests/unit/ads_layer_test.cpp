// The game's ad layer on the ad services: the event log and its gate, the ad
// controller's cases that the script tests do not reach, the app-open ad's age
// limit and the consent flow's failures.
#include "ads/ad_config.h"
#include "ads/ads_calling.h"
#include "ads/ads_log.h"
#include "ads/app_open_manager.h"
#include "ads/gdpr.h"
#include "frame/ask_grown_up.h"
#include "frame/parent_gate.h"
#include "ads/player_pref_manager.h"
#include "ads_fixture.h"
#include "platform/ads/consent.h"
#include "platform/ads/overlay.h"
#include "platform/ads/runtime.h"
#include "platform/prefs.h"

namespace {

using namespace adstest;
using tc::admobManager;
using tc::ads_Log;
using tc::adsLogger_Admob;

// Runs the ad code in a real engine against a network whose answers each test sets in a JSON
// profile, and reads the outcome from the trace (logs, errors, events, ops), the overlay and the
// code's static state. The engine tests share one order: startAds first, then any scene objects,
// then frames, since answers arrive only as frames pass. Waits are counted in frames of 1/60 s, so
// a latency of 0.2 is about 12 frames, well inside the limits of 60 or 120. Static ad state
// outlives an engine, so the fixture resets it around each test.
class AdsLayerTest : public AdsTest {};

// ---- the event log ---------------------------------------------------------------

struct Sent {
  ads_Log value;
  const char* event;  // null: nothing is sent
};

// Each row runs as a test of its own with a new engine, so events and logs start empty and can be
// compared whole.
class LogSenderTest : public AdsTest, public ::testing::WithParamInterface<Sent> {};

TEST_P(LogSenderTest, SendsTheEventNameAndItsDebugLine) {
  startAds(json::object());
  adsLogger_Admob::LogSender(GetParam().value);
  if (GetParam().event) {
    // Comparing the whole vector also fails on a second or an unexpected event, which a search for
    // the name would let through.
    EXPECT_EQ(events, std::vector<std::string>{GetParam().event});
    // The debug line puts its own prefix before the event name, so a name that already starts with
    // the prefix shows it twice. The line is written because no controller has been loaded here to
    // close the log gate.
    EXPECT_EQ(logs, std::vector<std::string>{std::string("Larkspurmint- ") + GetParam().event});
  } else {
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logs.empty());
  }
}

// The names are compared letter by letter, including spellings that differ from the enumerators,
// such as NoInventery. The six reward rows that send nothing account for the gap between the 95
// values and the 89 names checked below.
INSTANTIATE_TEST_SUITE_P(
    AdsLog, LogSenderTest,
    ::testing::Values(Sent{ads_Log::Initializing, "Larkspurmint-AdmobInitializing"},
                      Sent{ads_Log::Interstitial_NoInventory_High_Ecpm, "Larkspurmint-Admob_iAd_NoInventery_H_Ecpm"},
                      Sent{ads_Log::SmallBannner_Loaded_MediumEcpm, "Larkspurmint-Admob_AB_Loaded_M_Ecpm"},
                      Sent{ads_Log::MediumBanner_Displayed_LowEcpm, "Larkspurmint-Admob_MB_Displayed_L_Ecpm"},
                      Sent{ads_Log::RewardedVideo_NoInventory_Low_Ecpm, "Larkspurmint-Admob_rAd_NoInventery_L_Ecpm"},
                      Sent{ads_Log::RewardedInterstitialAdClosed_L_ECPM, "Larkspurmint-Admob_riAd_Closed_L_Ecpm"},
                      Sent{ads_Log::RewardedAdReward_H_ECPM, nullptr}, Sent{ads_Log::RewardedAdReward_M_ECPM, nullptr},
                      Sent{ads_Log::RewardedAdReward_L_ECPM, nullptr},
                      Sent{ads_Log::RewardedInterstitialAdReward_H_ECPM, nullptr},
                      Sent{ads_Log::RewardedInterstitialAdReward_M_ECPM, nullptr},
                      Sent{ads_Log::RewardedInterstitialAdReward_L_ECPM, nullptr}));

TEST(AdsLog, NinetyFiveValuesOfWhichEightyNineSendAPrefixedName) {
  int named = 0;
  // Casts every number from 0 to 94, so the enumerators must stay consecutive and start at 0.
  for (int v = 0; v < 95; ++v) {
    const char* n = tc::adsLogEventName(static_cast<ads_Log>(v));
    if (!n) continue;
    ++named;
    // rfind with position 0 can match only at the start, so this is a starts-with test; the value
    // is printed to show which one failed.
    EXPECT_EQ(std::string(n).rfind("Larkspurmint-", 0), 0u) << v;
  }
  EXPECT_EQ(named, 89);
  // Ties the loop's bound to the enum: a value inserted before this one moves it off 94, and then
  // both the 95 and the 89 need another look.
  EXPECT_EQ(static_cast<int>(ads_Log::RewardedInterstitialAdReward_L_ECPM), 94);
}

TEST_F(AdsLayerTest, WithTheGateClosedEventsAreStillSentButNoLineIsWritten) {
  startAds(json::object());
  // True closes the gate, despite the name: the flag follows debugLogs_Disable, which is why
  // controller() sets that field to false to get its lines.
  admobManager::Logs = true;
  adsLogger_Admob::LogGAEvent("nimbo_interstitial_loaded");
  // Plain log lines pass the same gate as the lines that go with events, so neither call leaves
  // anything in logs.
  tc::loggsClass::Log("hidden");
  EXPECT_EQ(events, std::vector<std::string>{"nimbo_interstitial_loaded"});
  EXPECT_TRUE(logs.empty());
}

struct LevelEvent {
  void (*send)(const std::string&, int32_t);
  const char* event;
  // Kept apart from the event because the two can differ: the fail event ends in Level_3, while
  // its line says Level_Number_3.
  const char* line;
};

class LevelEventTest : public AdsTest, public ::testing::WithParamInterface<LevelEvent> {};

TEST_P(LevelEventTest, NamesTheModeAndLevel) {
  startAds(json::object());
  GetParam().send("Cake", 3);
  EXPECT_EQ(events, std::vector<std::string>{GetParam().event});
  EXPECT_EQ(logs, std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    AdsLog, LevelEventTest,
    ::testing::Values(LevelEvent{&adsLogger_Admob::MissionOrLevelStartedEventLog, "LevelStarted_Cake_Level_3",
                                 "Larkspurmint- LevelStarted_Cake_Level_3"},
                      LevelEvent{&adsLogger_Admob::MissionOrLevelFailEventLog, "LevelFail_Cake_Level_3",
                                 "Larkspurmint- LevelFail_Cake_Level_Number_3"},
                      LevelEvent{&adsLogger_Admob::MissionOrLevelCompletedEventLog, "LevelComplete_Cake_Level_3",
                                 "Larkspurmint- LevelComplete_Cake_Level_3"}));

// ---- the ad controller ---------------------------------------------------------------

TEST_F(AdsLayerTest, TheTestSwitchPutsTheNetworksTestUnitsInEveryField) {
  startAds(json::object());
  load(json::array({{{"name", "ctrl"}, {"admobManager", {{"testAds_Enable", true}}}}}));
  // No frame is ticked between the load and these checks, so the ids must be in place as soon as
  // the object is loaded.
  auto* m = engine->findObjectOfType<admobManager>();
  ASSERT_NE(m, nullptr);
  const tc::ID_Of_Admob& ids = m->ADMOB_ID;
  for (const std::string* s : {&ids.smallBanner1_Medium_ECPM, &ids.smallBanner1_Low_ECPM, &ids.smallBanner2_Medium_ECPM,
                               &ids.smallBanner2_Low_ECPM, &ids.bigBanner_Medium_ECPM, &ids.bigBanner_Low_ECPM})
    EXPECT_EQ(*s, tc::adnet::TestIds::banner);
  EXPECT_EQ(ids.interstitial_ID, tc::adnet::TestIds::interstitial);
  EXPECT_EQ(ids.rewardAD_Video, tc::adnet::TestIds::rewarded);
  EXPECT_EQ(ids.rewardAD_Interstitial, tc::adnet::TestIds::rewardedInterstitial);
  EXPECT_EQ(ids.admobAppID, tc::adnet::TestIds::appId);
  // Without it, the configured set.
  load(json::array({{{"name", "ctrl2"}, {"admobManager", json::object()}}}));
  auto all = engine->findObjectsOfType<admobManager>();
  // The second entry is taken to be ctrl2, so the test relies on objects being found in the order
  // they were loaded.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->ADMOB_ID.smallBanner1_Medium_ECPM, tc::loadAdIds().android.smallBanner1_Medium_ECPM);
  EXPECT_TRUE(admobManager::Logs);  // debugLogs_Disable defaults to true
}

TEST_F(AdsLayerTest, TheRewardGivenIsTheCallbackOfTheLatestRewardedRequest) {
  startAds(
      {{"defaults", {{"latency", 0.2}, {"close_after", 1}}}, {"formats", {{"app_open", {{"outcomes", {"no_fill"}}}}}}});
  admobManager* m = controller();
  // Both formats must hold an ad before the first show. Otherwise the second request could fail
  // for want of an ad and not because the video is on screen.
  ASSERT_TRUE(tickUntil([&] { return m->check_RewardAD_isReady() && m->check_RewardInterstitial_isReady(); }, 120) > 0);
  std::vector<std::string> rewarded;
  m->show_RewardAD([&] { rewarded.push_back("video's"); });
  EXPECT_EQ(tc::adOverlayFullScreenFormat(), "rewarded");
  // A second request while the video is on screen: it cannot open, but it
  // becomes the callback both formats share.
  m->show_RewardInterstitialAD([&] { rewarded.push_back("interstitial's"); });
  // The profile sets close_after to 1, so 1.1 s (66 frames) pass before the video is closed.
  seconds(1.1);
  services->network().closeFullScreen();
  tick(3);
  // One entry only: the second request replaced the callback and did not queue behind it, so the
  // reward earned by the video goes to the later caller.
  EXPECT_EQ(rewarded, std::vector<std::string>{"interstitial's"});
  EXPECT_TRUE(hasLog("Admob:riad:FailedToShow:HCPM"));
  // The rewarded interstitial keeps its ad and tries it again at the next show.
  EXPECT_TRUE(m->check_RewardInterstitial_isReady());
  // The status says not loaded while the ready check above says yes, so the two must not be used
  // in place of each other.
  EXPECT_EQ(tc::AdController::statusOfRewardInterstial, tc::AdsLoadingStatus::NotLoaded);
}

TEST_F(AdsLayerTest, BannersAreHiddenByAShowWhenAdsAreRemovedAfterTheirLoad) {
  startAds({{"defaults", {{"latency", 0.2}}}});
  load(json::array({{{"name", "facade"}, {"AdsCalling", json::object()}}}));
  admobManager* m = controller();
  ASSERT_GT(tickUntil([&] { return m->check_SmallBanner1_isReady() && m->check_SmallBanner2_isReady(); }, 120), 0);
  tc::ads::showBanner();
  EXPECT_TRUE(tc::adOverlayBannerShown(m->ADMOB_ID.smallBanner1_Medium_ECPM));
  EXPECT_TRUE(tc::adOverlayBannerShown(m->ADMOB_ID.smallBanner2_Medium_ECPM));
  // Marks the ads as removed while both banners are on screen; the views themselves stay loaded.
  tc::playerPref_Manager::SetAdsStatus(1);
  // The same call that put the banners up now has to take them down.
  tc::ads::showBanner();
  EXPECT_FALSE(tc::adOverlayBannerShown(m->ADMOB_ID.smallBanner1_Medium_ECPM));
  EXPECT_FALSE(tc::adOverlayBannerShown(m->ADMOB_ID.smallBanner2_Medium_ECPM));
  // The logs are not cleared between the two shows, so 4 is the total for the whole test.
  EXPECT_EQ(count(logs, "Admob:smallBanner:Hide_M_Ecpm"), 4);
}

TEST_F(AdsLayerTest, TheBigBannerWithNoViewOnlySendsItsShowEventAndItsHideDoesNothing) {
  startAds({{"network", "unreachable"}});
  admobManager* m = controller();
  ASSERT_GT(tickUntil([&] { return m->isAdmobInitialized; }, 60), 0);
  // Starting up leaves its own calls, lines and events; they are cleared so that the lists below
  // can be compared whole.
  ops.clear();
  logs.clear();
  events.clear();
  m->hide_BigBanner();
  // The call is traced at the controller, but no network entry follows it, which shows that it
  // stopped there.
  EXPECT_EQ(ops, std::vector<std::string>{"controller hide_BigBanner"});
  EXPECT_TRUE(logs.empty());
  m->show_BigBanner(tc::AdPosition::BottomLeft);
  // The list still begins with the earlier hide; the show adds its own controller entry and no
  // network call.
  EXPECT_EQ(ops, (std::vector<std::string>{"controller hide_BigBanner", "controller show_BigBanner"}));
  // The event records the call to show, not a display, so it is sent although nothing can appear.
  EXPECT_EQ(events, std::vector<std::string>{"Larkspurmint-Admob_MB_ShowCall_M_Ecpm"});
}

TEST_F(AdsLayerTest, AnErrorInAShowIsCaughtAndLogged) {
  startAds({{"defaults", {{"latency", 0.2}}}});
  admobManager* m = controller();
  ASSERT_GT(tickUntil([&] { return m->check_SmallBanner1_isReady() && m->check_BigBanner_IsReady(); }, 120), 0);
  // Destroying the views directly leaves the controller holding them, so the next show raises a
  // real error from inside the view.
  m->SmallBanner_L_Medium_Ecpm->destroy();
  m->MediumBannerMediumEcpm->destroy();
  // An error that escaped either show would end the test before the log checks.
  m->show_SmallBanner1();
  m->show_BigBanner(tc::AdPosition::Center);
  EXPECT_TRUE(hasLog("Small Banner Error: BannerView.show: the banner view was destroyed"));
  EXPECT_TRUE(hasLog("Medium Banner Error: BannerView.show: the banner view was destroyed"));
}

TEST_F(AdsLayerTest, ALoadThatFailsLeavesTheInterstitialLoadingAndRefusingLoads) {
  // The interstitial's outcomes are used in order: the first load gets no fill, and a second would
  // get an ad. A load that wrongly went through would therefore change the status and the call
  // count below.
  startAds(
      {{"defaults", {{"latency", 0.2}}}, {"units", {{"tinychefs/interstitial", {{"outcomes", {"no_fill", "fill"}}}}}}});
  admobManager* m = controller();
  ASSERT_GT(tickUntil([&] { return m->isAdmobInitialized; }, 60), 0);
  m->load_InterstitialAD();
  EXPECT_EQ(tc::AdController::statusOfInterstitial, tc::AdsLoadingStatus::Loading);
  // The interstitial's failure text is sent as an analytics event, so it is looked for in events
  // and not in logs or errors.
  ASSERT_GT(
      tickUntil([&] { return hasEvent("Interstitial ad failed to load an ad with error : No fill. (code 3)"); }, 60),
      0);
  seconds(0.5);
  // The status is still Loading from the failed request, so this call is turned away before it
  // reaches the network.
  m->load_InterstitialAD();
  tick(30);
  EXPECT_EQ(tc::AdController::statusOfInterstitial, tc::AdsLoadingStatus::Loading);
  EXPECT_EQ(calls("network interstitial.load"), 1);
  EXPECT_EQ(count(events, "Larkspurmint-Admob_iAd_LoadRequest_H_Ecpm"), 1);
  EXPECT_EQ(admobManager::Int_Nimbo.count(), 1u);
}

TEST_F(AdsLayerTest, AMediumFailureOfSmallBanner1GoesOnTheErrorLogAndStaysOnTheLowUnit) {
  // The two units fail in different ways so that their messages can be told apart: load_error
  // gives code 0 and no_fill gives code 3.
  startAds({{"defaults", {{"latency", 0.2}}},
            {"units",
             {{"tinychefs/small-banner-1/medium", {{"outcomes", {"load_error"}}}},
              {"tinychefs/small-banner-1/low", {{"outcomes", {"no_fill"}}}}}}});
  admobManager* m = controller();
  // The low unit's failure is the last step of the chain, so once its line is there the medium
  // failure has been handled too.
  ASSERT_GT(tickUntil([&] { return hasLog("FirstSmallBanner_l_Fail_Ecpm"); }, 120), 0);
  EXPECT_EQ(count(errors, "Banner view failed to load an ad with error : Internal error. (code 0)"), 1);
  EXPECT_TRUE(hasLog("Banner view failed to load an ad with error : No fill. (code 3)"));  // the low view's, gated
  EXPECT_FALSE(admobManager::FirstBanner_Medium_Ecpm);
  EXPECT_TRUE(admobManager::FirstBanner_Low_Ecpm);
  EXPECT_EQ(tc::AdController::statusOfSmallBanner1, tc::AdsLoadingStatus::NoInventory);
  EXPECT_FALSE(m->check_SmallBanner1_isReady());
  // Not tried again: the entry of the medium load is still there, but nothing invokes it.
  tick(60);
  // Four views in all: the medium and low ones of small banner 1, one for small banner 2 and one
  // for the big banner. A retry would make a fifth.
  EXPECT_EQ(calls("network BannerView.create"), 4);
}

// ---- the app-open ad ---------------------------------------------------------------------

class AppOpenAgeTest : public AdsTest, public ::testing::WithParamInterface<std::pair<int64_t, bool>> {};

TEST_P(AppOpenAgeTest, AnAdIsAvailableWhileYoungerThanFourHours) {
  // The network keeps the ad longer than the game does, so only the game's limit counts here.
  startAds({{"defaults", {{"latency", 0.2}}}, {"formats", {{"app_open", {{"expires_after", 86400}}}}}});
  load(json::array({{{"name", "appOpen"}, {"AppOpenAD_Manager", json::object()}}}));
  tick();  // it starts
  auto* m = tc::AppOpenAD_Manager::instance;
  ASSERT_NE(m, nullptr);
  ASSERT_GT(tickUntil([&] { return m->ad != nullptr; }, 60), 0);
  // The ad already has some age by now, so it is measured and taken off the step below. The age
  // then equals the row's value to the microsecond; for the row 0 the clock goes back.
  auto age = services->runtime().utcNow() - m->loadTime;
  services->runtime().advanceWallClock(std::chrono::microseconds(GetParam().first) -
                                       std::chrono::duration_cast<std::chrono::microseconds>(age));
  // Checked without a tick in between, since a single microsecond separates the two middle rows.
  EXPECT_EQ(m->IsAdAvailable(), GetParam().second);
  m->showAppOpen();
  EXPECT_EQ(tc::adOverlayFullScreenFormat() == "app_open", GetParam().second);
  EXPECT_EQ(calls("network app_open.load"), 1);  // an old ad is kept, not reloaded
}

// In microseconds: 3600 * 1000000 is 3,600,000,000, more than a 32-bit int holds, hence the LL.
constexpr int64_t kHour = 3600LL * 1000000;
INSTANTIATE_TEST_SUITE_P(AppOpen, AppOpenAgeTest,
                         ::testing::Values(std::pair<int64_t, bool>{0, true},
                                           std::pair<int64_t, bool>{4 * kHour - 1, true},
                                           std::pair<int64_t, bool>{4 * kHour, false},
                                           std::pair<int64_t, bool>{5 * kHour, false}));

TEST_F(AdsLayerTest, ASecondAppOpenManagerRemovesItsOwnObject) {
  startAds(json::object());
  load(json::array({{{"name", "first"}, {"AppOpenAD_Manager", json::object()}}}));
  tick();
  auto* first = tc::AppOpenAD_Manager::instance;
  load(json::array({{{"name", "second"}, {"AppOpenAD_Manager", json::object()}}}));
  // The second object starts in a frame of its own and its removal has to take effect, so two
  // frames pass before the lookup.
  tick(2);
  EXPECT_EQ(tc::AppOpenAD_Manager::instance, first);
  EXPECT_EQ(engine->find("second", true), nullptr);
  EXPECT_NE(engine->find("first", true), nullptr);
  // The duplicate must go before it asks for an ad, so the only load is the first manager's.
  EXPECT_EQ(calls("network app_open.load"), 1);
}

TEST_F(AdsLayerTest, AnAppOpenAdThatFailsToOpenIsDroppedAndAnotherLoaded) {
  startAds({{"defaults", {{"latency", 0.2}}}, {"formats", {{"app_open", {{"outcomes", {"open_failure", "fill"}}}}}}});
  load(json::array({{{"name", "appOpen"}, {"AppOpenAD_Manager", json::object()}}}));
  tick();  // it starts
  auto* m = tc::AppOpenAD_Manager::instance;
  ASSERT_NE(m, nullptr);
  ASSERT_GT(tickUntil([&] { return m->ad != nullptr; }, 60), 0);
  m->showAppOpen();
  EXPECT_FALSE(tc::adOverlayCoversGame());
  tick(3);
  // Three frames are 0.05 s and the new load takes 0.2 s, so the ad is still null although the
  // second request, counted below, has already gone out.
  EXPECT_EQ(m->ad, nullptr);
  EXPECT_FALSE(m->isShowingAd);
  EXPECT_EQ(calls("network app_open.load"), 2);
  ASSERT_GT(tickUntil([&] { return m->ad != nullptr; }, 60), 0);
  m->showAppOpen();
  EXPECT_EQ(tc::adOverlayFullScreenFormat(), "app_open");
}

// ---- the consent flow ------------------------------------------------------------------

struct ConsentFailure {
  // The key in the consent profile that the test sets to "error"; the other steps keep their
  // normal result.
  const char* step;
  const char* error;
  // Calls expected at the network. A step that fails still counts as called, so form_load expects
  // one load and no show.
  int loads, shows;
};

// Where the flow sends for a grown-up: the grown-up presses the padlock and
// passes the gate, so the form shows. False when no grown-up was asked for.
bool grownUpAnswers() {
  tc::AskGrownUp& ask = tc::AskGrownUp::get();
  if (!ask.shown()) return false;
  ask.Padlock();
  tc::ParentGate& gate = tc::ParentGate::get();
  // Key takes the digit as a number, so '7' becomes 7. The loop runs over its own copy of the
  // answer, whatever the gate does once the last digit is in.
  for (char d : std::string(gate.answer())) gate.Key(d - '0');
  return true;
}

class ConsentFailureTest : public AdsTest, public ::testing::WithParamInterface<ConsentFailure> {};

TEST_P(ConsentFailureTest, AnErrorAtAStepIsLoggedAndEndsTheFlow) {
  json c = {{"status", "required"}, {"latency", 0.1}};
  c[GetParam().step] = "error";
  startAds({{"consent", c}});
  // The screen that asks for a grown-up speaks through the sound service.
  load(json::array({{{"use", "sound_service"}}, {{"name", "gdpr"}, {"Larkspurmint_GDPR", json::object()}}}));
  tick(60);
  // A grown-up is asked for only once a form has loaded, so the rows that fail earlier must find
  // nobody to answer.
  EXPECT_EQ(grownUpAnswers(), GetParam().shows == 1);
  tick(60);
  EXPECT_EQ(errors, std::vector<std::string>{GetParam().error});
  EXPECT_EQ(calls("network consent.update"), 1);
  EXPECT_EQ(calls("network consent.form.load"), GetParam().loads);
  EXPECT_EQ(calls("network consent.form.show"), GetParam().shows);
  EXPECT_FALSE(tc::adOverlayConsentFormShown());
}

// The rows follow the flow, each failing one step later, so the loads and shows go from 0, 0 to 1,
// 0 to 1, 1.
INSTANTIATE_TEST_SUITE_P(
    Consent, ConsentFailureTest,
    ::testing::Values(ConsentFailure{"update", "Consent information update failed: internal error.", 0, 0},
                      ConsentFailure{"form_load", "The consent form could not be loaded: internal error.", 1, 0},
                      ConsentFailure{"form_show", "The consent form could not be shown: internal error.", 1, 1}));

TEST_F(AdsLayerTest, TheConsentRequestTakesItsSettingsFromTheConfiguration) {
  startAds(json::object());
  tc::consent::ConsentRequestParameters p = tc::loadConsentSettings();
  EXPECT_FALSE(p.tagForUnderAgeOfConsent);
  EXPECT_EQ(p.debugSettings.debugGeography, tc::consent::DebugGeography::EEA);
  EXPECT_TRUE(p.debugSettings.testDeviceHashedIds.empty());
  load(json::array({{{"name", "gdpr"}, {"Larkspurmint_GDPR", json::object()}}}));
  tick();
  EXPECT_EQ(calls("network consent.update"), 1);
}

}  // namespace

namespace {

// ---- the privacy choice of the parents' corner ---------------------------------------

struct PrivacyCase {
  const char* what;
  json consent;
  bool available;     // the corner offers the choice
  const char* error;  // "" when the form shows
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// it makes a failing row print its name.
void PrintTo(const PrivacyCase& c, std::ostream* os) { *os << c.what; }

class PrivacyOptionsTest : public AdsTest, public ::testing::WithParamInterface<PrivacyCase> {};

TEST_P(PrivacyOptionsTest, TheFormShowsAgainWhereConsentAppliesAndAnErrorSaysWhyNot) {
  startAds({{"consent", GetParam().consent}});
  // The objects come back in the order given, so made[1] below is the gdpr object.
  auto made = load(json::array({{{"use", "sound_service"}}, {{"name", "gdpr"}, {"Larkspurmint_GDPR", json::object()}}}));
  tick(30);  // the update, and the flow's own form where consent is required
  if (grownUpAnswers()) {
    tick(2);
    ASSERT_TRUE(tc::adOverlayConsentFormShown());
    tc::consent::ConsentService::current()->answer(tc::consent::ConsentService::Answer::Consent);
    tick(30);
  }
  // With the flow's own form gone, a form seen after this point can only come from the privacy
  // choice.
  ASSERT_FALSE(tc::adOverlayConsentFormShown());
  EXPECT_EQ(tc::ads::privacyOptionsAvailable(), GetParam().available);
  // The outer optional tells whether the callback ran, the inner one whether it brought an error.
  // A success is therefore an outer value that holds an empty inner one.
  std::optional<std::optional<std::string>> done;
  tc::ads::showPrivacyOptions(*made[1]->get<tc::Larkspurmint_GDPR>(), [&](std::optional<std::string> e) { done = e; });
  tick(30);
  if (*GetParam().error) {
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->value_or(""), GetParam().error);
    EXPECT_FALSE(tc::adOverlayConsentFormShown());
    return;
  }
  // The callback waits for the answer, so it must not have run while the form is still open.
  EXPECT_FALSE(done.has_value());
  ASSERT_TRUE(tc::adOverlayConsentFormShown());
  tc::consent::ConsentService::current()->answer(tc::consent::ConsentService::Answer::NoConsent);
  tick(2);
  ASSERT_TRUE(done.has_value());
  EXPECT_FALSE(done->has_value());
  // The first form was answered with consent, so this value can only come from the second answer.
  EXPECT_EQ(tc::consent::ConsentService::current()->storedAnswer(), "no_consent");
}

// The last row offers the choice and still ends in an error: being available means that consent
// applies, not that the form will load.
INSTANTIATE_TEST_SUITE_P(
    Privacy, PrivacyOptionsTest,
    ::testing::Values(PrivacyCase{"consent asked", {{"status", "required"}, {"latency", 0.1}}, true, ""},
                      PrivacyCase{"not asked here",
                                  {{"status", "not_required"}, {"form_available", false}, {"latency", 0.1}},
                                  false,
                                  "No privacy options form is available."},
                      PrivacyCase{
                          "form does not load",
                          {{"status", "obtained"}, {"form_available", true}, {"form_load", "error"}, {"latency", 0.1}},
                          true,
                          "The privacy options form could not be loaded: internal error."}));

}  // namespace
