// libFuzzer target: any bytes as a scene file, read from a real file the way
// the game reads a scene (Assets::sceneData: the file read, the JSON parse,
// "sameAs") and added to a running engine with the engine's own types
// registered (sprites, images, buttons, animators, texts, triggers...). The
// loader either builds and wakes the objects or throws a DataError naming the
// file; any other exception, a crash or undefined behaviour is a fault. The
// game's behaviours are left out: they expect the references the scene editor
// sets and are not what is tested here.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/engine_types.h"

namespace {

tc::Engine& fuzzEngine() {
  static std::unique_ptr<tc::Engine> engine = [] {
    tc::registerEngineTypes();
    tc::EngineConfig config;
    config.assetsDir = TC_BUILD_ASSETS_DIR;
    config.headless = true;
    return std::make_unique<tc::Engine>(config);
  }();
  return *engine;
}

// A data dir of its own whose scenes/ holds the one input, gone at exit.
struct SceneDir {
  std::string dir;
  SceneDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tc-fuzz-scene-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temp dir from " + tmpl);
    dir = tmpl;
    std::filesystem::create_directories(dir + "/scenes");
  }
  ~SceneDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tc::Engine& engine = fuzzEngine();
  static SceneDir scenes;
  {
    std::ofstream out(scenes.dir + "/scenes/fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    // Fresh each time: the assets keep what they read.
    tc::Assets assets(scenes.dir);
    const nlohmann::ordered_json& scene = assets.sceneData("fuzz");
    for (tc::SceneObject* root : engine.addSceneData(assets.scenePath("fuzz"), scene))
      engine.destroyImmediate(root);
  } catch (const tc::DataError&) {
    // The loader takes down what it built before it throws.
  }
  return 0;
}
