// For parents: the parental gate (its question, its count of wrong answers and
// its rest, the pause it makes and undoes, callbacks that die with their owner),
// the screen that asks for a grown-up in front of it, and the parents'
// corner's volumes beside the settings panel's switches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "ads/ad_policy.h"
#include "app/game_types.h"
#include "frame/ask_grown_up.h"
#include "frame/game_manager.h"
#include "frame/one_tap.h"
#include "frame/parent_gate.h"
#include "frame/parents_corner.h"
#include "frame/privacy_text.h"
#include "frame/setting_popup.h"
#include "frame/tap_to_carry.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "sound/sound_manager.h"

namespace {

using json = nlohmann::ordered_json;
constexpr double kFrame = 1.0 / 60.0;

class ParentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    dir = (std::filesystem::temp_directory_path() /
           ("tc-parents-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
    std::filesystem::create_directories(dir);
    start();
  }
  void TearDown() override {
    engine.reset();
    tc::GameManager::Instance().ForUI = false;
    std::filesystem::remove_all(dir);
  }
  void start() {
    engine.reset();
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, dir, true, 1});
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  // Something that leaves the game, with a count of how often it was taken.
  tc::Component& way() {
    auto made =
        engine->addSceneData("test", json{{"objects", json::array({{{"name", "way"}, {"Text", json::object()}}})}});
    return *made[0]->get<tc::Text>();
  }
  void ask(tc::Component& owner) {
    tc::ParentGate::ask(
        owner, [this] { ++passed; }, [this] { ++declined; });
  }
  tc::ParentGate& gate() { return tc::ParentGate::get(); }
  void answer(const std::string& digits) {
    for (char d : digits) gate().Key(d - '0');
  }
  std::string wrong() {
    std::string w = gate().answer();
    w[3] = static_cast<char>('0' + (w[3] - '0' + 1) % 10);
    return w;
  }

  std::string dir;
  static inline int counter = 0;
  std::unique_ptr<tc::Engine> engine;
  int passed = 0, declined = 0;
};

TEST_F(ParentsTest, TheNumberIsAskedInWordsAndIsNewAfterEachWrongAnswer) {
  EXPECT_EQ(tc::ParentGate::inWords("7251"), "seven, two, five, one");
  EXPECT_EQ(tc::ParentGate::inWords("0009"), "zero, zero, zero, nine");
  ask(way());
  ASSERT_TRUE(gate().shown());
  std::string first = gate().answer();
  ASSERT_EQ(first.size(), 4u);
  EXPECT_NE(gate().question->text.find(tc::ParentGate::inWords(first)), std::string::npos) << gate().question->text;
  answer(wrong());
  EXPECT_TRUE(gate().shown());
  EXPECT_NE(gate().answer(), first);
  EXPECT_NE(gate().question->text.find(tc::ParentGate::inWords(gate().answer())), std::string::npos);
  // A digit taken back and typed again: only four digits make an answer.
  gate().Key(gate().answer()[0] == '0' ? 1 : 0);
  gate().Erase();
  answer(gate().answer());
  EXPECT_FALSE(gate().shown());
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(declined, 0);
}

TEST_F(ParentsTest, ThreeWrongAnswersInARowCloseTheGateAcrossOpeningsAndItRests) {
  tc::Component& owner = way();
  ask(owner);
  answer(wrong());
  gate().Close();  // closing does not start the count again
  EXPECT_EQ(declined, 1);
  ask(owner);
  answer(wrong());
  answer(wrong());
  EXPECT_FALSE(gate().shown());
  EXPECT_EQ(declined, 2);
  EXPECT_TRUE(gate().resting());
  // Asked again during the rest: it shows, with no number and no keys to press.
  ask(owner);
  EXPECT_TRUE(gate().shown());
  EXPECT_FALSE(gate().keypad->interactable);
  EXPECT_TRUE(gate().gatePresses(tc::GateAnswer::Right).empty());
  answer("0000");
  EXPECT_TRUE(gate().shown());
  tick(static_cast<int>(gate().restAfterWrongAnswers / kFrame) + 1);
  EXPECT_FALSE(gate().resting());
  EXPECT_TRUE(gate().keypad->interactable);
  answer(gate().answer());
  EXPECT_EQ(passed, 1);
}

