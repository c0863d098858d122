// One frame of a kitchen-sized scene at 1920 x 1080 on the off-screen
// accelerated renderer, against a floor: a plain SDL loop drawing the same
// textures (the 300 sprites and the live particles) at the same places with
// SDL_RenderCopyEx. The engine frame's "x_floor" counter is its time over the
// floor's, measured interleaved (budget: at most 2).
//
// The first appearance: the same frame when none of its pictures has been
// drawn yet (a fresh renderer; what a scene change costs without a prefetch),
// against a floor doing the least a program must to show it: each picture
// rasterised once with SDL_image (IMG_LoadSizedSVG_RW) at the largest size the
// frame draws it, uploaded, and the frame drawn from those.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/engine_types.h"
#include "platform/particles.h"
#include "platform/render/capture.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/render/view.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace {

using nlohmann::json;
constexpr int kW = 1920, kH = 1080;
constexpr int kSprites = 300, kBlended = 100;

// The scene: a background, 299 props (100 of them see-through and turned), smoke and confetti.
json kitchenScene() {
  static const char* props[] = {"dishes/burger", "dishes/cake", "dishes/icecream", "dishes/pizza", "fx/star_yellow",
                                "fx/star_pink",  "fx/sparkle",  "ui/btn_next",     "ui/btn_home",  "ui/hand"};
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.6f, 4.6f), scale(0.3f, 0.8f), angle(0, 360);
  json objects = json::array();
  objects.push_back({{"name", "Main Camera"}, {"Camera", json::object()}});
  objects.push_back(
      {{"name", "wall"}, {"SpriteRenderer", {{"sprite", "frame/loading_bg"}, {"sortingLayerName", "Background"}}}});
  for (int i = 1; i < kSprites; ++i) {
    json sr = {{"sprite", props[i % 10]}, {"sortingOrder", i}};
    json o = {{"name", "prop" + std::to_string(i)}, {"pos", {x(rng), y(rng)}}, {"scale", scale(rng)}};
    if (i <= kBlended) {
      sr["color"] = {1, 1, 1, 0.6};
      o["rot"] = angle(rng);
    }
    o["SpriteRenderer"] = sr;
    objects.push_back(o);
  }
  objects.push_back(
      {{"name", "smoke"}, {"pos", {-3, -2}}, {"ParticleEffect", {{"preset", "smoke"}, {"playOnAwake", true}}}});
  objects.push_back({{"name", "confetti"},
                     {"pos", {0, 4}},
                     {"ParticleEffect", {{"preset", "confetti"}, {"playOnAwake", true}, {"loop", true}}}});
  return {{"objects", objects}};
}

// What the floor draws: the same quads, worked out once, plain SDL in the loop.
struct FloorItem {
  const tc::Sprite* sprite;
  int rasterWidth;  // the texture's width: the drawn one, or a particle effect's largest
  SDL_Texture* texture;
  SDL_FRect dst;
  double angle;
  SDL_Color color;
};

// Built once: SDL set-up and rasterisation are not what is measured.
struct Kitchen {
  std::unique_ptr<tc::Engine> engine;
  std::unique_ptr<tc::OffscreenTarget> target;
  std::unique_ptr<tc::Renderer> renderer;
  std::vector<FloorItem> floor;
  std::map<std::pair<const tc::Sprite*, int>, SDL_Texture*> floorTextures;  // shared, as the engine shares them
  std::string error;

