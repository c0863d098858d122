#pragma once
// An engine on the game's assets with the ad services of a test profile, and
// what the trace shows of them: log and error lines, analytics events and ad
// calls per layer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/admob_manager.h"
#include "app/game_types.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/profile.h"
#include "platform/ads/services.h"
#include "platform/engine.h"

namespace adstest {

using json = nlohmann::ordered_json;
inline constexpr double kFrame = 1.0 / 60.0;

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    tc::admobManager::resetProcessState();
    dir = (std::filesystem::temp_directory_path() /
           ("tc-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    makeEngine();
  }
  void TearDown() override {
    services.reset();
    engine.reset();
    tc::admobManager::resetProcessState();
    std::filesystem::remove_all(dir);
  }

  void makeEngine() {
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, dir, true, 1});
    engine->trace().listen([this](const nlohmann::json& l) {
      std::string kind = l.value("kind", "");
      if (kind == "log") logs.push_back(l.value("text", ""));
      if (kind == "error") errors.push_back(l.value("text", ""));
      if (kind == "event") events.push_back(l.value("name", ""));
      if (kind == "ad") ops.push_back(l.value("layer", "") + " " + l.value("op", ""));
    });
  }
  // The ad services with a profile given inline; ownThread false runs them
  // on the main thread, as the browser build does.
  void startAds(const nlohmann::json& profile, unsigned seed = 1, bool ownThread = true) {
    services = std::make_unique<tc::AdServices>(
        tc::AdServices::Config{tc::AdProfile::parse(profile, "test profile"), dir, seed, true, ownThread});
  }
  std::vector<tc::SceneObject*> load(const json& objects) {
    return engine->addSceneData("test", json{{"objects", objects}});
  }
  // An ad controller with its debug lines on.
  tc::admobManager* controller() {
    load(json::array({{{"name", "ctrl"}, {"admobManager", {{"debugLogs_Disable", false}}}}}));
    return engine->findObjectOfType<tc::admobManager>();
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->tick(kFrame);
  }
  void seconds(double s) { tick(static_cast<int>(s / kFrame + 0.5)); }
  // Frames until pred holds, or -1 after max.
  int tickUntil(const std::function<bool()>& pred, int max = 600) {
    for (int i = 1; i <= max; ++i) {
      tick();
      if (pred()) return i;
    }
    return -1;
  }
  static int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  bool hasLog(const std::string& s) const { return count(logs, s) > 0; }
  bool hasEvent(const std::string& s) const { return count(events, s) > 0; }
  int calls(const std::string& layerOp) const { return count(ops, layerOp); }

  std::string dir;
  static inline int counter = 0;
  std::unique_ptr<tc::Engine> engine;
  std::unique_ptr<tc::AdServices> services;
  std::vector<std::string> logs, errors, events, ops;
};

}  // namespace adstest
