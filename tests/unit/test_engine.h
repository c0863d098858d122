#pragma once
// Shared set-up for the engine's unit tests: a fresh engine per test on the
// fixture assets, the error log captured from the trace, and frame stepping at
// 60 frames a second.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/engine_types.h"
#include "platform/registry.h"

namespace tctest {

// Scene data keeps its key order (components are added in the order listed).
using json = tc::json;

inline constexpr double kFrame = 1.0 / 60.0;

inline std::string fixturesDir() { return TC_TEST_FIXTURES; }
inline std::string assetsDir() { return fixturesDir() + "/assets"; }

// A whole file's bytes ("" when it cannot be read).
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A new empty directory under the system temp dir; the caller removes it.
inline std::string makeTempDir(const std::string& tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / ("tc-" + tag + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temp dir from " + tmpl);
  return tmpl;
}

// The registry lives for the whole process, so each test type is added once.
template <class T>
void registerOnce(const std::string& name) {
  if (!tc::Registry::get().has<T>()) tc::Registry::get().add<T>(name);
}

// Screen pixel (y up) of a world point for the default camera at the origin.
inline tc::Vec2 screenOf(tc::Vec2 world) {
  tc::Camera* cam = tc::engine().mainCamera();
  if (!cam) throw std::logic_error("the test scene has no camera");
  tc::Vec3 s = cam->worldToScreenPoint({world.x, world.y, 0});
  return {s.x, s.y};
}

class EngineTest : public ::testing::Test {
 protected:
  // Derived fixtures set this in their constructor when the test needs files.
  bool useDataDir = false;
  // Or these when their tests read other fixture assets.
  std::string assets = assetsDir();

  void SetUp() override {
    tc::registerEngineTypes();
    tc::screen() = tc::Screen{};
    if (useDataDir) dataDir = makeTempDir("unit");
    tc::EngineConfig config;
    config.assetsDir = assets;
    config.dataDir = dataDir;
    engine_ = std::make_unique<tc::Engine>(config);
    engine_->trace().listen([this](const nlohmann::json& line) {
      if (line.value("kind", "") == "error") errors.push_back(line.value("text", ""));
    });
  }

  void TearDown() override {
    engine_.reset();
    tc::screen() = tc::Screen{};
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }

  tc::Engine& eng() { return *engine_; }

  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->tick(kFrame);
  }
  // Ticks until pred holds; the number of frames ticked, or -1 after maxFrames.
  int tickUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      engine_->tick(kFrame);
      if (pred()) return i;
    }
    return -1;
  }

  std::vector<tc::SceneObject*> load(const json& scene, const std::string& file = "test.json") {
    return engine_->addSceneData(file, scene);
  }

  tc::SceneObject* addCamera() {
    tc::SceneObject* cam = engine_->createObject("Main Camera");
    cam->add<tc::Camera>();
    return cam;
  }

  int errorsContaining(const std::string& part) const {
    int n = 0;
    for (auto& e : errors) n += e.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  std::string dataDir;
  std::vector<std::string> errors;
  std::unique_ptr<tc::Engine> engine_;
};

}  // namespace tctest
