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
  struct Box {
    float x, y;
    int body;  // -1: none
  };
  std::vector<Box> boxes;
  explicit Floor(const Layout& l) {
    int b = 0;
    for (const auto& it : l.items)
      if (it.box) boxes.push_back({it.pos.x, it.pos.y, it.body ? b++ : -1});
  }
  // One step: corners, grid, pairs, the separating-axis test; the number of overlapping pairs.
  size_t step() const {
    struct Live {
      tc::Vec2 c[4], lo, hi;
      int body;
    };
    std::vector<Live> live;
    live.reserve(boxes.size());
    float h = kBoxSide * 0.5f;
    for (const Box& b : boxes) {
      Live x;
      x.c[0] = {b.x - h, b.y - h}, x.c[1] = {b.x + h, b.y - h}, x.c[2] = {b.x + h, b.y + h},
      x.c[3] = {b.x - h, b.y + h};
      x.lo = x.c[0], x.hi = x.c[2], x.body = b.body;
      live.push_back(x);
    }
    std::vector<std::pair<uint64_t, uint32_t>> cells;
    cells.reserve(live.size() * 4);
    auto key = [](long x, long y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); };
    for (uint32_t i = 0; i < live.size(); ++i)
      for (long x = long(std::floor(live[i].lo.x / kBoxSide)); x <= long(std::floor(live[i].hi.x / kBoxSide)); ++x)
        for (long y = long(std::floor(live[i].lo.y / kBoxSide)); y <= long(std::floor(live[i].hi.y / kBoxSide)); ++y)
          cells.push_back({key(x, y), i});
    std::sort(cells.begin(), cells.end());
    auto separated = [](const tc::Vec2* a, const tc::Vec2* b) {
      for (int i = 0; i < 4; ++i) {
        tc::Vec2 e = a[(i + 1) % 4] - a[i], n{-e.y, e.x};
        float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
        for (int k = 0; k < 4; ++k) {
          float pa = a[k].x * n.x + a[k].y * n.y, pb = b[k].x * n.x + b[k].y * n.y;
          amin = std::min(amin, pa), amax = std::max(amax, pa), bmin = std::min(bmin, pb), bmax = std::max(bmax, pb);
        }
        if (amax < bmin || bmax < amin) return true;
      }
      return false;
    };
    size_t hits = 0;
    for (size_t g = 0; g < cells.size();) {
      size_t end = g;
      while (end < cells.size() && cells[end].first == cells[g].first) ++end;
      for (size_t a = g; a < end; ++a)
        for (size_t b = a + 1; b < end; ++b) {
          const Live& A = live[cells[a].second];
          const Live& B = live[cells[b].second];
          if (key(long(std::floor(std::max(A.lo.x, B.lo.x) / kBoxSide)),
                  long(std::floor(std::max(A.lo.y, B.lo.y) / kBoxSide))) != cells[g].first)
            continue;
          if (A.body < 0 && B.body < 0) continue;
          if (A.hi.x < B.lo.x || B.hi.x < A.lo.x || A.hi.y < B.lo.y || B.hi.y < A.lo.y) continue;
          if (!separated(A.c, B.c) && !separated(B.c, A.c)) ++hits;
        }
      g = end;
    }
    return hits;
  }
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
