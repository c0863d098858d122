// Long play in one process: the cake kitchen's script test played LAPS times
// in a row by one engine, as a child who plays all afternoon would. Reports the
// first and last laps' wall time, the slowest of the last hundred, the live
// tweens and objects after the laps, and the resident memory. A lap must cost
// what the first did and memory must stay flat.
//
//   cake_laps ASSETS_DIR SCRIPT [LAPS [SCENE [ADS_PROFILE]]]   (bench/cake-laps builds and runs it)
// Any kitchen's script can be played so: SCENE is the scene it starts in.
// Without ADS_PROFILE the laps start at SCENE and no ad service is made (as a
// script test started there). With it, the run starts as a player's does, at
// the first scene, whose persistent ad services (facade, controller, app-open,
// consent) then run on that profile under every lap. Each lap's dish has its
// photo taken for the album as in a headless run (drawn off-screen, kept in a
// data dir of its own), and the album is emptied before the next lap.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "platform/ads/profile.h"
#include "platform/ads/services.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/photo_camera.h"
#include "platform/photos.h"
#include "platform/tween.h"
#include "platform/window/window.h"

namespace {

// Resident set size in MB, from /proc.
double rssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cake_laps ASSETS_DIR SCRIPT [LAPS [SCENE [ADS_PROFILE]]]\n");
    return 2;
  }
  std::string assets = argv[1], scriptFile = argv[2];
  int laps = argc > 3 ? std::stoi(argv[3]) : 1000;
  std::string scene = argc > 4 ? argv[4] : "CakeScene";
  bool throughAds = argc > 5;
  std::string profile = throughAds ? argv[5] : assets + "/config/ads_profiles/quiet.json";
  std::ifstream in(scriptFile);
  if (!in) {
    std::fprintf(stderr, "cake_laps: cannot read %s\n", scriptFile.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<tc::script::Command> commands = tc::script::parse(text.str(), scriptFile);

  tc::registerAllTypes();
  std::string dataDir = (std::filesystem::temp_directory_path() / "tc-laps-XXXXXX").string();
  if (!mkdtemp(dataDir.data())) {
    std::fprintf(stderr, "cake_laps: cannot make a data dir in %s\n", dataDir.c_str());
    return 2;
  }
  struct RemoveDir {
    std::string dir;
    ~RemoveDir() { std::filesystem::remove_all(dir); }
  } removeDir{dataDir};
  tc::Engine engine(tc::EngineConfig{assets, dataDir, true, 1});
  std::unique_ptr<tc::OffscreenView> view;
  engine.photoCamera().setDeveloper([&](const tc::PhotoRequest& r) {
    tc::PhotoPicture p;
    if (!view) view = tc::OffscreenView::create(engine, p.error);
    return view ? view->photo(r) : p;
  });
  tc::AdProfile adProfile;
  try {
    adProfile = tc::AdProfile::load(profile);
  } catch (const tc::ProfileError& e) {
    std::fprintf(stderr, "cake_laps: %s\n", e.what());
    return 2;
  }
  tc::AdServices ads({std::move(adProfile), "", 1, true});
  engine.setSceneList(engine.assets().sceneList());
  tc::ScriptRunner runner(engine, scriptFile);
  if (throughAds) {
    // The splash makes the services and starts them (network, consent, banners).
    engine.loadSceneNow(engine.sceneList().front());
    for (int i = 0; i < 6 * 60; ++i) engine.tick(1.0 / 60);
  }

  std::vector<double> seconds;
  double rssAfterFirst = 0, gameSeconds = 0;
  for (int lap = 0; lap < laps; ++lap) {
    auto t0 = std::chrono::steady_clock::now();
    double game0 = engine.time().unscaledTime;
    engine.photos().removeAll();  // each lap's script expects the album it started with
    engine.loadSceneNow(scene);
    runner.forgetSeen();
    if (runner.run(commands) != 0) {
      std::fprintf(stderr, "cake_laps: lap %d failed: %s\n", lap + 1, runner.failure().c_str());
      return 1;
    }
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    gameSeconds = engine.time().unscaledTime - game0;
    if (lap == 0) rssAfterFirst = rssMb();
  }
  double slowestLate = 0;
  for (size_t i = seconds.size() > 100 ? seconds.size() - 100 : 0; i < seconds.size(); ++i)
    slowestLate = std::max(slowestLate, seconds[i]);
  std::printf("%s laps: %d; first lap %.4f s, last lap %.4f s, slowest of the last 100 %.4f s\n", scene.c_str(), laps,
              seconds.front(), seconds.back(), slowestLate);
  std::printf("after the laps: %d live tweens, %zu objects; RSS %.1f MB after the first lap, %.1f MB after the last\n",
              engine.tweens().activeCount(), engine.objectCount(), rssAfterFirst, rssMb());
  engine.photoCamera().setDeveloper({});
  std::vector<double> sorted = seconds;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                    : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
  std::printf("median lap %.4f s for %.1f s of game time: %.0fx real time\n", median, gameSeconds,
              median > 0 ? gameSeconds / median : 0);
  return 0;
}
