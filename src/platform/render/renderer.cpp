#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/overlay.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/render/draw_record.h"
#include "platform/render/quad.h"
#include "platform/render/scene_pictures.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace tc {

Renderer::Renderer(SDL_Renderer* renderer, Log* log)
    : renderer_(renderer), textures_(renderer, log), texts_(renderer, log) {}

void Renderer::draw(Engine& engine, int width, int height) {
  prepare(engine, width, height);
  submit();
}

void Renderer::record(DrawRecorder* recorder) {
  recorder_ = recorder;
  textures_.record(recorder);
  texts_.record(recorder);
}

SDL_Rect Renderer::damage() const {
  if (!comparable_) return {0, 0, width_, height_};
  return frame_.damageFrom(shown_);
}

void Renderer::submit(const SDL_Rect* clip) {
  if (recorder_) recorder_->frame(true);
  if (clip) SDL_RenderSetClipRect(renderer_, clip);
  frame_.submit(renderer_, recorder_, clip);
  if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
  std::swap(shown_, frame_);
  shownWidth_ = width_;
  shownHeight_ = height_;
  shownTextures_ = textures_.freed() + texts_.freed();
  shownLoads_ = sceneLoads_;
}

bool Renderer::prepare(Engine& engine, int width, int height) {
  if (engine.sceneLoads() != sceneLoads_) {
    sceneLoads_ = engine.sceneLoads();
    textures_.sceneChanged();
  }
  // Pictures of the scene likely next, drawn on worker threads, go up a few a
  // frame, so the frame that shows them has nothing left to make. Not before
  // the first frame is up: at start-up the workers still draw the first
  // scene's pictures, and reading the next scene would only delay the window.
  if (shownWidth_ >= 0)
    for (const std::string& scene : engine.takeScenePrefetches()) textures_.prefetchScene(engine, scene, width, height);
  // Once a scene is up, what it shows later (its phases, panels, grids,
  // particles) is drawn on the workers too and kept through the scene, so no
  // frame of play rasterises a picture itself.
  if (shownLoads_ == sceneLoads_ && laterFor_ != sceneLoads_) {
    laterFor_ = sceneLoads_;
    textures_.prefetchLater(picturesOfSceneLater(engine, width, height));
  }
  textures_.adoptPrefetched(kUploadBudget);
  Camera* cam = engine.mainCamera();
  view_ = viewFor(cam, width, height);
  width_ = width;
  height_ = height;
  assets_ = &engine.assets();
  frame_.clear(toSdlColor(cam ? cam->backgroundColor : Color{0, 0, 0, 1}), width, height);

  pressed_.clear();
  for (Button* b : Button::pressedButtons())
    if (!b->isBeingDestroyed() && !b->object().isTemplate() && b->object().activeInHierarchy()) {
      Affine m = b->object().worldMatrix();
      Affine s = Affine::trs({0, 0}, 0, {kPressedScale, kPressedScale});
      pressed_.push_back({&b->object(), m * s * m.inverse()});
    }

  for (const Drawable& d : collectDrawables(engine)) drawOne(d);
  drawAdOverlay(width, height);
  textures_.endFrame();
  texts_.endFrame();
  // A texture made since a texture was freed may sit at an address the last
  // frame used: the frames cannot be compared call by call.
  change_ = {};
  comparable_ =
      width == shownWidth_ && height == shownHeight_ && textures_.freed() + texts_.freed() == shownTextures_;
  if (!comparable_)
    change_.restructured = true;
  else if (!(frame_ == shown_)) {
    change_ = frame_.changeFrom(shown_);
    if (!change_.any()) change_.restructured = true;  // a difference no measure sees is still one
  }
  return change_.any();
}

void Renderer::drawOne(const Drawable& d) {
  switch (d.kind) {
    case DrawKind::Sprite:
      drawSprite(*static_cast<SpriteRenderer*>(d.component));
      break;
    case DrawKind::Image:
      drawImage(*static_cast<Image*>(d.component));
      break;
    case DrawKind::Text:
      drawText(*static_cast<Text*>(d.component));
      break;
    case DrawKind::Particles:
      drawParticles(*static_cast<ParticleEffect*>(d.component));
      break;
  }
}

