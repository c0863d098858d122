// The engine's own costs: one frame of a busy scene, against a floor doing the
// same work on plain structs (the tweens' eased moves and the fixed physics
// steps' overlap work; its "x_floor" counter, measured interleaved), and
// loading a scene file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/game_types.h"
#include "overlap_floor.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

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

constexpr int kTweens = 200;
constexpr float kTweenSeconds = 2, kTweenTo = 500;

// The floor of that frame: the objects as plain structs, their 200 yoyo moves
// eased out-quad, and on each fixed step (every 0.02 s) the overlap work of the
// boxes at their world places (bench::overlapStep).
class TickFloor {
 public:
  explicit TickFloor(const json& scene) {
    const json& groups = scene["objects"][1]["children"];
    for (const json& g : groups)
      for (const json& item : g["children"]) {
        Item it{{g["pos"][0].get<float>() + item["pos"][0].get<float>(),
                 g["pos"][1].get<float>() + item["pos"][1].get<float>()},
                item.contains("BoxTrigger"),
                item.contains("Body2D")};
        items_.push_back(it);
      }
    // The engine bench tweens the first 200 items it finds, in creation order.
    for (int i = 0; i < kTweens; ++i) tweens_.push_back({i, items_[static_cast<size_t>(i)].pos.x, 0, false});
  }
  size_t tick(float dt) {
    for (Tween& t : tweens_) {
      t.elapsed += dt;
      while (t.elapsed >= kTweenSeconds) t.elapsed -= kTweenSeconds, t.back = !t.back;
      float u = t.elapsed / kTweenSeconds, e = 1 - (1 - u) * (1 - u);
      float k = t.back ? 1 - e : e;
      items_[static_cast<size_t>(t.item)].pos.x = t.from + (kTweenTo - t.from) * k;
    }
    size_t hits = 0;
    for (accumulator_ += dt; accumulator_ >= kFixedStep - 1e-9; accumulator_ -= kFixedStep) {
      boxes_.clear();
      int body = 0;
      float h = kSide * 0.5f / tc::kCanvasUnitsPerWorldUnit;
      for (const Item& it : items_)
        if (it.box)
          boxes_.push_back({it.pos * (1.0f / tc::kCanvasUnitsPerWorldUnit), {h, 0}, {0, h}, it.body ? body++ : -1});
      hits += bench::overlapStep(boxes_, kSide / tc::kCanvasUnitsPerWorldUnit);
    }
    return hits;
  }

 private:
  static constexpr float kSide = 80;  // canvas units, as the scene's items
  static constexpr double kFixedStep = 0.02;
  struct Item {
    tc::Vec2 pos;  // canvas units, in the root canvas
    bool box, body;
  };
  struct Tween {
    int item;
    float from, elapsed;
    bool back;
  };
  std::vector<Item> items_;
  std::vector<Tween> tweens_;
  std::vector<bench::FloorBox> boxes_;
  double accumulator_ = 0;
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_FrameWith500ObjectsAnd200Tweens(benchmark::State& state) {
  tc::registerAllTypes();
  tc::Engine engine(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  json scene = bigScene();
  engine.addSceneData("bench", scene);
  std::vector<tc::SceneObject*> all = engine.allObjects();
  int made = 0;
  for (tc::SceneObject* o : all) {
    if (o->name.rfind("item", 0) != 0) continue;
    tc::tween::localMoveX(o, kTweenTo, kTweenSeconds).setLoops(-1, tc::LoopType::Yoyo);
    if (++made == kTweens) break;
  }
  TickFloor floor(scene);
  // A floor tick after each engine tick, off the clock: the ratio of the two
  // sums holds even while the machine's load changes.
  double engineTotal = 0, floorTotal = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine.tick(1.0 / 60.0);
    engineTotal += seconds(t0);
    state.PauseTiming();
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(floor.tick(1.0f / 60));
    floorTotal += seconds(t1);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  state.counters["tweens"] = engine.tweens().activeCount();
  state.counters["x_floor"] = floorTotal > 0 ? engineTotal / floorTotal : 0;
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
