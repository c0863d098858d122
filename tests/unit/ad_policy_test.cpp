// The ad policy: read from config/ad_policy.json and the --ad-policy choice,
// with errors naming file, field and value; and its pacing of full-screen ads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ads/ad_policy.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace {

namespace fs = std::filesystem;

// Baseline settings for each test. The family times 180 and 300 are the numbers the tests expect
// back, so a change here must be matched in their expectations.
const char* kShipped = R"({
  "policy": "standard",
  "family": { "fullScreenQuietStart": 180, "fullScreenInterval": 300 },
  "kitchenScenes": ["CakeScene"]
})";

// Gives each test its own directory laid out like the game's assets. A test puts files there with
// write, then load builds an engine over the directory and reads the policy through it; error does
// the same but hands back the message of a DataError.
class AdPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and the counter keeps
    // tests within one process apart: process 4711 uses tc-policy-4711-0, then tc-policy-4711-1.
    dir = (fs::temp_directory_path() / ("tc-policy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
    fs::create_directories(dir + "/config");
    fs::create_directories(dir + "/scenes");
    // Kitchen names are checked against this list, so CakeScene is accepted while Bakery in the
    // bad cases is refused.
    write("scenes/list.json", R"({ "scenes": ["splash", "MainMenu", "CakeScene"] })");
    write("config/ad_policy.json", kShipped);
  }
  void TearDown() override {
    // The engine goes before the directory it was built over.
    engine.reset();
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // following load. An existing file is replaced whole, and its directory must already exist.
  void write(const std::string& file, const std::string& text) { std::ofstream(dir + "/" + file) << text; }
  tc::AdPolicy load(const std::string& choice) {
    // Resetting first also means the old engine is gone before the new one is constructed;
    // assignment alone would have both alive for a moment.
    engine.reset();  // a fresh read of the files
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{dir, "", true, 1});
    return tc::loadAdPolicy(choice);
  }
  // Only DataError is turned into text. Any other exception leaves this method and fails the test.
  std::string error(const std::string& choice) {
    try {
      load(choice);
    } catch (const tc::DataError& e) {
      return e.what();
    }
    return "(no error)";
  }
  std::string dir;
  static inline int counter = 0;
  std::unique_ptr<tc::Engine> engine;
};

TEST_F(AdPolicyTest, TheShippedSettingIsStandardAndTheFlagPicksFamilyWithItsTimes) {
  tc::AdPolicy standard = load("");
  EXPECT_EQ(standard.name, "standard");
  EXPECT_TRUE(standard.appOpenAd);
  // Joined with "or" under EXPECT_FALSE, this needs all three switches off; the family check below
  // joins them with "and" to need all three on.
  EXPECT_FALSE(standard.tagForChildDirectedTreatment || standard.nonPersonalizedAds ||
               standard.tagForUnderAgeOfConsent);
  EXPECT_TRUE(standard.bannersInKitchens);
  EXPECT_FALSE(standard.gateAdTaps);
  EXPECT_EQ(standard.kitchenScenes, std::vector<std::string>{"CakeScene"});

  tc::AdPolicy family = load("family");
  EXPECT_FALSE(family.appOpenAd);
  EXPECT_TRUE(family.tagForChildDirectedTreatment && family.nonPersonalizedAds && family.tagForUnderAgeOfConsent);
  EXPECT_FALSE(family.bannersInKitchens);
  EXPECT_TRUE(family.gateAdTaps);
  EXPECT_DOUBLE_EQ(family.fullScreenQuietStart, 180);
  EXPECT_DOUBLE_EQ(family.fullScreenInterval, 300);
  EXPECT_TRUE(family.isKitchen("CakeScene"));
  EXPECT_FALSE(family.isKitchen("MainMenu"));

  write("config/ad_policy.json", R"({ "policy": "family", "family": { "fullScreenInterval": 60 } })");
  tc::AdPolicy configured = load("");
  EXPECT_EQ(configured.name, "family");
  EXPECT_DOUBLE_EQ(configured.fullScreenQuietStart, 180);  // not given: the built-in time
  EXPECT_DOUBLE_EQ(configured.fullScreenInterval, 60);
  // The file on disk still says family at this point, so the result can only come from the
  // argument.
  EXPECT_EQ(load("standard").name, "standard");  // the flag wins over the setting
}

TEST_F(AdPolicyTest, APolicyFileChangesTheRulesItNamesOfItsBase) {
  // The interval of 90 replaces the configured 300, while the fields left out keep the family
  // values. The kitchens still come from config/ad_policy.json.
  write("mine.json", R"({ "base": "family", "appOpenAd": true, "gateAdTaps": false, "fullScreenInterval": 90 })");
  tc::AdPolicy p = load(dir + "/mine.json");
  EXPECT_EQ(p.name, dir + "/mine.json");
  EXPECT_TRUE(p.appOpenAd);
  EXPECT_FALSE(p.gateAdTaps);
  EXPECT_DOUBLE_EQ(p.fullScreenInterval, 90);
  EXPECT_DOUBLE_EQ(p.fullScreenQuietStart, 180);
  EXPECT_TRUE(p.tagForChildDirectedTreatment);
  EXPECT_EQ(p.kitchenScenes, std::vector<std::string>{"CakeScene"});
  write("plain.json", R"({ "nonPersonalizedAds": true })");
  tc::AdPolicy q = load(dir + "/plain.json");
  EXPECT_TRUE(q.nonPersonalizedAds);
  EXPECT_TRUE(q.appOpenAd);  // the standard base
  EXPECT_DOUBLE_EQ(q.fullScreenInterval, 0);
}

