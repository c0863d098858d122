#include "platform/render/scene_pictures.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/render/quad.h"
#include "platform/render/texture_cache.h"
#include "platform/render/view.h"
#include "platform/registry.h"
#include "platform/scene_loader.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace tc {

namespace {

// What an image with preserveAspect draws of its box: the sprite fitted inside.
Vec2 fitted(const Sprite& s, Vec2 box) {
  if (s.size.x <= 0 || s.size.y <= 0) return box;
  float k = std::min(box.x / s.size.x, box.y / s.size.y);
  return {s.size.x * k, s.size.y * k};
}

void add(std::vector<ScenePicture>& out, const Sprite* s, const Affine& toPixel, Vec2 size) {
  if (!s || !s->svg || size.x <= 0 || size.y <= 0) return;
  Vec2 px = pixelSizeOf(toPixel, {-size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f});
  if (px.x < 1 || px.y < 1) return;
  out.push_back({s, TextureCache::exactSideFor(*s, px.x, px.y)});
}

// An image: of a backdrop larger than the frame, the middle it shows (as the
// renderer draws it).
void addImage(std::vector<ScenePicture>& out, Assets& assets, const Sprite* s, const Affine& toPixel, Vec2 size,
              int width, int height) {
  LocalRect rect{-size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f};
  if (s && s->svg)
    if (auto part = backdropPart(toPixel, rect, width, height)) {
      add(out, assets.visiblePart(*s, *part), toPixel, {size.x * part->x, size.y * part->y});
      return;
    }
  add(out, s, toPixel, size);
}

using json = nlohmann::ordered_json;

// Walks a scene's data as the loader builds it, working out where each active
// object sits (pos, rot, scale; a root canvas maps canvas units to world units)
// and what size its image or sprite is drawn at.
class SceneWalk {
 public:
  SceneWalk(Engine& engine, SceneLoader& loader, std::vector<ScenePicture>& out)
      : engine_(engine), loader_(loader), out_(out) {}

  void run(const json& data, int width, int height) {
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) return;
    const json& objects = data["objects"];
    // The camera first: what it sees decides every size.
    float ortho = 5;  // a camera's default
    Vec2 at{0, 0};
    for (const json& raw : objects) {
      json owned;
      const json& o = expanded(raw, owned);
      if (o.contains("Camera") && o["Camera"].is_object()) {
        ortho = o["Camera"].value("orthographicSize", ortho);
        at = vec(o, "pos", {0, 0});
        break;
      }
    }
    float fit = std::min(width / kReferenceWidth, height / kReferenceHeight);
    float ppu = fit * kReferenceHeight / (2 * ortho);
    width_ = width;
    height_ = height;
    toPixel_ = {ppu, 0, 0, -ppu, width * 0.5f - at.x * ppu, height * 0.5f + at.y * ppu};
    for (const json& raw : objects) walk(raw, Affine{}, false);
  }

 private:
  // The object with its template applied; an object without one is used as
  // it stands (copying every subtree at every level would cost milliseconds).
  const json& expanded(const json& raw, json& owned) {
    if (!raw.is_object() || !raw.contains("use")) return raw;
    try {
      owned = loader_.expand(raw, "prefetch");
    } catch (const std::exception&) {
      owned = json::object();  // the real load reports it
    }
    return owned;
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
  void walk(const json& raw, const Affine& parent, bool inCanvas) {
    json owned;
    const json& o = expanded(raw, owned);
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
      if (f.value("preserveAspect", false)) drawn = fitted(*s, drawn);
      if (f.value("type", 0) == 0)
        addImage(out_, engine_.assets(), s, toPixel_ * world, drawn, width_, height_);
      else
        add(out_, s, toPixel_ * world, drawn);
    });
    each("SpriteRenderer", [&](const json& f) {
      const Sprite* s = sprite(f);
      if (!s || f.value("enabled", true) == false) return;
      Vec2 drawn = vec(f, "size", {0, 0});
      if (drawn.x == 0 && drawn.y == 0) drawn = s->size;
      add(out_, s, toPixel_ * world, drawn * (1.0f / kCanvasUnitsPerWorldUnit));
    });
    if (o.contains("children") && o["children"].is_array())
      for (const json& ch : o["children"]) walk(ch, world, inCanvas || canvas);
  }

  Engine& engine_;
  SceneLoader& loader_;
  std::vector<ScenePicture>& out_;
  Affine toPixel_;
  int width_ = 0, height_ = 0;
};

}  // namespace