TEST_F(ParentsTest, TheGatePausesTheGameAndPutsBackWhatItFound) {
  engine->addSceneData("test", json{{"objects", json::array({{{"use", "sound_service"}}})}});
  tc::SoundManager& sm = *tc::SoundManager::instance;
  sm.loopSource->setVolume(0.7f);
  engine->setTimeScale(0.8f);  // a kitchen's speed
  ask(way());
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0);
  EXPECT_TRUE(tc::GameManager::Instance().ForUI);
  EXPECT_FLOAT_EQ(sm.loopSource->volume, 0);
  gate().Close();
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0.8f);
  EXPECT_FALSE(tc::GameManager::Instance().ForUI);
  EXPECT_FLOAT_EQ(sm.loopSource->volume, 0.7f);
}

TEST_F(ParentsTest, AWayOutWhoseOwnerIsGoneIsNotTakenAndTheGateGoesOnWorking) {
  tc::Component& owner = way();
  ask(owner);
  ask(way());  // a second request while it asks: the first one stands
  engine->destroy(&owner.object());
  tick();
  answer(gate().answer());
  EXPECT_FALSE(gate().shown());
  EXPECT_EQ(passed, 0);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
  // The gate outlives a scene change and serves the next scene.
  engine->loadSceneNow("MainMenu");
  ask(way());
  answer(gate().answer());
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(engine->findObjectsOfType<tc::ParentGate>(true).size(), 1u);
}

// The screen before a grown-up's question: it says its line (not over itself),
// keeps the game paused, rests its pulses when left waiting, stays up through
// a closed gate and a wrong answer, and lets the question through only after
// the gate's right answer.
TEST_F(ParentsTest, TheScreenThatAsksForAGrownUpLetsTheQuestionThroughOnlyPastTheGate) {
  engine->addSceneData("test", json{{"objects", json::array({{{"use", "sound_service"}}})}});
  int said = 0;
  engine->trace().listen([&](const nlohmann::json& l) {
    if (l.value("kind", "") == "sound" && l.value("clip", "") == "voice/ask_grown_up") ++said;
  });
  int came = 0;
  tc::AskGrownUp::ask(way(), [&] { ++came; });
  tc::AskGrownUp& screen = tc::AskGrownUp::get();
  ASSERT_TRUE(screen.shown());
  tick();  // said as the title comes on screen
  EXPECT_EQ(said, 1);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0);
  screen.SayAgain();
  EXPECT_EQ(said, 1) << "said over itself";
  tick(static_cast<int>(tc::AskGrownUp::kSayAgainAfter / kFrame) + 1);
  screen.SayAgain();
  EXPECT_EQ(said, 2);
  // Left waiting, the pulses rest; a press wakes them.
  EXPECT_FALSE(screen.resting());
  tick(static_cast<int>(screen.restAfter / kFrame) + 1);
  EXPECT_TRUE(screen.resting());
  screen.SayAgain();
  EXPECT_FALSE(screen.resting());
  EXPECT_EQ(said, 3);

  screen.Padlock();
  ASSERT_TRUE(gate().shown());
  gate().Close();
  EXPECT_TRUE(screen.shown());
  EXPECT_EQ(said, 4) << "said again when the gate closes";
  screen.Padlock();
  answer(wrong());
  EXPECT_TRUE(gate().shown());
  EXPECT_EQ(came, 0);
  answer(gate().answer());
  EXPECT_FALSE(gate().shown());
  EXPECT_FALSE(screen.shown());
  EXPECT_EQ(came, 1);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(tc::GameManager::Instance().ForUI);
  screen.Padlock();  // gone: a late press asks nothing
  EXPECT_FALSE(gate().shown());
}

TEST_F(ParentsTest, AQuestionWhoseOwnerIsGoneIsNotAskedAndTheScreenGoes) {
  tc::Component& owner = way();
  int came = 0;
  tc::AskGrownUp::ask(owner, [&] { ++came; });
  tc::AskGrownUp::ask(way(), [&] { came += 10; });  // a second request while it shows: the first one stands
  engine->destroy(&owner.object());
  tick();
  tc::AskGrownUp::get().Padlock();
  answer(gate().answer());
  EXPECT_FALSE(tc::AskGrownUp::get().shown());
  EXPECT_EQ(came, 0);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
}

