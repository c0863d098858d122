// The engine's own costs: one frame of a busy scene, and loading a scene file.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_types.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace {

using json = nlohmann::ordered_json;

// 500 objects under 50 groups (a kitchen-sized hierarchy) of UI images; one in
// nine has a box trigger and one in three of those a 2D body, as draggable pieces do.
json bigScene() {
  json groups = json::array();
  for (int g = 0; g < 50; ++g) {
    json kids = json::array();
    for (int k = 0; k < 9; ++k) {
      json item = {{"name", "item" + std::to_string(k)},
                   {"pos", {k * 100 - 450, g * 90 - 2000}},
                   {"size", {80, 80}},
                   {"Image", {{"color", "#ff8800"}}}};
      if (k == 0) item["BoxTrigger"] = json::object();
      if (k == 0 && g % 3 == 0) item["Body2D"] = json::object();
      kids.push_back(item);
    }
    groups.push_back({{"name", "group" + std::to_string(g)}, {"pos", {g, 0}}, {"children", kids}});
  }
  return {{"objects",
           {{{"name", "Main Camera"}, {"Camera", json::object()}},
            {{"name", "Canvas"}, {"Canvas", json::object()}, {"children", groups}}}}};
}

void BM_FrameWith500ObjectsAnd200Tweens(benchmark::State& state) {
  tc::registerAllTypes();
  tc::Engine engine(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  engine.addSceneData("bench", bigScene());
  std::vector<tc::SceneObject*> all = engine.allObjects();
  int made = 0;
  for (tc::SceneObject* o : all) {
    if (o->name.rfind("item", 0) != 0) continue;
    tc::tween::localMoveX(o, 500, 2).setLoops(-1, tc::LoopType::Yoyo);
    if (++made == 200) break;
  }
  for (auto _ : state) engine.tick(1.0 / 60.0);
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  state.counters["tweens"] = engine.tweens().activeCount();
}
BENCHMARK(BM_FrameWith500ObjectsAnd200Tweens)->Unit(benchmark::kMicrosecond);

void BM_Load500ObjectSceneFile(benchmark::State& state) {
  tc::registerAllTypes();
  tc::Engine engine(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  std::string text = bigScene().dump();
  for (auto _ : state) {
    // Parsing the text is part of loading a file.
    json data = json::parse(text);
    std::vector<tc::SceneObject*> roots = engine.addSceneData("bench", data);
    state.PauseTiming();
    for (auto* r : roots) engine.destroyImmediate(r);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Load500ObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
