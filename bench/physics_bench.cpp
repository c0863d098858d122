// One engine tick of a scene of N sprites where one in nine carries a box
// trigger and one in three of those a 2D body (as draggable pieces do), against
// a floor: a bare loop doing the same overlap work on plain structs (world
// corners of each box, a uniform grid for candidate pairs, the separating-axis
// test). Each tick runs exactly one fixed physics step. The engine's
// "x_floor" counter is its time over the floor's, measured interleaved
// (budget: at most 3, and about the same at every N: linear).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "app/game_types.h"
#include "overlap_floor.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace {

constexpr float kBoxSide = 1.5f;  // world units; sprites sit a unit apart, so boxes meet their neighbours'

struct Layout {
  struct Item {
    tc::Vec2 pos;
    bool box, body;
  };
  std::vector<Item> items;
};

Layout layout(int n) {
  Layout l;
  std::mt19937 rng(7);
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    // A grid with a little jitter, so overlaps come and go as in a kitchen.
    std::uniform_real_distribution<float> j(-0.3f, 0.3f);
    bool box = i % 9 == 0;
    l.items.push_back({{(i % side) * 0.4f + j(rng), (i / side) * 0.4f + j(rng)}, box, box && (i / 9) % 3 == 0});
  }
  return l;
}

struct World {
  std::unique_ptr<tc::Engine> engine;
  size_t hitsPerStep = 0;

  explicit World(const Layout& l) {
    tc::registerAllTypes();
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
    engine->time().fixedDeltaTime = 1.0f / 60;
    tc::SceneObject* root = engine->createObject("sprites");
    for (size_t i = 0; i < l.items.size(); ++i) {
      tc::SceneObject* o = engine->createObject("s", root);
      o->setLocalPosition({l.items[i].pos.x, l.items[i].pos.y, 0});
      o->setSize({kBoxSide, kBoxSide});
      if (l.items[i].box) o->add<tc::BoxTrigger>();
      if (l.items[i].body) o->add<tc::Body2D>();
    }
    engine->tick(1.0 / 60);
  }
};

// The floor: the same boxes as plain data.
struct Floor {
  std::vector<bench::FloorBox> boxes;
  explicit Floor(const Layout& l) {
    int b = 0;
    float h = kBoxSide * 0.5f;
    for (const auto& it : l.items)
      if (it.box) boxes.push_back({it.pos, {h, 0}, {0, h}, it.body ? b++ : -1});
  }
  // One step; the number of overlapping pairs.
  size_t step() const { return bench::overlapStep(boxes, kBoxSide); }
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_FloorOverlapLoop(benchmark::State& state) {
  Floor floor(layout(static_cast<int>(state.range(0))));
  size_t hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = floor.step());
  state.counters["boxes"] = static_cast<double>(floor.boxes.size());
  state.counters["pairs"] = static_cast<double>(hits);
}

void BM_TickWithTriggers(benchmark::State& state) {
  Layout l = layout(static_cast<int>(state.range(0)));
  World world(l);
  Floor floor(l);
  // A floor step after each tick, off the clock: the ratio of the two sums
  // holds even while the machine's load changes.
  double engineTotal = 0, floorTotal = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world.engine->tick(1.0 / 60);
    engineTotal += seconds(t0);
    state.PauseTiming();
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(floor.step());
    floorTotal += seconds(t1);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(world.engine->objectCount());
  state.counters["x_floor"] = floorTotal > 0 ? engineTotal / floorTotal : 0;
  state.counters["us_per_1000"] =
      engineTotal / static_cast<double>(state.iterations()) * 1e6 / (state.range(0) / 1000.0);
}

void BM_TeardownWithTriggers(benchmark::State& state) {
  Layout l = layout(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    World world(l);
    state.ResumeTiming();
    world.engine.reset();  // every object and box goes, hooks included
  }
}

BENCHMARK(BM_FloorOverlapLoop)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWithTriggers)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeardownWithTriggers)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
