// Where a binary finds the game's data without --assets: next to itself, then
// the source tree when it is the build tree's binary, then the install prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli.h"
#include "test_engine.h"

namespace {

namespace fs = std::filesystem;

class AssetsLookup : public ::testing::Test {
 protected:
  // root/build (the build tree, binary inside), root/src/assets (its source
  // assets), root/usr/bin (an installed binary), root/usr/share/tiny-chefs/assets,
  // root/opt/share/tiny-chefs/assets (the configured prefix).
  std::string root = tctest::makeTempDir("assets-lookup");
  ~AssetsLookup() override { fs::remove_all(root); }

  std::string at(const std::string& rel) { return (fs::path(root) / rel).string(); }
  void gameData(const std::string& rel) {
    fs::create_directories(at(rel) + "/scenes");
    std::ofstream(at(rel) + "/scenes/list.json") << "{\"scenes\": [\"splash\"]}";
  }
  tc::AssetsSearch search(const std::string& exeDir) {
    fs::create_directories(at(exeDir));
    return {at(exeDir), at("build"), at("src/assets"), at("opt/share/tiny-chefs/assets")};
  }
};

TEST_F(AssetsLookup, FirstPlaceHoldingTheDataWins) {
  struct Case {
    const char* exeDir;
    std::vector<const char*> present;
    const char* expected;  // "" for none
  } cases[] = {
      // The build tree's binary: a copy beside it first, then the source tree.
      {"build", {"build/assets", "src/assets", "usr/share/tiny-chefs/assets"}, "build/assets"},
      {"build", {"src/assets", "opt/share/tiny-chefs/assets"}, "src/assets"},
      {"build", {"opt/share/tiny-chefs/assets"}, "opt/share/tiny-chefs/assets"},
      // An installed binary never reaches into the build tree it came from.
      {"usr/bin", {"src/assets", "usr/share/tiny-chefs/assets"}, "usr/share/tiny-chefs/assets"},
      {"usr/bin", {"usr/bin/assets", "usr/share/tiny-chefs/assets"}, "usr/bin/assets"},
      // Unpacked somewhere else than its prefix: beside bin/ before the configured prefix.
      {"usr/bin", {"usr/share/tiny-chefs/assets", "opt/share/tiny-chefs/assets"}, "usr/share/tiny-chefs/assets"},
      {"usr/bin", {"src/assets", "opt/share/tiny-chefs/assets"}, "opt/share/tiny-chefs/assets"},
      {"usr/bin", {"src/assets"}, ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* p : c.present) gameData(p);
    std::string expected = *c.expected ? fs::canonical(at(c.expected)).string() : "";
    EXPECT_EQ(tc::findAssetsDir(search(c.exeDir)), expected) << "binary in " << c.exeDir;
  }
}

TEST_F(AssetsLookup, AFolderWithoutTheSceneListIsNotGameData) {
  fs::create_directories(at("build/assets/art"));
  gameData("src/assets");
  EXPECT_EQ(tc::findAssetsDir(search("build")), fs::canonical(at("src/assets")).string());
}

TEST_F(AssetsLookup, CandidatesNameEveryPlaceOnceInOrder) {
  // What the "no game data found" error lists, for an installed binary whose
  // prefix is the configured one: the prefix is not named twice.
  tc::AssetsSearch s = search("opt/bin");
  EXPECT_EQ(tc::assetsCandidates(s),
            (std::vector<std::string>{at("opt/bin/assets"), at("opt/share/tiny-chefs/assets")}));
  EXPECT_EQ(tc::findAssetsDir(s), "");
}

}  // namespace
