// One frame of a kitchen-sized scene at 1920 x 1080 on the off-screen
// accelerated renderer, against a floor: a plain SDL loop drawing the same
// textures at the same places with SDL_RenderCopyEx. The engine frame's
// "x_floor" counter is its time over the floor's (budget: at most 2).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cmath>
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
                                "fx/star_pink",  "fx/sparkle",  "ui/btn_next",     "ui/btn_home", "ui/hand"};
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.6f, 4.6f), scale(0.4f, 1.1f), angle(0, 360);
  json objects = json::array();
  objects.push_back({{"name", "Main Camera"}, {"Camera", json::object()}});
  objects.push_back({{"name", "wall"},
                     {"SpriteRenderer", {{"sprite", "frame/loading_bg"}, {"sortingLayerName", "Background"}}}});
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
  objects.push_back({{"name", "smoke"}, {"pos", {-3, -2}},
                     {"ParticleEffect", {{"preset", "smoke"}, {"playOnAwake", true}}}});
  objects.push_back({{"name", "confetti"}, {"pos", {0, 4}},
                     {"ParticleEffect", {{"preset", "confetti"}, {"playOnAwake", true}, {"loop", true}}}});
  return {{"objects", objects}};
}

// Built once: SDL set-up and rasterisation are not what is measured.
struct Kitchen {
  std::unique_ptr<tc::Engine> engine;
  std::unique_ptr<tc::OffscreenTarget> target;
  std::unique_ptr<tc::Renderer> renderer;
  std::string error;
  double floorSeconds = 0;  // per frame, once the floor has run

  Kitchen() {
    tc::registerEngineTypes();
    tc::EngineConfig config;
    config.assetsDir = TC_BUILD_ASSETS_DIR;
    engine = std::make_unique<tc::Engine>(config);
    engine->addSceneData("kitchen.json", kitchenScene());
    for (int i = 0; i < 60; ++i) engine->tick(1.0 / 60);  // particles in full flow
    target = tc::OffscreenTarget::create(kW, kH, error);
    if (target) renderer = std::make_unique<tc::Renderer>(target->renderer(), &engine->log());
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
};

Kitchen& kitchen() {
  static Kitchen k;
  return k;
}

// What the floor draws: the same quads, worked out once, plain SDL in the loop.
struct FloorItem {
  SDL_Texture* texture;
  SDL_FRect dst;
  double angle;
  SDL_Color color;
};

SDL_Texture* rasterise(SDL_Renderer* r, const tc::Sprite& s, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(s.path.c_str(), "rb");
  SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surf) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, surf);
  SDL_FreeSurface(surf);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

struct FloorScene {
  std::vector<FloorItem> items;
  std::map<std::pair<const tc::Sprite*, int>, SDL_Texture*> textures;  // shared, as the engine shares them
  ~FloorScene() {
    for (auto& [key, t] : textures) SDL_DestroyTexture(t);
  }
};

void buildFloor(Kitchen& k, FloorScene& floor) {
  auto& items = floor.items;
  tc::View view = tc::viewFor(k.engine->mainCamera(), kW, kH);
  auto add = [&](const tc::Sprite& s, tc::Vec2 world, float pixelW, float pixelH, float rotDeg, tc::Color c) {
    int w = static_cast<int>(std::ceil(pixelW));
    SDL_Texture*& t = floor.textures[{&s, w}];
    if (!t) t = rasterise(k.target->renderer(), s, w, 0);
    tc::Vec2 p = view.worldToPixel.apply(world);
    auto b = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
    items.push_back({t, {p.x - pixelW / 2, p.y - pixelH / 2, pixelW, pixelH}, -rotDeg, {b(c.r), b(c.g), b(c.b), b(c.a)}});
  };
  for (auto* s : k.engine->findObjectsOfType<tc::SpriteRenderer>()) {
    tc::SceneObject& o = s->object();
    float k2 = o.localScale().x * view.pixelsPerWorldUnit / tc::kCanvasUnitsPerWorldUnit;
    add(*s->sprite, o.position().xy(), s->sprite->size.x * k2, s->sprite->size.y * k2, o.rotationZ(), s->color);
  }
  for (auto* e : k.engine->findObjectsOfType<tc::ParticleEffect>())
    for (const tc::Particle& q : e->particles()) {
      const tc::Sprite& s = *e->sprites[static_cast<size_t>(q.sprite) % e->sprites.size()];
      float k3 = q.size * view.pixelsPerWorldUnit / std::max(s.size.x, s.size.y);
      add(s, q.pos, s.size.x * k3, s.size.y * k3, q.rot, q.color);
    }
}

void BM_FloorPlainSdlFrame(benchmark::State& state) {
  Kitchen& k = kitchen();
  if (!k.target) {
    state.SkipWithError(k.error.c_str());
    return;
  }
  SDL_Renderer* r = k.target->renderer();
  FloorScene floor;
  buildFloor(k, floor);
  const std::vector<FloorItem>& items = floor.items;
  k.target->begin();
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(r, 250, 237, 214, 255);
    SDL_RenderClear(r);
    for (const FloorItem& it : items) {
      SDL_SetTextureColorMod(it.texture, it.color.r, it.color.g, it.color.b);
      SDL_SetTextureAlphaMod(it.texture, it.color.a);
      SDL_RenderCopyExF(r, it.texture, nullptr, &it.dst, it.angle, nullptr, SDL_FLIP_NONE);
    }
    k.finish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  k.target->end();
  k.floorSeconds = total / static_cast<double>(n);
  state.counters["quads"] = static_cast<double>(items.size());
}

void BM_EngineFrame(benchmark::State& state) {
  Kitchen& k = kitchen();
  if (!k.target) {
    state.SkipWithError(k.error.c_str());
    return;
  }
  k.target->begin();
  for (int i = 0; i < 5; ++i) k.renderer->draw(*k.engine, kW, kH);  // textures settle at their exact sizes
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    k.renderer->draw(*k.engine, kW, kH);
    k.finish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  k.target->end();
  state.counters["quads"] = kSprites + k.particles();
  state.counters["accelerated"] = k.target->accelerated() ? 1 : 0;
  if (k.floorSeconds > 0) state.counters["x_floor"] = total / static_cast<double>(n) / k.floorSeconds;
}

// The floor first: the engine frame reports its ratio to it.
BENCHMARK(BM_FloorPlainSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