std::vector<ScenePicture> picturesOfScene(Engine& engine, int width, int height) {
  // The sizes worked out as the renderer does for sprites and images at rest.
  std::vector<ScenePicture> out;
  View view = viewFor(engine.mainCamera(), width, height);
  for (const Drawable& d : collectDrawables(engine)) {
    Affine m = view.worldToPixel * d.component->object().worldMatrix();
    if (d.kind == DrawKind::Sprite) {
      auto* s = static_cast<SpriteRenderer*>(d.component);
      add(out, s->sprite, m, s->effectiveSize() * (1.0f / kCanvasUnitsPerWorldUnit));
    } else if (d.kind == DrawKind::Image) {
      auto* img = static_cast<Image*>(d.component);
      Vec2 size = img->object().size();
      if (img->preserveAspect && img->sprite) size = fitted(*img->sprite, size);
      if (img->type == ImageType::Simple)
        addImage(out, engine.assets(), img->sprite, m, size, width, height);
      else
        add(out, img->sprite, m, size);
    }
  }
  return out;
}

namespace {

// Where an object sits at rest: a scale of 0 on the way to it counts as 1.
Affine restMatrix(const SceneObject& o) {
  Vec3 s = o.localScale();
  auto rest = [](float v) { return std::abs(v) < 1e-4f ? 1.0f : v; };
  return Affine::trs(o.localPosition().xy(), o.localEuler().z, {rest(s.x), rest(s.y)});
}

SceneObject* descendant(SceneObject& o, const std::string& path) {
  SceneObject* at = &o;
  size_t from = 0;
  while (at && from < path.size()) {
    size_t to = path.find('/', from);
    std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
    SceneObject* next = nullptr;
    for (SceneObject* ch : at->children())
      if (ch->name == name) {
        next = ch;
        break;
      }
    at = next;
    from = to == std::string::npos ? path.size() : to + 1;
  }
  return at;
}

class LaterWalk {
 public:
  LaterWalk(Engine& engine, int width, int height, std::vector<ScenePicture>& out)
      : engine_(engine), width_(width), height_(height), out_(out) {
    view_ = viewFor(engine.mainCamera(), width, height);
  }
  void run() {
    for (SceneObject* r : engine_.roots()) findSwaps(*r);
    for (SceneObject* r : engine_.templates()) findSwaps(*r);
    for (SceneObject* r : engine_.roots()) walk(*r, Affine{}, false);
    for (SceneObject* r : engine_.templates()) walk(*r, Affine{}, false);
  }