// Each row sets either config or file, and that choice decides which path the message must begin
// with.
struct BadPolicy {
  const char* what;
  const char* config;  // config/ad_policy.json, or null for the shipped one
  const char* file;    // a policy file given with the flag, or null for none
  const char* error;   // what the message must hold (after the file's path)
};
// GoogleTest finds this by its name and prints the row's description in place of its raw bytes.
void PrintTo(const BadPolicy& c, std::ostream* os) { *os << c.what; }

class BadPolicyTest : public AdPolicyTest, public ::testing::WithParamInterface<BadPolicy> {};

TEST_P(BadPolicyTest, NamesTheFileTheFieldAndTheValue) {
  const BadPolicy& c = GetParam();
  if (c.config) write("config/ad_policy.json", c.config);
  std::string choice = "";
  std::string named = dir + "/config/ad_policy.json";
  if (c.file) {
    write("policy.json", c.file);
    choice = named = dir + "/policy.json";
  }
  std::string e = error(choice);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(e.rfind(named + ": ", 0), 0u) << e;
  EXPECT_NE(e.find(c.error), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(
    AdPolicy, BadPolicyTest,
    ::testing::Values(BadPolicy{"unknown policy", R"({ "policy": "kids" })", nullptr,
                                "policy: expected \"standard\" or \"family\", found \"kids\""},
                      BadPolicy{"misspelt field", R"({ "polcy": "family" })", nullptr, "unknown field \"polcy\""},
                      BadPolicy{"negative time", R"({ "family": { "fullScreenInterval": -5 } })", nullptr,
                                "family: fullScreenInterval: expected a number of seconds, 0 or more, found -5"},
                      BadPolicy{"time as text", R"({ "family": { "fullScreenQuietStart": "3 min" } })", nullptr,
                                "fullScreenQuietStart: expected a number of seconds, 0 or more, found \"3 min\""},
                      BadPolicy{"no such kitchen", R"({ "kitchenScenes": ["CakeScene", "Bakery"] })", nullptr,
                                "kitchenScenes: expected a scene of scenes/list.json, found \"Bakery\""},
                      BadPolicy{"file: bad base", nullptr, R"({ "base": "strict" })",
                                "base: expected \"standard\" or \"family\", found \"strict\""},
                      BadPolicy{"file: rule not a switch", nullptr, R"({ "appOpenAd": "no" })",
                                "appOpenAd: expected true or false, found \"no\""},
                      BadPolicy{"file: unknown rule", nullptr, R"({ "noBanners": true })",
                                "unknown field \"noBanners\""},
                      BadPolicy{"file: not an object", nullptr, R"([1, 2])", "expected an object"},
                      BadPolicy{"file: not JSON", nullptr, R"({ "base": )", ""}));

TEST_F(AdPolicyTest, AMissingPolicyFileIsAnErrorNamingIt) {
  std::string e = error(dir + "/nowhere.json");
  EXPECT_NE(e.find(dir + "/nowhere.json"), std::string::npos) << e;
}

// Times are in seconds of play; an empty lastShown means no full-screen ad has been shown yet.
struct Pacing {
  double now;
  std::optional<double> lastShown;
  bool refused;
};

TEST(AdPolicyPacing, NoneInTheQuietStartThenOnePerInterval) {
  tc::AdPolicy family = tc::AdPolicy::family(180, 300);
  // Both limits let an ad through exactly when they are reached. With the last ad at 180, 479.9
  // leaves a gap of 299.9 and is refused, while 480 leaves 300 and passes. At 1000 with no earlier
  // ad, only the quiet start counts.
  const Pacing cases[] = {
      {0, std::nullopt, true}, {179.9, std::nullopt, true}, {180, std::nullopt, false},  {400, 180, true},
      {479.9, 180, true},      {480, 180, false},           {1000, std::nullopt, false},
  };
  for (auto& c : cases) {
    auto why = family.fullScreenRefusal(c.now, c.lastShown);
    EXPECT_EQ(why.has_value(), c.refused) << "at " << c.now;
  }
  EXPECT_EQ(*family.fullScreenRefusal(10, std::nullopt), "no full-screen ad in the first 180 s of play");
  // At 200 the quiet start is over, but only 10 s have passed since the ad at 190, so the interval
  // gives the reason.
  EXPECT_EQ(*family.fullScreenRefusal(200, 190), "at most one full-screen ad every 300 s of play");
  // The standard policy never refuses, not even right after the last ad.
  tc::AdPolicy standard = tc::AdPolicy::standard();
  // Passing now as the last time makes the gap zero, the hardest case for an interval rule.
  for (auto& c : cases) EXPECT_FALSE(standard.fullScreenRefusal(c.now, c.now).has_value());
}

}  // namespace
