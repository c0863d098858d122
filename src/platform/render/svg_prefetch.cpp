#include "platform/render/svg_prefetch.h"

#include <algorithm>

#include "platform/assets.h"
#include "platform/build_target.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/render/quad.h"
#include "platform/render/svg_raster.h"
#include "platform/render/texture_cache.h"
#include "platform/render/view.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace tc {

SvgPrefetch::~SvgPrefetch() {
  for (auto& [key, job] : jobs_) {
    if (job.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) continue;  // never drawn
    if (SDL_Surface* s = job.get()) SDL_FreeSurface(s);
  }
}

void SvgPrefetch::start(const Sprite& sprite, int side) {
  if (!sprite.svg) return;
  auto key = std::make_pair(sprite.path, side);
  if (jobs_.count(key)) return;
  std::string path = sprite.path;
  bool wide = sprite.size.x >= sprite.size.y;
  // Without threads the picture is drawn when it is taken, as it would be without a prefetch.
  jobs_[key] = std::async(kThreads ? std::launch::async : std::launch::deferred,
                          [path, side, wide] { return rasteriseSvg(path, wide ? side : 0, wide ? 0 : side); });
}

SDL_Surface* SvgPrefetch::take(const Sprite& sprite, int side) {
  auto it = jobs_.find({sprite.path, side});
  if (it == jobs_.end()) return nullptr;
  SDL_Surface* s = it->second.get();
  jobs_.erase(it);
  return s;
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

}  // namespace tc