class CornerTest : public ParentsTest {
 protected:
  void SetUp() override {
    ParentsTest::SetUp();
    menu();
  }
  void menu() {
    engine->loadSceneNow("MainMenu");
    tick();
    popup = engine->findObjectOfType<tc::SettingPopup>();
    corner = engine->findObjectOfType<tc::ParentsCorner>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(corner, nullptr);
  }
  float music() { return engine->find("BgSound")->get<tc::AudioSource>()->volume; }
  float effects() { return tc::SoundManager::instance->effectSource->volume; }
  const tc::Sprite* spriteOf(tc::Button& b) { return b.object().get<tc::Image>()->sprite; }
  tc::SettingPopup* popup = nullptr;
  tc::ParentsCorner* corner = nullptr;
};

TEST_F(CornerTest, VolumesAndSwitchesNeverLoseEachOthersValuesAcrossARestart) {
  corner->MusicStep(2);
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("Music"), 0.6f);
  EXPECT_FLOAT_EQ(music(), 0.8f * 0.6f);
  corner->SoundStep(0);
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("Sound"), 0.2f);
  EXPECT_FLOAT_EQ(effects(), 0.2f);
  popup->VolumeBtn();  // music off on the settings panel
  popup->MusicBtn();   // effects off
  EXPECT_FLOAT_EQ(music(), 0);
  EXPECT_FLOAT_EQ(effects(), 0);
  EXPECT_FLOAT_EQ(engine->prefs().getFloat("Music"), 0.6f);
  EXPECT_EQ(engine->prefs().getInt("Music"), 0);

  start();  // the player quits and comes back
  menu();
  EXPECT_FLOAT_EQ(music(), 0);
  EXPECT_FLOAT_EQ(effects(), 0);
  EXPECT_EQ(spriteOf(*popup->MusicButton), popup->MusicOff);
  popup->VolumeBtn();
  popup->MusicBtn();
  EXPECT_FLOAT_EQ(music(), 0.8f * 0.6f);
  EXPECT_FLOAT_EQ(effects(), 0.2f);
  // The loop source too, once the panel lets the game run again.
  popup->settingPanelOpen();
  popup->settingPanelClose();
  EXPECT_FLOAT_EQ(tc::SoundManager::instance->loopSource->volume, 0.2f);
}

TEST_F(CornerTest, ChoosingAVolumeTurnsItsSwitchOnAndBothPanelsShowTheSame) {
  popup->VolumeBtn();
  EXPECT_EQ(engine->prefs().getInt("Volume"), 0);
  corner->MusicStep(4);
  EXPECT_EQ(engine->prefs().getInt("Volume"), 1);
  EXPECT_FLOAT_EQ(music(), 0.8f);
  EXPECT_EQ(spriteOf(*popup->MusicButton), popup->MusicOn);
  EXPECT_EQ(spriteOf(*corner->musicSwitch), popup->MusicOn);
  corner->SoundSwitch();
  EXPECT_EQ(spriteOf(*popup->SoundButton), popup->SoundOff);
  EXPECT_EQ(spriteOf(*corner->soundSwitch), popup->SoundOff);
  // Off: the steps are dark, the volume is kept.
  for (auto& step : corner->soundSteps) EXPECT_EQ(step->sprite, corner->stepOff);
  corner->SoundSwitch();
  for (auto& step : corner->soundSteps) EXPECT_EQ(step->sprite, corner->stepOn);
}

