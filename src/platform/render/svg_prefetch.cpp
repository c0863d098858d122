#include "platform/render/svg_prefetch.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/assets.h"
#include "platform/build_target.h"
#include "platform/camera.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/render/quad.h"
#include "platform/render/svg_raster.h"
#include "platform/render/texture_cache.h"
#include "platform/render/view.h"
#include "platform/scene_loader.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace tc {

SvgPrefetch::~SvgPrefetch() {
  for (auto& [key, job] : jobs_) {
    if (job.surface.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) continue;  // never drawn
    if (SDL_Surface* s = job.surface.get()) SDL_FreeSurface(s);
  }
}

void SvgPrefetch::start(const Sprite& sprite, int side) {
  if (!sprite.svg) return;
  auto key = std::make_pair(sprite.path, side);
  if (jobs_.count(key)) return;
  std::string path = sprite.path;
  bool wide = sprite.size.x >= sprite.size.y;
  // Without threads the picture is drawn when it is taken, as it would be without a prefetch.
  jobs_[key] = {&sprite, std::async(kThreads ? std::launch::async : std::launch::deferred, [path, side, wide] {
                  return rasteriseSvg(path, wide ? side : 0, wide ? 0 : side);
                })};
}

SDL_Surface* SvgPrefetch::take(const Sprite& sprite, int side) {
  auto it = jobs_.find({sprite.path, side});
  if (it == jobs_.end()) return nullptr;
  SDL_Surface* s = it->second.surface.get();
  jobs_.erase(it);
  return s;
}

SDL_Surface* SvgPrefetch::takeReady(const Sprite*& sprite, int& side) {
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    if (it->second.surface.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    sprite = it->second.sprite;
    side = it->first.second;
    SDL_Surface* s = it->second.surface.get();
    jobs_.erase(it);
    return s;
  }
  return nullptr;
}

void SvgPrefetch::startScene(Engine& engine, int width, int height) {
  // The sizes worked out as the renderer does for sprites and images at rest.
  View view = viewFor(engine.mainCamera(), width, height);
  for (const Drawable& d : collectDrawables(engine)) {
    const Sprite* sprite = nullptr;
    Vec2 size;
    if (d.kind == DrawKind::Sprite) {
      auto* s = static_cast<SpriteRenderer*>(d.component);
      sprite = s->sprite;
      size = s->effectiveSize() * (1.0f / kCanvasUnitsPerWorldUnit);
    } else if (d.kind == DrawKind::Image) {
      auto* img = static_cast<Image*>(d.component);
      sprite = img->sprite;
      size = img->object().size();
    }
    if (!sprite || !sprite->svg) continue;
    Affine m = view.worldToPixel * d.component->object().worldMatrix();
    Vec2 px = pixelSizeOf(m, {-size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f});
    start(*sprite, TextureCache::exactSideFor(*sprite, px.x, px.y));
  }
}

namespace {

using json = nlohmann::ordered_json;

// Walks a scene's data as the loader builds it, working out where each active
// object sits (pos, rot, scale; a root canvas maps canvas units to world units)
// and what size its image or sprite is drawn at.
class SceneWalk {
 public:
  SceneWalk(Engine& engine, SceneLoader& loader, SvgPrefetch& out) : engine_(engine), loader_(loader), out_(out) {}

  void run(const json& data, int width, int height) {
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) return;
    const json& objects = data["objects"];
    // The camera first: what it sees decides every size.
    float ortho = 5;  // a camera's default
    Vec2 at{0, 0};
    for (const json& raw : objects) {
      json o = expanded(raw);
      if (o.contains("Camera") && o["Camera"].is_object()) {
        ortho = o["Camera"].value("orthographicSize", ortho);
        at = vec(o, "pos", {0, 0});
        break;
      }
    }
    float fit = std::min(width / kReferenceWidth, height / kReferenceHeight);
    float ppu = fit * kReferenceHeight / (2 * ortho);
    toPixel_ = {ppu, 0, 0, -ppu, width * 0.5f - at.x * ppu, height * 0.5f + at.y * ppu};
    for (const json& raw : objects) walk(raw, Affine{}, false);
  }

