// The game frame's services: the sound service's enable step, the background
// music keeper, the ad facade and the ad controller's own operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ads/ad_controller.h"
#include "ads/ads_calling.h"
#include "ads/loading_ads.h"
#include "app/game_types.h"
#include "frame/loading.h"
#include "frame/main_menu.h"
#include "frame/setting_popup.h"
#include "platform/app_services.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "sound/bg_sound_controller.h"
#include "sound/sound_manager.h"

namespace {

using json = nlohmann::ordered_json;
// One fixed frame step, so the tests can count time in ticks: 0.5 s is 30 ticks and 0.3 s is 18.
constexpr double kFrame = 1.0 / 60.0;

// An ad controller that only records what it was asked.
class RecordingController : public tc::AdController {
 public:
  // Holds the calls in the order they came. The ready checks, the loads other than the
  // interstitial's and the hiding of the small banners leave no entry, so a test that compares the
  // whole list sees only what is pushed here.
  std::vector<std::string> calls;
  // Like the other ready checks it answers false, so to any caller that asks, no ad is there.
  bool check_InterstitialAD_isReady() override { return false; }
  void show_InterstitialAD() override { calls.push_back("show_InterstitialAD"); }
  void load_InterstitialAD() override { calls.push_back("load_InterstitialAD"); }
  bool check_SmallBanner1_isReady() override { return false; }
  void load_SmallBanner1() override {}
  void show_SmallBanner1() override { calls.push_back("show_SmallBanner1"); }
  void hide_SmallBanner1() override {}
  bool check_SmallBanner2_isReady() override { return false; }
  void load_SmallBanner2() override {}
  void show_SmallBanner2() override { calls.push_back("show_SmallBanner2"); }
  void hide_SmallBanner2() override {}
  bool check_BigBanner_IsReady() override { return false; }
  void load_BigBanner() override {}
  void show_BigBanner(tc::AdPosition) override { calls.push_back("show_BigBanner"); }
  void hide_BigBanner() override { calls.push_back("hide_BigBanner"); }
  bool check_RewardAD_isReady() override { return false; }
  void load_RewardAD() override {}
  // The delegate is dropped uncalled: no reward comes from this controller, only the record that
  // it was asked for.
  void show_RewardAD(tc::RewardUserDelegate) override { calls.push_back("show_RewardAD"); }
  void load_RewardInterstitialAD() override {}
  void show_RewardInterstitialAD(tc::RewardUserDelegate) override { calls.push_back("show_RewardInterstitialAD"); }
  bool check_RewardInterstitial_isReady() override { return false; }
};

// Gives each test its own engine on its own empty directory, and gathers that engine's ad and
// error trace lines for the test to compare.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    // The registry outlives the single test, so the type is added only the first time. The string
    // is the key under which the scene data below asks for the component, and the second template
    // argument gives the base type it stands in for.
    if (!tc::Registry::get().has<RecordingController>())
      tc::Registry::get().add<RecordingController, tc::AdController>("RecordingController");
    // The process id keeps test programs running side by side apart, the counter keeps the tests
    // within one program apart. Stored preferences of one test therefore cannot reach the next.
    dir = (std::filesystem::temp_directory_path() /
           ("tc-frame-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
    std::filesystem::create_directories(dir);
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, dir, true, 1});
    // Belongs to this engine's trace: a test that builds a second engine must listen again if it
    // wants that engine's lines. An ad line is kept as layer and operation, for example
    // "facade:ShowInterstitial".
    engine->trace().listen([this](const json& l) {
      if (l.value("kind", "") == "ad") adOps.push_back(l.value("layer", "") + ":" + l.value("op", ""));
      if (l.value("kind", "") == "error") errors.push_back(l.value("text", ""));
    });
  }
  void TearDown() override {
    // The engine goes first, while its directory and the vectors its listener writes to still
    // exist.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  // Adds the objects to the running scene without replacing it, so a test can load a second batch
  // beside the first.
  std::vector<tc::SceneObject*> load(const json& objects) {
    return engine->addSceneData("test", json{{"objects", objects}});
  }
  json soundService() { return {{"use", "sound_service"}}; }
  std::string dir;
  // Shared by all tests of the process, since gtest builds a new fixture object for each one; an
  // ordinary member would start at 0 every time.
  static inline int counter = 0;
  std::unique_ptr<tc::Engine> engine;
  std::vector<std::string> adOps, errors;
};

