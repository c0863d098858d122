/*
 * Turns the command line into Options and works out where the game's data and the player's files
 * lie. Nothing here prints or exits: parseOptions hands back a message and the caller acts on it.
 * For the game's data, thisBinaryAssetsSearch gathers the known places, assetsCandidates puts them
 * in order and findAssetsDir takes the first that holds a scene list.
 */
#include "app/cli.h"

#include "app/install_paths.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace tc {

namespace fs = std::filesystem;

// Written by hand, apart from parseOptions, so an option added or changed there needs its line
// here too.
std::string usage() {
  return "Usage: tiny-chefs [options]\n"
         "A cooking game for young children.\n"
         "\n"
         "Options:\n"
         "  --help                 show this help and exit\n"
         "  --window WxH           window size in pixels (default 1280x720)\n"
         "  --fullscreen           start in fullscreen (F11 toggles)\n"
         "  --data-dir DIR         where preferences, events and logs are kept\n"
         "                         (default $XDG_DATA_HOME/tiny-chefs)\n"
         "  --assets DIR           where the game's data is (default: assets/ next to the\n"
         "                         binary, the build tree's, or the install prefix's)\n"
         "  --scene NAME           start at this scene instead of the first of the scene list\n"
         "  --headless             run without a window at 60 steps per simulated second\n"
         "  --script FILE          run this test script (exit 0 pass, 1 fail, 2 bad script); without\n"
         "                         --headless it plays in the window, in real time (bench/kitchen-window)\n"
         "  --trace FILE           write one JSON line per happening to FILE\n"
         "  --screenshot-at S FILE\n"
         "                         write a PNG of the frame after S seconds\n"
         "  --quit-after S         quit after S seconds\n"
         "  --frame-log FILE       in a window: write one line per frame (start, interval, work, presented,\n"
         "                         scene, then tick, prepare, draw and present ms, pictures rasterised,\n"
         "                         end on the monotonic clock, 1 while a finger is down, 1 when it changed)\n"
         "  --draw-record DIR      in a window: write every frame's draw calls and textures to DIR\n"
         "                         (for bench/idle-cpu's floor)\n"
         "  --seed N               seed for the game's randomness (default 1)\n"
         "  --verbose              echo the debug log to standard error\n"
         "  --ads-profile FILE     how the ad network, consent and analytics services behave\n"
         "                         (default: every ad fills after a short wait)\n"
         "  --ad-policy P          which ads the game may show: standard, family (for a\n"
         "                         children's publisher) or a policy FILE (default: the\n"
         "                         \"policy\" of assets/config/ad_policy.json)\n"
         "  --ads-test-panel       show the developer's ad test panel in the main menu\n";
}

namespace {
// Accepts a finite number of zero or more that fills the whole string: "1.5" passes, while "1.5s",
// "-1", "inf" and "nan" fail. The empty check is needed because strtod reads "" as 0 with end
// already at the terminator. v is overwritten even when the result is false.
bool number(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0' && v >= 0 && std::isfinite(v);
}
}  // namespace

