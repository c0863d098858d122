// libFuzzer target: any bytes as a scene file, added to a running engine with
// the engine's own types registered (sprites, images, buttons, animators,
// texts, triggers...). The loader either builds and wakes the objects or
// throws a DataError naming the file; any other exception, a crash or
// undefined behaviour is a fault. The game's behaviours are left out: they
// expect the references the scene editor sets and are not what is tested here.
#include <cstddef>
#include <cstdint>
#include <memory>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tc::Engine& engine = fuzzEngine();
  auto scene = nlohmann::ordered_json::parse(data, data + size, nullptr, /*allow_exceptions=*/false,
                                             /*ignore_comments=*/true);
  if (scene.is_discarded()) return 0;
  try {
    for (tc::SceneObject* root : engine.addSceneData("fuzz.json", scene)) engine.destroyImmediate(root);
  } catch (const tc::DataError&) {
    // The loader takes down what it built before it throws.
  }
  return 0;
}