// One-finger play: on when nothing is stored, switched off and on by the
// corner's switch, which shows its state; the engine's input reads the same
// preference at each tap, also after a restart.
TEST_F(CornerTest, TheTapSwitchTurnsOneFingerPlayOffAndOnForTheInputToo) {
  tc::installTapToCarry(*engine);
  EXPECT_TRUE(engine->input().tapToCarry());
  corner->TapSwitch();
  EXPECT_EQ(engine->prefs().getInt(tc::kTapToCarryPref, 1), 0);
  EXPECT_FALSE(engine->input().tapToCarry());
  EXPECT_EQ(spriteOf(*corner->tapSwitch), corner->tapOff);
  // Its note no longer tells to tap.
  EXPECT_EQ(corner->tapNote->text, tc::ParentsCorner::kTapNoteOff);

  start();  // the parent set it and the child plays on another day
  menu();
  tc::installTapToCarry(*engine);
  EXPECT_FALSE(engine->input().tapToCarry());
  corner->openCorner();
  answer(gate().answer());
  ASSERT_TRUE(corner->isOpen());
  EXPECT_EQ(spriteOf(*corner->tapSwitch), corner->tapOff);
  corner->TapSwitch();
  EXPECT_EQ(engine->prefs().getInt(tc::kTapToCarryPref, 0), 1);
  EXPECT_TRUE(engine->input().tapToCarry());
  EXPECT_EQ(spriteOf(*corner->tapSwitch), corner->tapOn);
  EXPECT_EQ(corner->tapNote->text, tc::ParentsCorner::kTapNoteOn);
}

// One-tap play: off when nothing is stored, switched on and off by the
// corner's switch, which shows its state; the choice is kept for the next start.
TEST_F(CornerTest, TheOneTapSwitchIsOffUntilAGrownUpTurnsItOnAndIsRemembered) {
  EXPECT_FALSE(tc::oneTapOn());
  corner->openCorner();
  answer(gate().answer());
  ASSERT_TRUE(corner->isOpen());
  EXPECT_EQ(spriteOf(*corner->oneTapSwitch), corner->oneTapOff);
  corner->OneTapSwitch();
  EXPECT_EQ(engine->prefs().getInt(tc::kOneTapPref, 0), 1);
  EXPECT_TRUE(tc::oneTapOn());
  EXPECT_EQ(spriteOf(*corner->oneTapSwitch), corner->oneTapOn);

  start();  // another day
  menu();
  EXPECT_TRUE(tc::oneTapOn());
  corner->openCorner();
  answer(gate().answer());
  ASSERT_TRUE(corner->isOpen());
  EXPECT_EQ(spriteOf(*corner->oneTapSwitch), corner->oneTapOn);
  corner->OneTapSwitch();
  EXPECT_FALSE(tc::oneTapOn());
  EXPECT_EQ(engine->prefs().getInt(tc::kOneTapPref, 1), 0);
}