PhotoPicture Renderer::photo(Engine& engine, const PhotoRequest& request, int width, int height) {
  PhotoPicture out;
  out.frameWidth = width;
  out.frameHeight = height;
  auto live = [](const std::vector<Ref<SceneObject>>& refs) {
    std::vector<const SceneObject*> out;
    for (const auto& r : refs)
      if (const SceneObject* o = r.get()) out.push_back(o);
    return out;
  };
  std::vector<const SceneObject*> subjects = live(request.subjects), leaveOut = live(request.leaveOut);
  auto under = [](const std::vector<const SceneObject*>& roots, const SceneObject& o) {
    return std::any_of(roots.begin(), roots.end(), [&](const SceneObject* r) { return r == &o || r->isAncestorOf(&o); });
  };
  // The objects alone: no particle (a star burst is not the dish), nothing left out.
  std::vector<Drawable> kept;
  for (const Drawable& d : collectDrawables(engine)) {
    const SceneObject& o = d.component->object();
    if (d.kind != DrawKind::Particles && under(subjects, o) && !under(leaveOut, o)) kept.push_back(d);
  }
  // The pictures drawn as this frame draws them (the same sizes: the same textures).
  View full = viewFor(engine.mainCamera(), width, height);
  assets_ = &engine.assets();
  pressed_.clear();
  auto drawKept = [&](const View& v, int w, int h) {
    view_ = v;
    width_ = w;
    height_ = h;
    frame_.clear(toSdlColor(request.paper), w, h);
    for (const Drawable& d : kept) drawOne(d);
  };
  drawKept(full, width, height);
  SDL_FRect drawn;
  if (!frame_.bounds(drawn)) {
    out.error = "nothing of it is drawn";
    return out;
  }
  float margin = std::max(8.0f, 0.06f * std::max(drawn.w, drawn.h));
  int x0 = static_cast<int>(std::floor(std::max(0.0f, drawn.x - margin)));
  int y0 = static_cast<int>(std::floor(std::max(0.0f, drawn.y - margin)));
  int x1 = static_cast<int>(std::ceil(std::min(static_cast<float>(width), drawn.x + drawn.w + margin)));
  int y1 = static_cast<int>(std::ceil(std::min(static_cast<float>(height), drawn.y + drawn.h + margin)));
  if (x1 - x0 < 8 || y1 - y0 < 8) {
    out.error = "it is not on the screen";
    return out;
  }
  int w = x1 - x0, h = y1 - y0;
  out.crop = {x0, y0, w, h};
  View shifted = full;
  shifted.worldToPixel = Affine{1, 0, 0, 1, static_cast<float>(-x0), static_cast<float>(-y0)} * full.worldToPixel;
  drawKept(shifted, w, h);

  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  std::shared_ptr<SDL_Surface> pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32),
                                      SDL_FreeSurface);
  bool ok = target && pixels && SDL_SetRenderTarget(renderer_, target) == 0;
  if (ok) {
    frame_.submit(renderer_, nullptr);
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0;
  }
  if (!ok) out.error = std::string("cannot draw the photo: ") + SDL_GetError();
  SDL_SetRenderTarget(renderer_, before);
  if (target) SDL_DestroyTexture(target);
  frame_.clear(toSdlColor(request.paper), width, height);
  if (!ok) return out;
  int longest = std::max(w, h);
  if (request.maxSide > 0 && longest > request.maxSide) {
    float k = static_cast<float>(request.maxSide) / static_cast<float>(longest);
    int sw = std::max(1, static_cast<int>(std::lround(w * k))), sh = std::max(1, static_cast<int>(std::lround(h * k)));
    std::shared_ptr<SDL_Surface> small(SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32),
                                       SDL_FreeSurface);
    if (!small || SDL_SoftStretchLinear(pixels.get(), nullptr, small.get(), nullptr) != 0) {
      out.error = std::string("cannot scale the photo down: ") + SDL_GetError();
      return out;
    }
    pixels = small;
  }
  out.pixels = pixels;
  return out;
}

void Renderer::drawAdOverlay(int width, int height) {
  // Over everything: the ad services' banners, full-screen ad and consent
  // form, in canvas units of the fitted reference area.
  float s = std::min(width / kReferenceWidth, height / kReferenceHeight);
  Affine canvasToPixel{s, 0, 0, -s, width * 0.5f, height * 0.5f};
  for (const AdOverlayBox& b : adOverlay()) {
    if (b.fill.a > 0) drawQuad(frame_, nullptr, canvasToPixel, {b.x0, b.y0, b.x1, b.y1}, {}, toSdlColor(b.fill));
    if (b.outlineWidth > 0 && b.outline.a > 0) {
      float w = b.outlineWidth;
      SDL_Color c = toSdlColor(b.outline);
      drawQuad(frame_, nullptr, canvasToPixel, {b.x0, b.y1 - w, b.x1, b.y1}, {}, c);
      drawQuad(frame_, nullptr, canvasToPixel, {b.x0, b.y0, b.x1, b.y0 + w}, {}, c);
      drawQuad(frame_, nullptr, canvasToPixel, {b.x0, b.y0, b.x0 + w, b.y1}, {}, c);
      drawQuad(frame_, nullptr, canvasToPixel, {b.x1 - w, b.y0, b.x1, b.y1}, {}, c);
    }
    if (b.text.empty() || b.textSize <= 0) continue;
    TextLook look;
    look.pixelSize = std::clamp(static_cast<int>(std::lround(b.textSize * s)), 1, 1000);
    SDL_Color tc = toSdlColor(b.textColor);
    look.color = {tc.r, tc.g, tc.b, 255};
    TextTexture tex = texts_.get(b.text, look);
    if (!tex.texture) continue;
    float w = tex.w / s, h = tex.h / s, cx = (b.x0 + b.x1) * 0.5f, cy = (b.y0 + b.y1) * 0.5f;
    drawQuad(frame_, tex.texture, canvasToPixel, {cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f}, {},
             {255, 255, 255, tc.a});
  }
}

