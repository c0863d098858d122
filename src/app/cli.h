#pragma once
// The command line of tiny-chefs.
#include <optional>
#include <string>
#include <vector>

namespace tc {

struct Options {
  bool help = false;
  bool headless = false;
  std::string script;
  std::string trace;
  std::string frameLog;    // window only: one line per frame, for the benchmarks
  std::string drawRecord;  // window only: every frame's draw calls, for a benchmark's floor
  std::string dataDir;
  std::string assetsDir;
  std::string scene;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::optional<double> screenshotAt;
  std::string screenshotFile;
  std::optional<double> quitAfter;
  unsigned seed = 1;
  bool verbose = false;
  std::string adsProfile;  // empty: the profile where every unit fills
  std::string adPolicy;    // "standard", "family" or a policy file; empty: config/ad_policy.json says
  bool adsTestPanel = false;
};

// Parses argv; on a bad flag or value returns false with a message naming it.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usage();
// Where the player's data goes when --data-dir is not given (XDG conventions).
std::string defaultDataDir();
// Where the game's data may be when --assets is not given, in the order tried:
// a copy next to the binary, the source tree for the binary in its build tree,
// then the install prefix (share/tiny-chefs/assets beside the binary's folder,
// then the prefix it was configured for).
struct AssetsSearch {
  std::string exeDir;         // the running binary's folder
  std::string buildDir;       // the build tree it was built in
  std::string buildAssets;    // the source tree's assets
  std::string installAssets;  // <prefix>/share/tiny-chefs/assets as configured
};
std::vector<std::string> assetsCandidates(const AssetsSearch& search);
// The first candidate that holds scenes/list.json, or "" when none does.
std::string findAssetsDir(const AssetsSearch& search);
// The search for the running binary.
AssetsSearch thisBinaryAssetsSearch();

}  // namespace tc