 private:
  json expanded(const json& raw) {
    try {
      return loader_.expand(raw, "prefetch");
    } catch (const std::exception&) {
      return json::object();  // the real load reports it
    }
  }
  static Vec2 vec(const json& o, const char* key, Vec2 fallback) {
    if (!o.contains(key)) return fallback;
    const json& v = o[key];
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
      return {v[0].get<float>(), v[1].get<float>()};
    return fallback;
  }
  const Sprite* sprite(const json& fields) {
    if (!fields.is_object() || !fields.contains("sprite") || !fields["sprite"].is_string()) return nullptr;
    try {
      return engine_.assets().sprite(fields["sprite"].get<std::string>());
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  void picture(const Sprite* s, const Affine& world, Vec2 size) {
    if (!s || !s->svg || size.x <= 0 || size.y <= 0) return;
    Vec2 px = pixelSizeOf(toPixel_ * world, {-size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f});
    if (px.x < 1 || px.y < 1) return;
    out_.start(*s, TextureCache::exactSideFor(*s, px.x, px.y));
  }
  void walk(const json& raw, const Affine& parent, bool inCanvas) {
    json o = expanded(raw);
    if (!o.is_object() || !o.value("active", true)) return;
    float rot = 0;
    if (o.contains("rot") && o["rot"].is_number()) rot = o["rot"].get<float>();
    if (o.contains("rot") && o["rot"].is_array() && o["rot"].size() == 3 && o["rot"][2].is_number())
      rot = o["rot"][2].get<float>();
    Affine local = Affine::trs(vec(o, "pos", {0, 0}), rot, vec(o, "scale", {1, 1}));
    Vec2 size = vec(o, "size", {100, 100});
    bool canvas = o.contains("Canvas");
    if (canvas && !inCanvas) {
      float k = 1.0f / kCanvasUnitsPerWorldUnit;  // as Canvas::awake lays out a root canvas
      local = Affine::trs({0, 0}, 0, {k, k});
      size = {kReferenceWidth, kReferenceHeight};
    }
    Affine world = parent * local;
    auto each = [&](const char* type, auto&& fn) {
      if (!o.contains(type)) return;
      const json& v = o[type];
      if (v.is_array())
        for (const json& f : v) fn(f);
      else
        fn(v);
    };
    each("Image", [&](const json& f) {
      const Sprite* s = sprite(f);
      if (!s || f.value("enabled", true) == false) return;
      Vec2 drawn = f.value("nativeSize", false) ? s->size : size;
      if (f.value("preserveAspect", false) && s->size.x > 0 && s->size.y > 0) {
        float k = std::min(drawn.x / s->size.x, drawn.y / s->size.y);
        drawn = {s->size.x * k, s->size.y * k};
      }
      picture(s, world, drawn);
    });
    each("SpriteRenderer", [&](const json& f) {
      const Sprite* s = sprite(f);
      if (!s || f.value("enabled", true) == false) return;
      Vec2 drawn = vec(f, "size", {0, 0});
      if (drawn.x == 0 && drawn.y == 0) drawn = s->size;
      picture(s, world, drawn * (1.0f / kCanvasUnitsPerWorldUnit));
    });
    if (o.contains("children") && o["children"].is_array())
      for (const json& ch : o["children"]) walk(ch, world, inCanvas || canvas);
  }

  Engine& engine_;
  SceneLoader& loader_;
  SvgPrefetch& out_;
  Affine toPixel_;
};

}  // namespace

void SvgPrefetch::startSceneFile(Engine& engine, const std::string& scene, int width, int height) {
  try {
    const json& data = engine.assets().sceneData(scene);
    SceneLoader loader(engine, engine.assets().scenePath(scene));
    if (data.is_object() && data.contains("templates")) loader.useTemplates(data["templates"]);
    SceneWalk(engine, loader, *this).run(data, width, height);
  } catch (const std::exception&) {
    // A scene that cannot be read says so when it loads; a hint just does nothing.
  }
}

}  // namespace tc