 private:
  // The lists of pictures the scene's behaviours hold (a cake's layers, a
  // burger's patties): a picture of one may be swapped for any other of it on
  // the objects that show it. Not a list none of whose pictures is shown at
  // the start (another colour's strokes): drawing every list at every size
  // that might show it held some 50 MB more in the cake and ice-cream kitchens.
  void findSwaps(const SceneObject& o) {
    for (const auto& c : o.components())
      for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
        for (const FieldInfo& f : t->fields)
          if (f.pictures)
            if (const std::vector<const Sprite*>* list = f.pictures(*c))
              for (const Sprite* s : *list)
                if (s) swaps_[s].push_back(list);
    for (const SceneObject* ch : o.children()) findSwaps(*ch);
  }
  // A picture on the object and those that may be swapped for it.
  void picture(const SceneObject& o, const Sprite* s, const Affine& m, bool canvas) {
    if (!s) return;
    pictureAtRest(o, s, m, canvas);
    if (auto found = swaps_.find(s); found != swaps_.end())
      for (const std::vector<const Sprite*>* list : found->second)
        for (const Sprite* other : *list)
          if (other && other != s) pictureAtRest(o, other, m, canvas);
  }
  // A picture on the object, at its rest size in the world matrix m.
  void pictureAtRest(const SceneObject& o, const Sprite* s, const Affine& m, bool canvas) {
    if (const auto* img = o.get<Image>(); img && canvas) {
      Vec2 size = o.size();
      if (img->preserveAspect) size = fitted(*s, size);
      if (img->type == ImageType::Simple)
        addImage(out_, engine_.assets(), s, view_.worldToPixel * m, size, width_, height_);
      else
        add(out_, s, view_.worldToPixel * m, size);
    } else if (const auto* sr = o.get<SpriteRenderer>()) {
      Vec2 size = sr->effectiveSize();
      if (sr->sprite && sr->sprite->size.x > 0 && s->size.x > 0) size = size * (s->size.x / sr->sprite->size.x);
      add(out_, s, view_.worldToPixel * m, size * (1.0f / kCanvasUnitsPerWorldUnit));
    }
  }
  // Templates too: their copies show their pictures at the templates' sizes.
  void walk(SceneObject& o, const Affine& parent, bool canvas) {
    // Objects in a canvas are laid out by it: their live matrix is the one.
    // A root canvas's own matrix is the one its layout gave it.
    Affine m = o.get<Canvas>() && !canvas ? o.worldMatrix() : parent * restMatrix(o);
    bool inCanvas = canvas || o.get<Canvas>();
    if (auto* img = o.get<Image>(); img && img->sprite) picture(o, img->sprite, m, inCanvas);
    if (auto* sr = o.get<SpriteRenderer>(); sr && sr->sprite) picture(o, sr->sprite, m, false);
    // A particle's sprite is drawn from one texture at the largest size any gets.
    if (auto* p = o.get<ParticleEffect>()) {
      float largest = p->largestSize() * view_.pixelsPerWorldUnit;
      for (const Sprite* s : p->sprites)
        if (s && s->svg && s->size.x > 0 && s->size.y > 0 && largest >= 1) {
          float k = largest / std::max(s->size.x, s->size.y);
          out_.push_back({s, TextureCache::exactSideFor(*s, s->size.x * k, s->size.y * k)});
        }
    }
    if (auto* anim = o.get<Animator>())
      for (const AnimationClip* clip : anim->clips)
        for (const AnimTrack& t : clip->tracks) {
          if (t.prop != AnimProp::Sprite) continue;
          SceneObject* target = t.path.empty() ? &o : descendant(o, t.path);
          if (!target) continue;
          bool targetInCanvas = inCanvas || target->get<Canvas>();
          Affine tm = target == &o ? m : m * (o.worldMatrix().inverse() * target->worldMatrix());
          for (const AnimKey& k : t.keys) picture(*target, k.sprite, tm, targetInCanvas);
        }
    for (SceneObject* ch : o.children()) walk(*ch, m, inCanvas);
  }

  Engine& engine_;
  int width_, height_;
  std::vector<ScenePicture>& out_;
  View view_;
  std::unordered_map<const Sprite*, std::vector<const std::vector<const Sprite*>*>> swaps_;
};

}  // namespace

std::vector<ScenePicture> picturesOfSceneLater(Engine& engine, int width, int height) {
  std::vector<ScenePicture> out;
  LaterWalk(engine, width, height, out).run();
  // Each picture at each size once.
  std::sort(out.begin(), out.end(),
            [](const ScenePicture& a, const ScenePicture& b) { return std::tie(a.sprite, a.side) < std::tie(b.sprite, b.side); });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const ScenePicture& a, const ScenePicture& b) { return a.sprite == b.sprite && a.side == b.side; }),
            out.end());
  return out;
}

std::vector<ScenePicture> picturesOfSceneFile(Engine& engine, const std::string& scene, int width, int height) {
  std::vector<ScenePicture> out;
  try {
    const json& data = engine.assets().sceneData(scene);
    SceneLoader loader(engine, engine.assets().scenePath(scene));
    if (data.is_object() && data.contains("templates")) loader.useTemplates(data["templates"]);
    SceneWalk(engine, loader, out).run(data, width, height);
  } catch (const std::exception&) {
    // A scene that cannot be read says so when it loads; a hint just does nothing.
  }
  return out;
}

}  // namespace tc