Affine Renderer::localToPixel(const SceneObject& o) const {
  Affine world = o.worldMatrix();
  for (const Pressed& p : pressed_)
    if (p.object == &o || p.object->isAncestorOf(&o)) world = p.shrink * world;
  return view_.worldToPixel * world;
}

void Renderer::drawSprite(const SpriteRenderer& s) {
  Vec2 size = s.effectiveSize() * (1.0f / kCanvasUnitsPerWorldUnit);
  float hw = size.x * 0.5f, hh = size.y * 0.5f;
  LocalRect rect{-hw, -hh, hw, hh};
  // A flip is a mirrored rectangle, as a negative scale is.
  if (s.flipX) std::swap(rect.x0, rect.x1);
  if (s.flipY) std::swap(rect.y0, rect.y1);
  Affine m = localToPixel(s.object());
  Vec2 px = pixelSizeOf(m, rect);
  SDL_Texture* tex = textures_.get(*s.sprite, px.x, px.y);
  if (tex) drawQuad(frame_, tex, m, rect, {}, toSdlColor(s.color), textures_.isOpaque(tex));
}

void Renderer::drawImage(const Image& img) {
  const SceneObject& o = img.object();
  Vec2 size = o.size();
  LocalRect rect{-size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f};
  if (img.preserveAspect && img.sprite && img.sprite->size.x > 0 && img.sprite->size.y > 0 && size.x > 0 &&
      size.y > 0) {
    float k = std::min(size.x / img.sprite->size.x, size.y / img.sprite->size.y);
    float hw = img.sprite->size.x * k * 0.5f, hh = img.sprite->size.y * k * 0.5f;
    rect = {-hw, -hh, hw, hh};
  }
  Color c = img.color;
  c.a *= groupAlphaOf(o);
  // A button that cannot be pressed now looks faded, so a child does not try it.
  if (const Button* b = o.get<Button>(); b && b->enabled() && !b->isInteractable())
    c = c * Color{0.78f, 0.78f, 0.78f, 0.5f};
  SDL_Color color = toSdlColor(c);
  if (color.a == 0) return;
  Affine m = localToPixel(o);
  SDL_Texture* tex = nullptr;
  if (img.sprite) {
    const Sprite* picture = img.sprite;
    // Of a backdrop larger than the window only the middle it shows is drawn:
    // less to draw, upload and keep. The scene's start has that picture made
    // with the others it shows first; one that came to rest centred later is
    // drawn whole while a worker makes its middle.
    if (img.type == ImageType::Simple && picture->svg)
      if (auto part = backdropPart(m, rect, width_, height_)) {
        const Sprite* middle = assets_->visiblePart(*picture, *part);
        LocalRect shown = middleOf(rect, *part);
        Vec2 px = pixelSizeOf(m, shown), whole = pixelSizeOf(m, rect);
        if (textures_.ready(*middle, px.x, px.y) || !textures_.ready(*picture, whole.x, whole.y)) {
          picture = middle;
          rect = shown;
        } else {
          textures_.prefetch({ScenePicture{middle, TextureCache::exactSideFor(*middle, px.x, px.y)}});
        }
      }
    Vec2 px = pixelSizeOf(m, rect);
    tex = textures_.get(*picture, px.x, px.y);
    if (!tex) return;
  }
  float f = img.type == ImageType::Filled ? img.fillAmount() : 1.0f;
  if (f <= 0) return;
  UvRect uv;
  if (f < 1) {
    switch (img.fillMethod) {
      case FillMethod::Horizontal:
        if (img.fillOrigin == 1) {
          rect.x0 = rect.x1 - (rect.x1 - rect.x0) * f;
          uv.u0 = 1 - f;
        } else {
          rect.x1 = rect.x0 + (rect.x1 - rect.x0) * f;
          uv.u1 = f;
        }
        break;
      case FillMethod::Vertical:
        if (img.fillOrigin == 1) {
          rect.y0 = rect.y1 - (rect.y1 - rect.y0) * f;
          uv.v1 = f;
        } else {
          rect.y1 = rect.y0 + (rect.y1 - rect.y0) * f;
          uv.v0 = 1 - f;
        }
        break;
      case FillMethod::Radial360: {
        // Origins 0..3: bottom, right, top, left; the sweep grows from there.
        static const float start[4] = {-90, 0, 90, 180};
        float from = start[std::clamp(img.fillOrigin, 0, 3)];
        float sweep = 360 * f;
        if (img.fillClockwise)
          drawSweep(frame_, tex, m, rect, from - sweep, from, color);
        else
          drawSweep(frame_, tex, m, rect, from, from + sweep, color);
        return;
      }
    }
  }
  drawQuad(frame_, tex, m, rect, uv, color, tex && textures_.isOpaque(tex));
}