TEST_F(FrameTest, SoundServiceStoresFullVolumesOnAFreshInstallAndLeavesSourcesAlone) {
  load(json::array({soundService()}));
  tc::SoundManager* sm = tc::SoundManager::instance;
  ASSERT_NE(sm, nullptr);
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("Sound"), 1.0f);
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("Music"), 1.0f);
  EXPECT_FLOAT_EQ(sm->audio_src_Bg->volume, 1.0f);  // as set in the scene
  EXPECT_TRUE(errors.empty());
}

TEST_F(FrameTest, SoundServiceAppliesStoredVolumesWithoutChangingThem) {
  // Stored before the load, because the service applies the volumes as it comes up. The two values
  // differ so that a mix-up of the keys would show: 0.3 must reach the effect sources and 0.6 the
  // background.
  engine->prefs().setFloat("Sound", 0.3f);
  engine->prefs().setFloat("Music", 0.6f);
  load(json::array({soundService()}));
  tc::SoundManager* sm = tc::SoundManager::instance;
  EXPECT_FLOAT_EQ(sm->audio_src_Other->volume, 0.3f);
  EXPECT_FLOAT_EQ(sm->audio_src_Tool->volume, 0.3f);
  EXPECT_FLOAT_EQ(sm->audio_src_Bg->volume, 0.6f);
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("Sound"), 0.3f);
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("Music"), 0.6f);
}

TEST_F(FrameTest, TheSettingsIntegerUnderMusicSurvivesTheSoundServiceFloat) {
  // The same key is used as an integer by the settings and as a float by the sound service. The
  // store has to keep the two apart: afterwards the integer still reads 0 while the float reads 1.
  engine->prefs().setInt("Music", 0);  // sound effects switched off in the settings
  load(json::array({soundService()}));
  EXPECT_EQ(engine->prefs().getInt("Music"), 0);
  // The switch is not a volume: the music's volume starts full, as on a fresh install.
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("Music"), 1.0f);
  EXPECT_FLOAT_EQ(tc::SoundManager::instance->audio_src_Bg->volume, 1.0f);  // as set in the scene
}

TEST_F(FrameTest, ExtraSoundsEndAtFullVolumeAfterStopThenPlay) {
  load(json::array({soundService(), {{"name", "extra"}, {"AudioSource", {{"volume", 0.4}}}}}));
  tc::SoundManager* sm = tc::SoundManager::instance;
  sm->ExtraSound = {engine->find("extra")->get<tc::AudioSource>()};
  sm->StopExtraSounds();
  EXPECT_FLOAT_EQ(sm->ExtraSound[0]->volume, 0.0f);
  sm->PlayExtraSounds();
  // Playing again sets full volume and does not bring back the 0.4 the scene gave the source.
  EXPECT_FLOAT_EQ(sm->ExtraSound[0]->volume, 1.0f);
}

TEST_F(FrameTest, PlayEffectOverlapsAndPlayLoopReplaces) {
  load(json::array({soundService()}));
  tc::SoundManager* sm = tc::SoundManager::instance;
  // The cast is unchecked and holds only as long as the engine in this configuration runs on
  // NullAudio, whose record of played clips the test reads.
  auto& audio = static_cast<tc::NullAudio&>(engine->audio());
  const tc::AudioClip* oven = engine->assets().audio("sfx/oven_hum");
  sm->PlayEffect(sm->buttonClick);
  sm->PlayEffect(sm->SelectClick);
  sm->PlayLoop(engine->assets().audio("sfx/grinder"));
  sm->PlayLoop(oven);
  // The record also holds the two loops, so only one-shot entries are counted. Both effects must
  // be there, while the loop source ends with the later clip alone.
  int oneShots = 0;
  for (auto& p : audio.played()) oneShots += p.oneShot ? 1 : 0;
  EXPECT_EQ(oneShots, 2);
  EXPECT_EQ(audio.current(sm->loopSource->id()), oven->name);
}