// Reads from left to right, so a repeated option takes its last value. The first error stops the
// loop with false, and what was read before it stays in o. --help does not stop the reading, so a
// bad option after it still fails.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it: "--trace --headless"
    // names a trace file "--headless" and does not turn headless on.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--ads-test-panel") {
      o.adsTestPanel = true;
    } else if (a == "--ads-profile") {
      if (!value(o.adsProfile)) return false;
    } else if (a == "--ad-policy") {
      if (!value(o.adPolicy)) return false;
      if (o.adPolicy.empty()) {
        error = "--ad-policy: expected standard, family or a policy file, found \"\"";
        return false;
      }
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--trace") {
      if (!value(o.trace)) return false;
    } else if (a == "--frame-log") {
      if (!value(o.frameLog)) return false;
    } else if (a == "--draw-record") {
      if (!value(o.drawRecord)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--window") {
      if (!value(v)) return false;
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // The fourth conversion catches trailing text, so exactly 3 is wanted: "1280x720" gives 3,
      // "1280x720p" gives 4 and "1280x" gives 2.
      if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 160 || h < 90 ||
          w > 16384 || h > 16384) {
        error = "--window: \"" + v + "\" is not a size like 1280x720 (at least 160x90)";
        return false;
      }
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--screenshot-at") {
      if (!value(v)) return false;
      double s;
      if (!number(v, s)) {
        error = "--screenshot-at: \"" + v + "\" is not a number of seconds";
        return false;
      }
      o.screenshotAt = s;
      // The one option with two values, seconds first and then the file. A missing file replaces
      // the general message from value with one that names both.
      if (!value(o.screenshotFile)) {
        error = "--screenshot-at needs a number of seconds and a file";
        return false;
      }
    } else if (a == "--quit-after") {
      if (!value(v)) return false;
      double s;
      if (!number(v, s)) {
        error = "--quit-after: \"" + v + "\" is not a number of seconds";
        return false;
      }
      o.quitAfter = s;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      unsigned long s = std::strtoul(v.c_str(), &end, 10);
      // strtoul accepts a minus sign and wraps the result round, so a value with one in front is
      // refused. The upper limit keeps the cast below from dropping high bits: with a 64-bit
      // unsigned long, 4294967295 passes and 4294967296 does not.
      if (v.empty() || *end != '\0' || v[0] == '-' || s > 0xffffffffUL) {
        error = "--seed: \"" + v + "\" is not a whole number";
        return false;
      }
      o.seed = static_cast<unsigned>(s);
    } else {
      // A bare word ends up here too, since there are no positional arguments.
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  return true;
}

// A relative XDG_DATA_HOME is ignored, as if unset: "/data" gives "/data/tiny-chefs", but "data"
// falls through to HOME. With HOME unset or empty the path starts at the working directory. The
// directory is only named here, not created.
std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && xdg[0] == '/') return std::string(xdg) + "/tiny-chefs";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/tiny-chefs";
}

std::vector<std::string> assetsCandidates(const AssetsSearch& s) {
  fs::path exe(s.exeDir);
  std::vector<std::string> out{(exe / "assets").string()};
  // The source tree's data serves only the binary in its own build tree: a copy
  // installed from that build must not reach back into it.
  std::error_code ec;
  // equivalent compares the directories themselves, so a symbolic link or another spelling of the
  // path still matches. With ec, a build directory that no longer exists counts as no match
  // instead of throwing.
  if (!s.buildDir.empty() && fs::equivalent(exe, s.buildDir, ec)) out.push_back(s.buildAssets);
  // A binary in /usr/bin gives /usr/share/tiny-chefs/assets, so an installed tree can be moved as
  // a whole.
  out.push_back((exe / "../share/tiny-chefs/assets").lexically_normal().string());
  // out.back() is the path pushed just above. The configured install directory is added only if it
  // differs, so the same place is not listed twice.
  if (!s.installAssets.empty() && fs::path(s.installAssets).lexically_normal() != fs::path(out.back()))
    out.push_back(s.installAssets);
  return out;
}

// A directory counts only if it holds scenes/list.json, so an empty or unrelated assets directory
// is passed over. The result is absolute with links resolved, or empty when no candidate fits.
std::string findAssetsDir(const AssetsSearch& s) {
  std::error_code ec;
  for (const std::string& p : assetsCandidates(s))
    if (fs::exists(fs::path(p) / "scenes/list.json", ec)) return fs::weakly_canonical(p, ec).string();
  return "";
}

AssetsSearch thisBinaryAssetsSearch() {
  std::error_code ec;
  // The link names the running binary itself, whatever directory it was started from. If it cannot
  // be read, the working directory stands in for the binary's.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return {ec ? std::string(".") : exe.parent_path().string(), TC_BUILD_DIR, TC_BUILD_ASSETS_DIR, TC_INSTALL_ASSETS_DIR};
}

}  // namespace tc