void Renderer::drawText(const Text& t) {
  const SceneObject& o = t.object();
  Color c = t.color;
  c.a *= groupAlphaOf(o);
  SDL_Color color = toSdlColor(c);
  if (color.a == 0 || t.text.empty() || t.fontSize <= 0) return;
  Affine m = localToPixel(o);
  // Rasterised at the pixel size it shows at, so it is sharp at any window size.
  float pxPerUnit = m.applyVector({0, 1}).length();
  int px = std::clamp(static_cast<int>(std::lround(t.fontSize * pxPerUnit)), 1, 1000);
  TextLook look;
  look.pixelSize = px;
  look.color = {color.r, color.g, color.b, 255};
  look.outline = toSdlColor(t.outlineColor);
  look.align = static_cast<int>(t.align);
  TextTexture tex = texts_.get(t.text, look);
  if (!tex.texture) return;
  float unitsPerPx = t.fontSize / px;
  float w = tex.w * unitsPerPx, h = tex.h * unitsPerPx;
  Vec2 box = o.size();
  float x0 = t.align == TextAlign::Left ? -box.x * 0.5f : t.align == TextAlign::Right ? box.x * 0.5f - w : -w * 0.5f;
  // The texture is already in the text's colours (its outline too): only the alpha is applied here.
  drawQuad(frame_, tex.texture, m, {x0, -h * 0.5f, x0 + w, h * 0.5f}, {}, {255, 255, 255, color.a});
}

void Renderer::drawParticles(const ParticleEffect& p) {
  const auto& sprites = p.sprites;
  // Every particle of a sprite is drawn from one texture, rasterised for the
  // largest any of them gets: particles grow and shrink all the time, and a
  // texture per size would rasterise again and again.
  float largestPx = p.largestSize() * view_.pixelsPerWorldUnit;
  auto textureFor = [&](const Sprite& s) {
    float k = largestPx / std::max(s.size.x, s.size.y);
    return textures_.get(s, s.size.x * k, s.size.y * k);
  };
  for (const Particle& q : p.particles()) {
    float t = q.life > 0 ? std::clamp(q.age / q.life, 0.0f, 1.0f) : 1.0f;
    // Each particle keeps its own random share of the start size as it grows or shrinks.
    float size = p.startSize > 0 ? q.size * lerp(1.0f, p.endSize / p.startSize, t) : lerp(p.startSize, p.endSize, t);
    if (size <= 0) continue;
    Color c = q.color;
    if (t > 0.7f) c.a *= (1 - t) / 0.3f;  // fades out over the last 30 % of its life
    SDL_Color color = toSdlColor(c);
    if (color.a == 0) continue;
    const Sprite* s = sprites.empty() ? nullptr : sprites[static_cast<size_t>(q.sprite) % sprites.size()];
    // The longer side of the sprite is the particle's size.
    Vec2 dim{size, size};
    bool sized = s && s->size.x > 0 && s->size.y > 0;
    if (sized) {
      float k = size / std::max(s->size.x, s->size.y);
      dim = {s->size.x * k, s->size.y * k};
    }
    Affine m = view_.worldToPixel * Affine::trs(q.pos, q.rot, {1, 1});
    LocalRect rect{-dim.x * 0.5f, -dim.y * 0.5f, dim.x * 0.5f, dim.y * 0.5f};
    SDL_Texture* tex = nullptr;
    if (s) {
      if (sized) {
        tex = textureFor(*s);
      } else {
        Vec2 px = pixelSizeOf(m, rect);
        tex = textures_.get(*s, px.x, px.y);
      }
      if (!tex) continue;
    }
    drawQuad(frame_, tex, m, rect, {}, color);
  }
}

}  // namespace tc
