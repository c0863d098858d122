#pragma once
// The command line of tiny-chefs.
#include <optional>
#include <string>

namespace tc {

struct Options {
  bool help = false;
  bool headless = false;
  std::string script;
  std::string trace;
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
  bool adsTestPanel = false;
};

// Parses argv; on a bad flag or value returns false with a message naming it.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usage();
// Where the player's data goes when --data-dir is not given (XDG conventions).
std::string defaultDataDir();
// Where the game's data is when --assets is not given: an installed copy next to
// the binary, else the build tree's.
std::string defaultAssetsDir();

}  // namespace tc