// The privacy text as the corner shows it: on a page of its own, at the size
// of every other text, turned page by page; under the family policy the
// privacy choice says there is nothing to consent to.
TEST_F(CornerTest, ThePrivacyTextShowsPageByPageInTheCorner) {
  auto flatten = [](const std::string& t) {
    std::istringstream words(t);
    std::string out, w;
    while (words >> w) out += (out.empty() ? "" : " ") + w;
    return out;
  };
  std::vector<std::string> text = tc::privacyParagraphs(TC_BUILD_ASSETS_DIR);
  tc::AdPolicy saved = tc::adPolicy();
  tc::applyAdPolicy(tc::AdPolicy::family(180, 300));
  corner->openCorner();
  answer(gate().answer());
  ASSERT_TRUE(corner->isOpen());
  EXPECT_EQ(corner->privacyNote->text, "Ads never personalised");
  EXPECT_FALSE(corner->privacyButton->isInteractable());
  EXPECT_FALSE(corner->privacyPage->activeSelf());
  corner->PreviousPrivacyPage();  // no page open: nothing
  corner->OpenPrivacyPage();
  ASSERT_TRUE(corner->privacyPage->activeInHierarchy());
  EXPECT_FALSE(corner->privacyPageBack->isInteractable());
  std::string shown, number;
  for (int k = 1;; ++k) {
    const std::string& page = corner->privacyPageText->text;
    std::istringstream lines(page);
    int n = 0;
    for (std::string l; std::getline(lines, l); ++n) EXPECT_LE(l.size(), 52u) << l;
    EXPECT_LE(n, 7) << page;
    shown += " " + page;
    number = corner->privacyPageNumber->text;
    EXPECT_EQ(number.rfind(std::to_string(k) + " / ", 0), 0u) << number;
    if (!corner->privacyPageNext->isInteractable()) break;
    ASSERT_LT(k, 20);
    corner->NextPrivacyPage();
    EXPECT_TRUE(corner->privacyPageBack->isInteractable());
  }
  std::string all;
  for (auto& p : text) all += (all.empty() ? "" : " ") + p;
  EXPECT_EQ(flatten(shown), all);
  EXPECT_GT(number.size(), 0u);
  EXPECT_EQ(number.substr(number.find('/') + 2), number.substr(0, number.find(' '))) << "ends on its last page";
  corner->NextPrivacyPage();  // past the last: nothing
  EXPECT_EQ(corner->privacyPageNumber->text, number);
  corner->PreviousPrivacyPage();
  EXPECT_NE(corner->privacyPageNumber->text, number);
  corner->ClosePrivacyPage();
  EXPECT_FALSE(corner->privacyPage->activeSelf());
  EXPECT_TRUE(corner->isOpen());
  EXPECT_EQ(corner->privacyPageTitle->text, "What the game collects");

  // How ads are chosen opens on the same pages, titled for it, written for the
  // policy in force; the privacy text opened after it has its own title again.
  corner->OpenAdsPage();
  ASSERT_TRUE(corner->privacyPage->activeInHierarchy());
  EXPECT_EQ(corner->privacyPageTitle->text, "How ads are chosen");
  std::string ads;
  for (int k = 1;; ++k) {
    ads += " " + corner->privacyPageText->text;
    if (!corner->privacyPageNext->isInteractable()) break;
    ASSERT_LT(k, 20);
    corner->NextPrivacyPage();
  }
  EXPECT_EQ(flatten(ads), flatten(tc::ParentsCorner::adsChoiceText()));
  EXPECT_NE(flatten(ads).find("never over a kitchen"), std::string::npos) << ads;
  corner->ClosePrivacyPage();
  corner->OpenPrivacyPage();
  EXPECT_EQ(corner->privacyPageTitle->text, "What the game collects");
  corner->ClosePrivacyPage();
  tc::applyAdPolicy(saved);
}

TEST(ParentsCornerText, PrivacyPagesStartWithWordsAndKeepEveryLine) {
  auto p = tc::ParentsCorner::pages({"one two three", "four five"}, 9, 2);
  EXPECT_EQ(p, (std::vector<std::string>{"one two\nthree", "four five"}));  // the blank line opens no page
  EXPECT_EQ(tc::ParentsCorner::pages({"a", "b"}, 9, 3), (std::vector<std::string>{"a\n\nb"}));
}

TEST(ParentsCornerText, HowAdsAreChosenFollowsThePolicy) {
  EXPECT_EQ(tc::ParentsCorner::wrap("one two three four", 9), "one two\nthree\nfour");
  tc::AdPolicy saved = tc::adPolicy();
  tc::applyAdPolicy(tc::AdPolicy::family(180, 300));
  std::string family = tc::ParentsCorner::adsChoiceText();
  tc::applyAdPolicy(tc::AdPolicy::standard());
  std::string standard = tc::ParentsCorner::adsChoiceText();
  tc::applyAdPolicy(saved);
  auto flat = [](std::string s) {
    for (char& c : s)
      if (c == '\n') c = ' ';
    for (size_t at; (at = s.find("\u00a0")) != std::string::npos;) s.replace(at, 2, " ");
    return s;
  };
  EXPECT_NE(flat(family).find("none in the first 3 minutes of play, then at most one every 5 minutes"),
            std::string::npos)
      << family;
  EXPECT_NE(flat(family).find("child-directed and asks for non-personalised ads"), std::string::npos);
  EXPECT_NE(flat(family).find("never over a kitchen"), std::string::npos);
  EXPECT_NE(flat(family).find("A tap on an ad asks the gate first."), std::string::npos);
  EXPECT_EQ(flat(standard).find("asks the gate"), std::string::npos);
  EXPECT_NE(flat(standard).find("An ad may show when the game opens"), std::string::npos) << standard;
}

}  // namespace
