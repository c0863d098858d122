// What the stand-in services receive, played through the real game from its
// first scene under each ad policy and consent answer, held against what the
// privacy text (assets/text/privacy.txt) says: the ad network's requests and
// the advertising identifier, the analytics events, what stays on the device.
// Then the text told the same in docs/PRIVACY.md, the README and the
// metainfo; and a script that cannot answer consent without the gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ads/ad_policy.h"
#include "ads_fixture.h"
#include "frame/privacy_text.h"
#include "platform/ads/consent.h"
#include "platform/assets.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "test_engine.h"

namespace {

using adstest::json;
namespace fs = std::filesystem;

using tctest::readFile;

// Runs of white space as one space, so texts wrapped differently compare.
std::string flat(const std::string& s) {
  std::istringstream words(s);
  std::string out, w;
  while (words >> w) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string privacyText() {
  std::string all;
  for (auto& p : tc::privacyParagraphs(TC_BUILD_ASSETS_DIR)) all += (all.empty() ? "" : " ") + p;
  return all;
}

// One ad request as the network got it: its load line and the lines of what came with it.
struct Request {
  std::string op, unit;
  bool childDirected = false, nonPersonalised = false;
  std::string deviceId;
  bool afterAnswer = false;  // made after a consent answer
  bool afterMenu = false;    // made once the main menu was up
};

struct Case {
  const char* name;
  const char* policy;
  json consent;        // the consent part of the profile
  const char* answer;  // the script lines that answer (or do not)
  bool reachesMenu;
  bool deviceIdInMenu;  // every request from the main menu on carries the identifier (and none before an answer)
  const char* says;     // what the privacy text says of it, word for word
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrivacyTest : public adstest::AdsTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The whole game from its first scene with the case's policy and profile, a
  // script played through the runner, and every network line kept in order.
  void play(const std::string& script) {
    engine->trace().listen([this](const nlohmann::json& l) {
      std::string kind = l.value("kind", "");
      if (kind == "scene" && l.value("name", "") == "MainMenu") inMenu = true;
      if (kind != "ad" || l.value("layer", "") != "network") return;
      std::string op = l.value("op", "");
      if (op == "form.answer") answered = true;
      if (op.size() > 5 && op.compare(op.size() - 5, 5, ".load") == 0) {
        requests.push_back({op, l.value("unit", "")});
        requests.back().afterAnswer = answered;
        requests.back().afterMenu = inMenu;
      } else if (op.rfind("request.", 0) == 0) {
        ASSERT_FALSE(requests.empty()) << op << " before any request";
        Request& r = requests.back();
        if (op == "request.child_directed") r.childDirected = true;
        if (op == "request.non_personalized") r.nonPersonalised = true;
        if (op == "request.device_id") r.deviceId = l.value("detail", "");
      }
    });
    json profile = {{"initialization", {{"latency", 0.3}, {"adapters", {{{"class", "tc.adnetwork.MobileAdsSdk"}, {"ready", true}}}}}},
                    {"defaults", {{"latency", 0.3}, {"outcomes", {"fill"}}}},
                    {"formats", {{"app_open", {{"outcomes", {"no_fill"}}}}}},
                    {"consent", GetParam().consent}};
    startAds(profile);
    tc::applyAdPolicy(tc::loadAdPolicy(GetParam().policy));
    engine->setSceneList(engine->assets().sceneList());
    engine->loadSceneNow("splash");
    tc::ScriptRunner runner(*engine, "privacy.tcs");
    ASSERT_EQ(runner.run(tc::script::parse(script, "privacy.tcs")), 0) << runner.failure();
  }
  void TearDown() override {
    tc::applyAdPolicy(tc::AdPolicy::standard());
    AdsTest::TearDown();
  }

  std::vector<Request> requests;
  bool inMenu = false, answered = false;
};

TEST_P(PrivacyTest, WhatTheServicesReceiveIsWhatTheTextSays) {
  const Case& c = GetParam();
  ASSERT_NE(flat(privacyText()).find(c.says), std::string::npos) << "the privacy text no longer says: " << c.says;
  std::string script = std::string("wait 0.7\n") + c.answer + "\n";
  script += c.reachesMenu ? "wait-until scene \"MainMenu\" within 8\nwait 1\nclick \"play\"\n"
                            "wait-until scene \"Selection\" within 6\nwait 1\n"
                          : "wait 4\nexpect scene \"splash\"\n";
  play(script);
  if (HasFatalFailure()) return;

  // The ad network: every request, and the identifier only where the text says.
  ASSERT_FALSE(requests.empty());
  bool family = std::string(c.policy) == "family";
  int inMenuCount = 0;
  for (const Request& r : requests) {
    SCOPED_TRACE(r.op + " " + r.unit);
    if (family) {
      EXPECT_TRUE(r.childDirected);
      EXPECT_TRUE(r.nonPersonalised);
    }
    // None before an answer; where the identifier goes, it goes with every request from the menu on.
    if (!c.deviceIdInMenu || (std::string(c.answer).find("consent-form") != std::string::npos && !r.afterAnswer)) {
      EXPECT_EQ(r.deviceId, "");
    } else if (r.afterMenu) {
      EXPECT_EQ(r.deviceId, tc::adnet::kAdvertisingId);
    }
    inMenuCount += r.afterMenu;
  }
  if (c.deviceIdInMenu) {
    EXPECT_GT(inMenuCount, 0) << "no request from the menu on to look at";
  }
  EXPECT_EQ(calls("network consent.update"), family ? 0 : 1) << "under the family policy no consent is asked";

  // The analytics service: names of ad events only, with the time they were sent.
  ASSERT_FALSE(events.empty());
  for (const std::string& e : events) {
    EXPECT_EQ(e.find(tc::adnet::kAdvertisingId), std::string::npos) << e;
    EXPECT_EQ(e.find(tc::consent::ConsentService::kDeviceHashedId), std::string::npos) << e;
    EXPECT_EQ(e.find("Level"), std::string::npos) << "nothing about play: " << e;
  }
  std::ifstream log(dir + "/events.jsonl");
  int lines = 0;
  for (std::string line; std::getline(log, line); ++lines) {
    json l = json::parse(line);
    std::set<std::string> keys;
    for (auto& [k, v] : l.items()) keys.insert(k);
    EXPECT_EQ(keys, (std::set<std::string>{"time", "t", "name"})) << line;
  }
  EXPECT_EQ(lines, static_cast<int>(events.size()));

  // The device: settings, first-run marks, the consent answer and the logs, nothing else.
  services.reset();  // the services close their files
  std::set<std::string> files;
  for (auto& f : fs::directory_iterator(dir)) {
    files.insert(f.path().filename().string());
    EXPECT_EQ(readFile(f.path().string()).find(tc::adnet::kAdvertisingId), std::string::npos) << f.path();
  }
  std::set<std::string> kept = {"prefs.json", "events.jsonl", "debug.log", "error.log"};
  if (files.count("consent.json")) {
    kept.insert("consent.json");
    json stored = json::parse(readFile(dir + "/consent.json"));
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored["answer"] == "consent" || stored["answer"] == "no_consent") << stored.dump();
  }
  for (auto& f : files) EXPECT_TRUE(kept.count(f)) << f << " is not in the privacy text";
  const std::set<std::string> settingsAndMarks = {"IsFirst", "IsFirstTime", "Level", "Level1", "Music",
                                                  "Sound",   "Volume",      "Vibration", "appOpen", "TapToCarry"};
  json prefs = json::parse(readFile(dir + "/prefs.json"));
  for (auto& [type, values] : prefs.items())
    for (auto& [k, v] : values.items()) EXPECT_TRUE(settingsAndMarks.count(k)) << "pref \"" << k << "\"";
}

// Named for the ad services it plays through, so the thread sanitizer's run takes it.
INSTANTIATE_TEST_SUITE_P(
    Ads, PrivacyTest,
    ::testing::Values(
        Case{"FamilyPolicy", "family", {{"status", "required"}, {"latency", 0.2}}, "expect not ask-grown-up-shown",
             true, false,
             "Under the family policy no consent is asked, every request is marked child-directed and "
             "non-personalised, and no request carries the device's advertising identifier."},
        Case{"StandardConsent", "standard", {{"status", "required"}, {"latency", 0.2}},
             "expect ask-grown-up-shown\nconsent-form consent", true, true,
             "with Consent, or where no consent is asked, each request carries the identifier"},
        Case{"StandardNoConsent", "standard", {{"status", "required"}, {"latency", 0.2}},
             "expect ask-grown-up-shown\nconsent-form no-consent", true, false,
             "with Do not consent, or before an answer, no request carries the identifier"},
        Case{"StandardBeforeAnAnswer", "standard", {{"status", "required"}, {"latency", 0.2}},
             "expect ask-grown-up-shown\nconsent-form dismiss\nwait 0.7\nexpect ask-grown-up-shown", false, false,
             "with Do not consent, or before an answer, no request carries the identifier"},
        Case{"StandardNoConsentAsked", "standard", {{"status", "not_required"}, {"latency", 0.2}},
             "expect not ask-grown-up-shown", true, true,
             "with Consent, or where no consent is asked, each request carries the identifier"}));

// ---- the text, told the same everywhere ----------------------------------------------

std::string repo(const std::string& rel) { return std::string(TC_BUILD_ASSETS_DIR) + "/../" + rel; }

TEST(PrivacyText, DocsReadmeAndMetainfoSayWhatTheCornerShows) {
  std::vector<std::string> text = tc::privacyParagraphs(TC_BUILD_ASSETS_DIR);
  ASSERT_GE(text.size(), 2u);
  // docs/PRIVACY.md: a heading, then the same paragraphs.
  std::istringstream doc(readFile(repo("docs/PRIVACY.md")));
  std::string line, body;
  while (std::getline(doc, line))
    if (line.rfind("#", 0) != 0) body += line + "\n";
  std::string all;
  for (auto& p : text) all += p + " ";
  EXPECT_EQ(flat(body), flat(all)) << "docs/PRIVACY.md and " << tc::kPrivacyTextFile << " differ";
  // The README and the metainfo quote the first paragraph and point to the rest.
  std::string readme;  // a quote's marks taken off
  std::istringstream lines(readFile(repo("README.md")));
  for (std::string l; std::getline(lines, l);) readme += (l.rfind("> ", 0) == 0 ? l.substr(2) : l) + "\n";
  readme = flat(readme);
  EXPECT_NE(readme.find(text[0]), std::string::npos) << "the README does not quote: " << text[0];
  EXPECT_NE(readme.find("(docs/PRIVACY.md)"), std::string::npos);
  std::string metainfo = flat(readFile(repo("dist/linux/com.tinychefs.kitchen.metainfo.xml.in")));
  EXPECT_NE(metainfo.find(text[0]), std::string::npos) << "the metainfo does not quote: " << text[0];
  // The rating: the advertising identifier may go to the ad network, so
  // information that identifies the player is shared; no place is.
  EXPECT_NE(metainfo.find("<content_attribute id=\"social-info\">intense</content_attribute>"), std::string::npos);
  EXPECT_NE(metainfo.find("<content_attribute id=\"social-location\">none</content_attribute>"), std::string::npos);
}

TEST(PrivacyText, AMissingOrEmptyFileIsAnErrorNamingIt) {
  std::string d = (fs::temp_directory_path() / ("tc-privacy-" + std::to_string(::getpid()))).string();
  fs::create_directories(d + "/text");
  auto error = [&] {
    try {
      tc::privacyParagraphs(d);
    } catch (const tc::DataError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(error(), d + "/text/privacy.txt: cannot be read");
  std::ofstream(d + "/text/privacy.txt") << "\n  \n\n";
  EXPECT_EQ(error(), d + "/text/privacy.txt: holds no text");
  std::ofstream(d + "/text/privacy.txt") << "One\nparagraph.\n\n\nTwo.";
  EXPECT_EQ(tc::privacyParagraphs(d), (std::vector<std::string>{"One paragraph.", "Two."}));
  fs::remove_all(d);
}

// ---- consent needs the gate ---------------------------------------------------------------

class ConsentGateTest : public adstest::AdsTest {};

// The runner answers the form as a grown-up: past the screen that asks for
// one and the gate. Where the gate cannot be passed (it rests after three
// wrong answers) the script cannot answer either, and nothing is answered.
TEST_F(ConsentGateTest, AScriptCannotAnswerConsentWithoutPassingTheGate) {
  startAds({{"consent", {{"status", "required"}, {"latency", 0.1}}}});
  engine->setSceneList(engine->assets().sceneList());
  engine->loadSceneNow("splash");
  tc::ScriptRunner runner(*engine, "child.tcs");
  ASSERT_EQ(runner.run(tc::script::parse("wait-until ask-grown-up-shown within 1\n"
                                         "click \"ask_padlock\"\n"
                                         "parent-gate fail\nparent-gate fail\nparent-gate fail\n"
                                         "expect ask-grown-up-shown\n"
                                         "consent-form consent\n",
                                         "child.tcs")),
            1);
  EXPECT_EQ(runner.failure(), "child.tcs:7: expected a question on the parental gate, found none to answer (it rests)");
  EXPECT_EQ(calls("network consent.form.show"), 0);
  EXPECT_EQ(calls("network form.answer"), 0);
  EXPECT_EQ(tc::consent::ConsentService::current()->storedAnswer(), "");
}

}  // namespace
