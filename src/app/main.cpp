// tiny-chefs: the game's entry point. Parses the command line, sets up the
// engine with the game's types and runs either the window or the headless runner.
#include <cstdio>
#include <filesystem>

#include "ads/ad_policy.h"
#include "ads/banner_areas.h"
#include "ads/sample_ad.h"
#include "app/cli.h"
#include "app/game_types.h"
#include "app/headless_game.h"
#include "frame/tap_to_carry.h"
#include "interaction/hand_guide.h"
#include "interaction/one_tap.h"
#include "platform/ads/services.h"
#include "platform/app_services.h"
#include "platform/assets.h"
#include "platform/durable_file.h"
#include "platform/engine.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/window/window.h"

namespace {

// Returns the code it is given, so a caller can report and leave in one statement. The code is 2
// for bad input or setup and 1 for a screenshot that could not be taken.
int fail(const std::string& msg, int code) {
  std::fprintf(stderr, "tiny-chefs: %s\n", msg.c_str());
  return code;
}

// The script's commands; an exit status when it cannot be read (0 when it can).
int readScript(const tc::Options& opt, std::vector<tc::script::Command>& commands) {
  if (opt.script.empty()) return 0;
  tc::FileText in = tc::readFileText(opt.script);
  if (in.status != tc::FileText::Read) return fail("cannot read script " + opt.script + " (" + in.why + ")", 2);
  try {
    commands = tc::script::parse(in.text, opt.script);
  } catch (const tc::script::SyntaxError& e) {
    return fail(e.what(), 2);
  }
  return 0;
}

// Runs a script (or a fixed time) without a window.
int runHeadless(tc::Engine& engine, const tc::Options& opt, const tc::kit::HandGuide& guide) {
  std::vector<tc::script::Command> commands;
  if (int rc = readScript(opt, commands)) return rc;
  tc::ScriptRunner runner(engine, opt.script.empty() ? "(no script)" : opt.script);
  tc::HeadlessGame game(engine, runner, guide, !commands.empty());
  int rc = runner.run(commands);
  if (rc != 0) {
    std::fprintf(stderr, "%s\n", runner.failure().c_str());
    // A scene that does not load is bad data, not a script that failed.
    return engine.sceneLoadError().empty() ? rc : 2;
  }
  // Without a script: run for the asked time, taking the asked screenshot.
  double until = std::max(opt.quitAfter.value_or(0), opt.screenshotAt.value_or(0));
  long n = std::lround(until / tc::ScriptRunner::kStep);
  long shotAt = opt.screenshotAt ? std::lround(*opt.screenshotAt / tc::ScriptRunner::kStep) : -1;
  for (long i = 0; i <= n; ++i) {
    if (i == shotAt) {
      std::string error;
      if (!runner.screenshot(opt.screenshotFile, error)) return fail("screenshot: " + error, 1);
    }
    if (i < n) engine.tick(tc::ScriptRunner::kStep);
    // The error log has said why.
    if (!engine.sceneLoadError().empty()) return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tc::Options opt;
  std::string error;
  if (!tc::parseOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "tiny-chefs: %s\nTry 'tiny-chefs --help'.\n", error.c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(tc::usage().c_str(), stdout);
    return 0;
  }
  if (opt.dataDir.empty()) opt.dataDir = tc::defaultDataDir();
  if (opt.assetsDir.empty()) {
    tc::AssetsSearch search = tc::thisBinaryAssetsSearch();
    opt.assetsDir = tc::findAssetsDir(search);
    if (opt.assetsDir.empty()) {
      std::string places;
      for (const std::string& p : tc::assetsCandidates(search)) places += "\n  " + p;
      return fail("no game data found (give --assets DIR); looked in:" + places, 2);
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) return fail("cannot create the data dir " + opt.dataDir + ": " + ec.message(), 2);
  if (!std::filesystem::exists(opt.assetsDir + "/scenes/list.json", ec))
    return fail("no game data in " + opt.assetsDir + " (scenes/list.json is missing" +
                    (ec ? ": " + ec.message() : std::string()) + ")",
                2);

  tc::registerAllTypes();
  tc::EngineConfig config{opt.assetsDir, opt.dataDir, opt.headless, opt.seed};
  tc::Engine engine(config);
  engine.log().setEcho(opt.verbose);
  engine.log().debug("game data: " + opt.assetsDir);
  if (!opt.trace.empty() && !engine.trace().open(opt.trace)) return fail("cannot write the trace " + opt.trace, 2);

  std::string profilePath = opt.adsProfile.empty() ? tc::AdServices::defaultProfilePath(opt.assetsDir) : opt.adsProfile;
  tc::AdProfile profile;
  try {
    profile = tc::AdProfile::load(profilePath);
  } catch (const tc::ProfileError& e) {
    return fail(e.what(), 2);
  }
  tc::AdPolicy policy;
  try {
    policy = tc::loadAdPolicy(opt.adPolicy);
  } catch (const tc::DataError& e) {
    return fail(e.what(), 2);
  }
  // After the engine, so it goes first: its thread stops before the objects it calls back.
  tc::AdServices ads({std::move(profile), opt.dataDir, opt.seed, opt.headless});
  tc::applyAdPolicy(std::move(policy));
  tc::AdsTestPanel::Enabled = opt.adsTestPanel;
  tc::installTapToCarry(engine);
  // What each step asks of a child, for one-tap play and the scripts' follow-hand.
  tc::kit::HandGuide guide(engine);
  tc::kit::installOneTap(engine, guide);

  try {
    engine.setSceneList(engine.assets().sceneList());
  } catch (const tc::DataError& e) {
    return fail(e.what(), 2);
  }
  if (engine.sceneList().empty()) return fail("the scene list is empty", 2);
  std::string first = opt.scene.empty() ? engine.sceneList().front() : opt.scene;
  std::string firstPath = engine.assets().scenePath(first);
  if (!std::filesystem::exists(firstPath, ec))
    return fail(firstPath + ": no scene named \"" + first + "\"" + (ec ? " (" + ec.message() + ")" : ""), 2);
  engine.loadSceneNow(first);
  // The error log has said why; a window would only show black.
  if (!engine.sceneLoadError().empty()) return 2;

  if (opt.headless) return runHeadless(engine, opt, guide);
  tc::WindowConfig wc{opt.windowWidth,    opt.windowHeight, opt.fullscreen, opt.screenshotAt,
                      opt.screenshotFile, opt.quitAfter,    opt.frameLog,   opt.drawRecord};
  std::vector<tc::script::Command> commands;
  if (int rc = readScript(opt, commands)) return rc;
  if (!opt.script.empty()) {
    wc.script = &commands;
    wc.scriptFile = opt.script;
    wc.bannerAreas = tc::ads::bannerAreas;
  }
  return tc::runWindow(engine, wc);
}