TEST_F(FrameTest, ASecondMusicKeeperRemovesItsOwnObject) {
  load(json::array({{{"use", "bg_music"}}}));
  tc::BgSoundController* first = tc::BgSoundController::instance;
  ASSERT_NE(first, nullptr);
  load(json::array({{{"use", "bg_music"}, {"name", "BgSound copy"}}}));
  // Gives the copy a frame in which to be removed before it is looked for.
  tick();
  EXPECT_EQ(tc::BgSoundController::instance, first);
  // With true the search also finds inactive objects, so null means the copy is gone and not
  // merely switched off.
  EXPECT_EQ(engine->find("BgSound copy", true), nullptr);
  auto& audio = static_cast<tc::NullAudio&>(engine->audio());
  int musicStarts = 0;
  for (auto& p : audio.played()) musicStarts += p.clip == "music/kitchen_loop" ? 1 : 0;
  EXPECT_EQ(musicStarts, 1);  // the copy never started its music
  engine->loadSceneNow("engine_demo_done");
  EXPECT_EQ(tc::BgSoundController::instance, first);  // persistent across loads
}

TEST_F(FrameTest, ASecondFacadeDoesNotReplaceTheFirst) {
  load(json::array({{{"name", "first"}, {"AdsCalling", json::object()}}}));
  tc::AdsCalling* first = tc::AdsCalling::instance;
  load(json::array({{{"name", "second"}, {"AdsCalling", json::object()}}}));
  EXPECT_EQ(tc::AdsCalling::instance, first);
  engine->loadSceneNow("engine_demo_done");
  EXPECT_EQ(tc::AdsCalling::instance, first);
  // Only the first facade is carried over a scene load; the second goes with its scene.
  EXPECT_EQ(engine->find("second", true), nullptr);
}

