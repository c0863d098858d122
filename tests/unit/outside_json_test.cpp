// Every reader of a JSON file from outside the program (scenes, templates,
// clips, configuration, a policy file, an ads profile) turns whatever is wrong
// with it into the usual error naming the file: a number too large for a
// double, a key given twice where that is refused, a directory in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_policy.h"
#include "platform/ads/profile.h"
#include "platform/assets.h"
#include "test_engine.h"

namespace {

namespace fs = std::filesystem;

// Each row of the table at the end puts its files in a temporary directory, runs one reader over
// them and gives a fragment of the message it expects. The fixture's constructor writes the files
// and points assets at them; the row's read then turns the failure into a string, taken from the
// engine after a scene load or from an exception caught by error(). The single test body only
// searches that string for the fragment, so a new case needs a new row and no new test.
struct OutsideFile {
  const char* name;
  // Pairs of relative path and text; the text "<dir>" makes a directory at that path instead of a
  // file.
  std::vector<std::pair<std::string, std::string>> files;  // under a fresh assets dir
  // Reads them as the game does; the error it gave ("" when none).
  std::function<std::string(tc::Engine&, const std::string& dir)> read;
  // Matched as a substring, so the path is given without the temporary directory in front, and a
  // message may go on after the fragment.
  std::string names;  // what the error must name: the file, and the field when known
};
// gtest finds this by argument-dependent lookup, so it stays in the namespace of OutsideFile;
// without it a failing row would be printed as raw bytes.
void PrintTo(const OutsideFile& c, std::ostream* os) { *os << c.name; }

class OutsideJson : public tctest::EngineTest, public ::testing::WithParamInterface<OutsideFile> {
 protected:
  // In the constructor, not SetUp: gtest builds the fixture first, so the files and assets are in
  // place before the base's SetUp runs.
  OutsideJson() {
    dir_ = tctest::makeTempDir("outside");
    assets = dir_;
    for (auto& [path, text] : GetParam().files) {
      // For "scenes/s.json" this makes scenes/; for "mine.json" the parent is dir_ itself, which
      // may already exist.
      fs::create_directories(fs::path(dir_ + "/" + path).parent_path());
      if (text == "<dir>")
        fs::create_directory(dir_ + "/" + path);
      else
        std::ofstream(dir_ + "/" + path) << text;
    }
  }
  // Runs after TearDown, so the files last as long as the test does.
  ~OutsideJson() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_P(OutsideJson, IsAnErrorNamingTheFile) {
  std::string error = GetParam().read(eng(), dir_);
  EXPECT_NE(error.find(GetParam().names), std::string::npos) << error;
}

// The directory goes unused, as the scene is loaded by name. A failed load is read back from the
// engine, not caught; template and clip rows come this way too, with a sound scene that refers to
// the bad file.
std::string sceneError(tc::Engine& e, const std::string&) {
  e.loadSceneNow("s");
  return e.sceneLoadError();
}

// Error is named by the caller and is part of what a row checks: an exception of an unrelated type
// is not caught here and fails the test.
template <class Error>
std::function<std::string(tc::Engine&, const std::string&)> error(
    std::function<void(tc::Engine&, const std::string&)> f) {
  return [f](tc::Engine& e, const std::string& dir) -> std::string {
    try {
      f(e, dir);
    } catch (const Error& err) {
      return err.what();
    }
    // The reader accepted the file: no row's fragment is found in an empty string, so the test
    // fails.
    return "";
  };
}

// A well-formed config for the rows whose fault lies in mine.json.
const std::string kPolicy = R"({ "policy": "standard" })";
auto policyFile = error<tc::DataError>([](tc::Engine&, const std::string& d) { tc::loadAdPolicy(d + "/mine.json"); });

// 1e400 and -1e999 are valid JSON but beyond a double's range of about 1.8e308, so they fail in
// number conversion, not in syntax. The row names become test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, OutsideJson,
    ::testing::Values(
        OutsideFile{"ASceneNumberTooLarge",
                    {{"scenes/s.json", R"({ "objects": [ { "name": "A", "pos": [1e400, 0] } ] })"}},
                    sceneError,
                    "scenes/s.json: cannot be read: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        OutsideFile{"ATemplateNumberTooLarge",
                    {{"scenes/s.json", R"({ "objects": [ { "name": "A", "use": "cup" } ] })"},
                     {"prefabs/cup.json", R"({ "name": "Cup", "scale": -1e999 })"}},
                    sceneError,
                    "prefabs/cup.json: cannot be read"},
        OutsideFile{"AClipNumberTooLarge",
                    {{"scenes/s.json", R"({ "objects": [ { "name": "A", "Animator": { "clips": ["c"] } } ] })"},
                     {"anim/c.json", R"({ "length": 1e400 })"}},
                    sceneError,
                    "anim/c.json: cannot be read"},
        OutsideFile{"AClipTooShortToLoop",
                    {{"scenes/s.json", R"({ "objects": [ { "name": "A", "Animator": { "clips": ["c"] } } ] })"},
                     {"anim/c.json", R"({ "length": 1e-10, "loop": true })"}},
                    sceneError,
                    "anim/c.json: length: a looping clip lasts at least 0.001 s"},
        OutsideFile{"ASceneThatIsADirectory", {{"scenes/s.json", "<dir>"}}, sceneError,
                    "scenes/s.json: cannot be read (is a directory, not a file)"},
        OutsideFile{"ConfigNumberTooLarge",
                    {{"config/sorting_layers.json", R"(["Default", "UI", 1e400])"}},
                    error<tc::DataError>([](tc::Engine& e, const std::string&) { e.assets().sortingLayers(); }),
                    "config/sorting_layers.json: cannot be read"},
        OutsideFile{"AdPolicyConfigNumberTooLarge",
                    {{"config/ad_policy.json", R"({ "family": { "fullScreenInterval": 1e400 } })"}},
                    error<tc::DataError>([](tc::Engine&, const std::string&) { tc::loadAdPolicy(""); }),
                    "config/ad_policy.json: cannot be read"},
        OutsideFile{"APolicyFileNumberTooLarge",
                    {{"config/ad_policy.json", kPolicy}, {"mine.json", R"({ "fullScreenQuietStart": 1e400 })"}},
                    policyFile, "mine.json: cannot be read"},
        OutsideFile{"APolicyFileWithARuleGivenTwice",
                    {{"config/ad_policy.json", kPolicy},
                     {"mine.json", R"({ "base": "family", "appOpenAd": false, "appOpenAd": true })"}},
                    policyFile, "mine.json: \"appOpenAd\" is given twice"},
        OutsideFile{"APolicyFileThatIsADirectory", {{"config/ad_policy.json", kPolicy}, {"mine.json", "<dir>"}},
                    policyFile, "mine.json: cannot be read (is a directory, not a file)"},
        OutsideFile{"AnAdsProfileNumberTooLarge",
                    {{"profile.json", R"({ "defaults": { "latency": 1e400 } })"}},
                    error<tc::ProfileError>(
                        [](tc::Engine&, const std::string& d) { tc::AdProfile::load(d + "/profile.json"); }),
                    "profile.json: [json.exception.out_of_range.406]"},
        OutsideFile{"AnAdsProfileThatIsADirectory", {{"profile.json", "<dir>"}},
                    error<tc::ProfileError>(
                        [](tc::Engine&, const std::string& d) { tc::AdProfile::load(d + "/profile.json"); }),
                    "profile.json: cannot read the ads profile (is a directory, not a file)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