  Kitchen() {
    tc::registerEngineTypes();
    tc::EngineConfig config;
    config.assetsDir = TC_BUILD_ASSETS_DIR;
    engine = std::make_unique<tc::Engine>(config);
    engine->addSceneData("kitchen.json", kitchenScene());
    for (int i = 0; i < 60; ++i) engine->tick(1.0 / 60);  // particles in full flow
    target = tc::OffscreenTarget::create(kW, kH, error);
    if (!target) return;
    renderer = std::make_unique<tc::Renderer>(target->renderer(), &engine->log());
    buildFloor();
    target->begin();
    for (int i = 0; i < 5; ++i) renderer->draw(*engine, kW, kH);  // textures settle at their exact sizes
  }
  ~Kitchen() {
    for (auto& [key, t] : floorTextures) SDL_DestroyTexture(t);
    for (auto& [key, t] : firstTextures) SDL_DestroyTexture(t);
  }
  int particles() const {
    int n = 0;
    for (auto* p : engine->findObjectsOfType<tc::ParticleEffect>()) n += static_cast<int>(p->particles().size());
    return n;
  }
  // Waits for the frame to be finished: a one-pixel read cannot start before.
  void finish() const {
    Uint32 px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(target->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  }
  void engineFrame() {
    renderer->draw(*engine, kW, kH);
    finish();
  }
  // A renderer that has drawn nothing yet, as after a scene change.
  void freshEngineRenderer() { renderer = std::make_unique<tc::Renderer>(target->renderer(), &engine->log()); }
  // The floor's pictures rasterised and uploaded afresh, each once at its largest.
  void floorFirstFrame() {
    for (auto& [key, t] : firstTextures) SDL_DestroyTexture(t);
    firstTextures.clear();
    std::map<const tc::Sprite*, int> largest;
    for (const FloorItem& it : floor) largest[it.sprite] = std::max(largest[it.sprite], it.rasterWidth);
    for (auto [sprite, w] : largest) firstTextures[sprite] = load(*sprite, w);
    drawFloor([&](const FloorItem& it) { return firstTextures[it.sprite]; });
  }
  void floorFrame() {
    drawFloor([](const FloorItem& it) { return it.texture; });
  }
  std::map<const tc::Sprite*, SDL_Texture*> firstTextures;
  template <class Texture>
  void drawFloor(Texture texture) {
    SDL_Renderer* r = target->renderer();
    SDL_SetRenderDrawColor(r, 250, 237, 214, 255);
    SDL_RenderClear(r);
    for (const FloorItem& it : floor) {
      SDL_Texture* t = texture(it);
      SDL_SetTextureColorMod(t, it.color.r, it.color.g, it.color.b);
      SDL_SetTextureAlphaMod(t, it.color.a);
      SDL_RenderCopyExF(r, t, nullptr, &it.dst, it.angle, nullptr, SDL_FLIP_NONE);
    }
    finish();
  }

 private:
  SDL_Texture* load(const tc::Sprite& s, int w) {
    SDL_RWops* rw = SDL_RWFromFile(s.path.c_str(), "rb");
    SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, w, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surf) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(target->renderer(), surf);
    SDL_FreeSurface(surf);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }
  SDL_Texture* rasterise(const tc::Sprite& s, int w) {
    SDL_Texture*& t = floorTextures[{&s, w}];
    if (!t) t = load(s, w);
    return t;
  }
  void add(const tc::Sprite& s, const tc::View& view, tc::Vec2 world, float w, float h, float rotDeg, tc::Color c,
           int rasterWidth) {
    SDL_Texture* t = rasterise(s, rasterWidth);
    tc::Vec2 p = view.worldToPixel.apply(world);
    auto b = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
    floor.push_back({&s, rasterWidth, t, {p.x - w / 2, p.y - h / 2, w, h}, -rotDeg, {b(c.r), b(c.g), b(c.b), b(c.a)}});
  }
  void buildFloor() {
    tc::View view = tc::viewFor(engine->mainCamera(), kW, kH);
    for (auto* s : engine->findObjectsOfType<tc::SpriteRenderer>()) {
      tc::SceneObject& o = s->object();
      float k = o.localScale().x * view.pixelsPerWorldUnit / tc::kCanvasUnitsPerWorldUnit;
      float w = s->sprite->size.x * k;
      add(*s->sprite, view, o.position().xy(), w, s->sprite->size.y * k, o.rotationZ(), s->color,
          static_cast<int>(std::ceil(w)));
    }
    // Particles as the engine draws them: one texture per sprite, rasterised
    // at the largest size the effect's particles reach.
    for (auto* e : engine->findObjectsOfType<tc::ParticleEffect>())
      for (const tc::Particle& q : e->particles()) {
        const tc::Sprite& s = *e->sprites[static_cast<size_t>(q.sprite) % e->sprites.size()];
        float k = q.size * view.pixelsPerWorldUnit / std::max(s.size.x, s.size.y);
        float largest = e->largestSize() * view.pixelsPerWorldUnit / std::max(s.size.x, s.size.y);
        add(s, view, q.pos, s.size.x * k, s.size.y * k, q.rot, q.color,
            static_cast<int>(std::ceil(s.size.x * largest)));
      }
  }
};

Kitchen& kitchen() {
  static Kitchen k;
  return k;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_FloorPlainSdlFrame(benchmark::State& state) {
  Kitchen& k = kitchen();
  if (!k.target) return state.SkipWithError(k.error.c_str());
  for (auto _ : state) k.floorFrame();
  state.counters["quads"] = static_cast<double>(k.floor.size());
}

void BM_EngineFrame(benchmark::State& state) {
  Kitchen& k = kitchen();
  if (!k.target) return state.SkipWithError(k.error.c_str());
  // A floor frame after each engine frame, off the clock: the ratio of the two
  // sums holds even while the machine's load changes.
  double engineTotal = 0, floorTotal = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    k.engineFrame();
    engineTotal += seconds(t0);
    state.PauseTiming();
    auto t1 = std::chrono::steady_clock::now();
    k.floorFrame();
    floorTotal += seconds(t1);
    state.ResumeTiming();
  }
  // TC_BENCH_SHOT=file.png: see what was measured.
  if (const char* shot = std::getenv("TC_BENCH_SHOT")) {
    std::string error;
    k.engineFrame();
    if (!tc::savePng(k.target->renderer(), kW, kH, shot, error)) state.SkipWithError(error.c_str());
  }
  state.counters["quads"] = kSprites + k.particles();
  state.counters["accelerated"] = k.target->accelerated() ? 1 : 0;
  state.counters["x_floor"] = floorTotal > 0 ? engineTotal / floorTotal : 0;
}

void BM_EngineFirstAppearance(benchmark::State& state) {
  Kitchen& k = kitchen();
  if (!k.target) return state.SkipWithError(k.error.c_str());
  double engineTotal = 0, floorTotal = 0;
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    k.freshEngineRenderer();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    k.engineFrame();
    engineTotal += seconds(t0);
    state.PauseTiming();
    made = k.renderer->textures().rasterisations();
    auto t1 = std::chrono::steady_clock::now();
    k.floorFirstFrame();
    floorTotal += seconds(t1);
    state.ResumeTiming();
  }
  state.counters["rasterised"] = made;
  state.counters["floor_rasterised"] = static_cast<double>(k.firstTextures.size());
  state.counters["x_floor"] = floorTotal > 0 ? engineTotal / floorTotal : 0;
}

// Wall time: the renderer's threads draw, so CPU time of this one says little.
BENCHMARK(BM_FloorPlainSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_EngineFirstAppearance)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