TEST_F(FrameTest, TheFacadeWithoutAControllerDoesNothingButIsTraced) {
  load(json::array({{{"name", "facade"}, {"AdsCalling", json::object()}}}));
  tc::ads::ShowInterstitial();
  tc::ads::showBanner();
  // One second, well past the half second after which a shown interstitial is followed by its
  // load, so that late step must also cope with there being no controller.
  tick(60);
  EXPECT_EQ(adOps, (std::vector<std::string>{"facade:ShowInterstitial", "facade:showBanner"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(FrameTest, ShowInterstitialShowsThenLoadsHalfASecondLater) {
  load(json::array({{{"name", "facade"}, {"AdsCalling", json::object()}},
                    {{"name", "ctrl"}, {"RecordingController", json::object()}}}));
  auto* c = engine->find("ctrl")->get<RecordingController>();
  tc::ads::ShowInterstitial();
  tc::ads::ShowInterstitial();  // twice within 0.5 s: two loads follow
  EXPECT_EQ(c->calls, (std::vector<std::string>{"show_InterstitialAD", "show_InterstitialAD"}));
  // 29 frames are about 0.483 s, just short of the delay; the one tick further down completes 0.5
  // s. Each of the two calls has its own pending load, and both fall due in that frame.
  tick(29);
  EXPECT_EQ(c->calls.size(), 2u);
  tick(1);
  EXPECT_EQ(c->calls, (std::vector<std::string>{"show_InterstitialAD", "show_InterstitialAD", "load_InterstitialAD",
                                                "load_InterstitialAD"}));
}

TEST_F(FrameTest, RewardedFormatsAlternateWhetherOrNotAnAdWasShown) {
  load(json::array({{{"name", "ctrl"}, {"RecordingController", json::object()}}}));
  auto* c = engine->find("ctrl")->get<RecordingController>();
  // The controller shows nothing and reports nothing ready, yet each request moves the turn on.
  c->showRewardAds_Both_Interstitial_Video([] {});
  c->showRewardAds_Both_Interstitial_Video([] {});
  // Takes its turn in the same alternation: as the third request it gets the rewarded ad again,
  // not the rewarded interstitial.
  c->ShowRewardVideo();
  EXPECT_EQ(c->calls, (std::vector<std::string>{"show_RewardAD", "show_RewardInterstitialAD", "show_RewardAD"}));
  EXPECT_EQ(c->rewardAlternation(), 1);
}

// The flag goes to ShowInt as its second argument. It changes when the overlay disappears, not
// when the callback comes.
struct OverlayCase {
  bool timeScaled;
  int hiddenAtFrame;  // after activation
};

class ShowIntTest : public FrameTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(ShowIntTest, OverlayShowsTheAdAndCallsBackAtPointThreeSeconds) {
  // The two objects name each other: the controller's Loading is the overlay, and the overlay's
  // handler is the controller. The overlay starts inactive and ShowInt has to activate it.
  load(json::array({{{"name", "ctrl"}, {"RecordingController", {{"Loading", "overlay"}}}},
                    {{"name", "overlay"}, {"active", false}, {"LoadingAds", {{"handler", "ctrl"}}}}}));
  auto* c = engine->find("ctrl")->get<RecordingController>();
  tc::SceneObject* overlay = engine->find("overlay", true);
  int calledAt = -1;
  // The callback captures this variable by reference and the loop below counts with it, so
  // calledAt receives the number of the frame in which the callback ran. A call made inside
  // ShowInt itself would give 0, and no call leaves -1.
  int frame = 0;
  c->ShowInt([&] { calledAt = frame; }, GetParam().timeScaled);
  EXPECT_TRUE(overlay->activeInHierarchy());
  int hiddenAt = -1;
  for (frame = 1; frame <= 40; ++frame) {
    tick();
    if (hiddenAt < 0 && !overlay->activeInHierarchy()) hiddenAt = frame;
  }
  EXPECT_EQ(calledAt, 18);  // 0.2 + 0.1 s at 60 frames a second
  EXPECT_EQ(hiddenAt, GetParam().hiddenAtFrame);
  EXPECT_EQ(c->calls, std::vector<std::string>{"show_InterstitialAD"});
}

TEST_F(FrameTest, TheSettingsTogglesPersistAcrossARestart) {
  engine->loadSceneNow("MainMenu");
  tick();
  auto* popup = engine->findObjectOfType<tc::SettingPopup>();
  ASSERT_NE(popup, nullptr);
  popup->MusicBtn();   // sound effects off
  popup->VolumeBtn();  // music off
  // Destroyed before its successor is built. Assignment alone would construct the second engine
  // while the first was still alive on the same directory.
  engine.reset();      // the player quits

  engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, dir, true, 1});
  engine->loadSceneNow("MainMenu");
  tick();
  // The earlier pointer died with the first engine, so the popup is looked up anew.
  popup = engine->findObjectOfType<tc::SettingPopup>();
  EXPECT_EQ(engine->prefs().getInt("Music"), 0);
  EXPECT_EQ(engine->prefs().getInt("Volume"), 0);
  EXPECT_EQ(popup->SoundButton->object().get<tc::Image>()->sprite, popup->SoundOff);
  EXPECT_EQ(popup->MusicButton->object().get<tc::Image>()->sprite, popup->MusicOff);
  EXPECT_FLOAT_EQ(tc::SoundManager::instance->effectSource->volume, 0);
  EXPECT_FLOAT_EQ(engine->find("BgSound")->get<tc::AudioSource>()->volume, 0);
  // The toggle starts from the restored state: one press turns the effects on again.
  popup->MusicBtn();
  EXPECT_FLOAT_EQ(tc::SoundManager::instance->effectSource->volume, 1);
}

// A kitchen slowed to 0.8 (or quickened to 1.2) goes on at its pace after a
// visit to the settings; the panel pauses it meanwhile.
TEST_F(FrameTest, ClosingTheSettingsGivesBackTheTimeScaleTheSceneHad) {
  engine->loadSceneNow("MainMenu");
  tick();
  auto* popup = engine->findObjectOfType<tc::SettingPopup>();
  ASSERT_NE(popup, nullptr);
  // All rounds use the same popup, so each closing must give back the scale found at its own
  // opening and not one kept from an earlier round.
  for (float before : {0.8f, 1.2f, 1.0f}) {
    engine->setTimeScale(before);
    popup->settingPanelOpen();
    EXPECT_FLOAT_EQ(engine->time().timeScale, 0.0f) << "from " << before;
    tick(30);
    popup->settingPanelClose();
    EXPECT_FLOAT_EQ(engine->time().timeScale, before);
  }
}

TEST_F(FrameTest, TheLoadingScreenRunsInRealTimeWhateverTheSceneBeforeSet) {
  // Starting from 0 is the hard case: a loading screen that kept that scale would stand still.
  for (float before : {0.0f, 0.8f, 1.2f}) {
    engine->setTimeScale(before);
    tc::Loading::LoadingScene("MainMenu");
    tick();  // the load happens at the end of the frame
    ASSERT_EQ(engine->sceneName(), "Loading");
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f) << "after " << before;
    tick(148);  // 2.5 s, less a frame or two of rounding in the summed fill
    EXPECT_EQ(engine->sceneName(), "Loading") << "after " << before;
    // Brings the count to 151 ticks, about 2.52 s, where the 148 before were about 2.47 s; the
    // switch at 2.5 s has to fall between.
    tick(3);
    EXPECT_EQ(engine->sceneName(), "MainMenu") << "after " << before;
  }
}

TEST_F(FrameTest, TheRateButtonOpensTheShippedStoreWithoutAnError) {
  engine->app().setIdentifier("com.example.chefs");
  EXPECT_EQ(tc::_1MainMenu::storePageUrl(), "https://play.google.com/store/apps/details?id=com.example.chefs");
  // A store setting that cannot be used also yields the default host, but with an error line. The
  // empty list shows that the shipped setting itself was accepted.
  EXPECT_EQ(errors, std::vector<std::string>{});
}

struct StoreCase {
  const char* file;   // config/store.json, or null for none
  const char* url;    // what the rate button opens
  const char* error;  // part of the error line, or "" for none
};
// Lets gtest name a failing case by its file text. The null case needs its own words, as a null
// char pointer must not be streamed.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << (c.file ? c.file : "(no store.json)"); }

class StoreHostTest : public FrameTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreHostTest, ABrokenStoreSettingNamesFileAndFieldAndTheDefaultHostServes) {
  std::string assets = dir + "/assets";
  std::filesystem::create_directories(assets + "/config");
  if (GetParam().file) std::ofstream(assets + "/config/store.json") << GetParam().file;
  // The fixture has already started an engine on the shipped assets; it is released before another
  // opens the same directory.
  engine.reset();
  engine = std::make_unique<tc::Engine>(tc::EngineConfig{assets, dir, true, 1});
  // The listener from SetUp went with the old engine's trace, so the new one needs its own.
  engine->trace().listen([this](const json& l) {
    if (l.value("kind", "") == "error") errors.push_back(l.value("text", ""));
  });
  std::string id = engine->app().identifier();
  // The parentheses matter: they join the path and the id into a std::string first, as two plain
  // character pointers cannot be added.
  EXPECT_EQ(tc::_1MainMenu::storePageUrl(), GetParam().url + ("/store/apps/details?id=" + id));
  if (*GetParam().error) {
    // Stops the test here if the count is wrong, because the next lines read errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(assets + "/config/store.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
  } else {
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

// A plain http host with a port is accepted. The others fail one step each: no file, broken JSON,
// a misspelt key, a number for text, a host with a path, and a scheme that is not for the web.
// Each falls back to the default host.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreHostTest,
    ::testing::Values(StoreCase{R"({"host": "http://127.0.0.1:8080"})", "http://127.0.0.1:8080", ""},
                      StoreCase{nullptr, "https://play.google.com", "cannot be read"},
                      StoreCase{"{ not json", "https://play.google.com", "not valid JSON"},
                      StoreCase{R"({"hots": "https://x.example"})", "https://play.google.com", "\"host\""},
                      StoreCase{R"({"host": 5})", "https://play.google.com", "host: expected a web host"},
                      StoreCase{R"({"host": "https://x.example/store"})", "https://play.google.com",
                                "found \"https://x.example/store\""},
                      StoreCase{R"({"host": "ftp://x.example"})", "https://play.google.com", "host: expected"}));

// The callback comes at frame 18 in both cases. The time-scaled overlay hides in that same frame,
// the other six frames later, at 24 frames or 0.4 s.
INSTANTIATE_TEST_SUITE_P(TimeScaledOrNot, ShowIntTest,
                         ::testing::Values(OverlayCase{true, 18}, OverlayCase{false, 24}));

}  // namespace
