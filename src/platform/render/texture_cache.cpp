#include "platform/render/texture_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/assets.h"
#include "platform/build_target.h"
#include "platform/log.h"
#include "platform/picture_codec.h"
#include "platform/render/draw_record.h"
#include "platform/render/scene_pictures.h"
#include "platform/render/svg_prefetch.h"
#include "platform/render/svg_raster.h"

namespace tc {

namespace {
bool isOpaqueSurface(SDL_Surface* s) {
  if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return true;
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  Uint32 amask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & amask) != amask) return false;
  }
  return true;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Log* log) : renderer_(renderer), log_(log) {}

void TextureCache::usePrefetch(std::unique_ptr<SvgPrefetch> prefetch) { prefetch_ = std::move(prefetch); }

int TextureCache::exactSideFor(const Sprite& sprite, float w, float h) {
  if (sprite.size.x <= 0 || sprite.size.y <= 0) return 1;
  // Fit the sprite's own proportions around the drawn size, so a stretched
  // sprite is sharp along its longer stretch.
  float k = std::max(w / sprite.size.x, h / sprite.size.y);
  float longest = k * std::max(sprite.size.x, sprite.size.y);
  return std::clamp(static_cast<int>(std::ceil(longest - 0.01f)), 1, kMaxSide);
}

TextureCache::~TextureCache() {
  for (auto& [sprite, sizes] : entries_)
    for (auto& [bucket, e] : sizes)
      if (e.texture) destroy(e.texture);
}

void TextureCache::destroy(SDL_Texture* tex) {
  opaque_.erase(tex);
  SDL_DestroyTexture(tex);
  ++freed_;
}

int TextureCache::bucketFor(float longestSide) {
  int px = static_cast<int>(std::ceil(std::max(longestSide, 1.0f)));
  return std::min((px + kBucket - 1) / kBucket * kBucket, kMaxSide);
}

TextureCache::Entry& TextureCache::entry(const Sprite& sprite, int key) {
  Entry& e = entries_[&sprite][key];
  if (e.path != sprite.path) {
    if (e.texture) destroy(e.texture);
    e = Entry{};
    e.path = sprite.path;
  }
  return e;
}

SvgPrefetch& TextureCache::workers() {
  if (!prefetch_) prefetch_ = std::make_unique<SvgPrefetch>();
  return *prefetch_;
}

TextureCache::Entry* TextureCache::nearSide(const Sprite& sprite, int side) {
  auto found = entries_.find(&sprite);
  if (found == entries_.end()) return nullptr;
  Entry* best = nullptr;
  int bestOff = 0;
  for (auto& [s, e] : found->second) {
    int off = std::abs(s - side);
    if (e.texture && off <= kRestSlack * side && (!best || off < bestOff)) {
      best = &e;
      bestOff = off;
    }
  }
  return best;
}

TextureCache::Entry* TextureCache::onTheMove(const Sprite& sprite, int exact) {
  // The smallest texture at least this large serves, drawn a little smaller.
  auto& sizes = entries_[&sprite];
  Entry* best = nullptr;
  int bestSide = 0;
  for (auto& [side, e] : sizes)
    if (e.texture && side >= exact && side <= exact * kMaxShrink && (!best || side < bestSide)) {
      best = &e;
      bestSide = side;
    }
  if (best) return best;
  // Else one a little smaller: a tenth up on a moving picture does not show,
  // and the frame keeps its time.
  for (auto& [side, e] : sizes)
    if (e.texture && side < exact && side * 10 >= exact * 9 && (!best || side > bestSide)) {
      best = &e;
      bestSide = side;
    }
  return best;
}

bool TextureCache::ready(const Sprite& sprite, float w, float h) {
  if (!sprite.svg) return false;
  int exact = exactSideFor(sprite, w, h);
  if (nearSide(sprite, exact)) return true;
  return prefetch_ && (prefetch_->started(sprite, exact) || prefetch_->standIn(sprite, exact));
}

SDL_Texture* TextureCache::get(const Sprite& sprite, float w, float h) {
  if (!sprite.svg || sprite.size.x <= 0 || sprite.size.y <= 0) {
    Entry& e = entry(sprite, 0);  // bitmaps have one size
    if (!e.texture && e.lastUsed == 0) e.texture = load(sprite, 0);
    e.lastUsed = frame_ + 1;
    return e.texture;
  }
  int exact = exactSideFor(sprite, w, h);
  // A sprite seen for the first time is most likely at rest: exact at once.
  bool firstSight = entries_.find(&sprite) == entries_.end();
  Entry& ex = entry(sprite, exact);
  if (ex.lastUsed != frame_ + 1) {  // first ask this frame; lastUsed is one past the frame
    bool lastFrame = ex.lastUsed != 0 && ex.lastUsed == frame_;
    ex.steady = lastFrame ? ex.steady + 1 : 1;
  }
  if (firstSight) ex.steady = kSteadyFrames;
  ex.lastUsed = frame_ + 1;
  // A slow tween changes the size only every few frames: at rest means still
  // for twice as long as the sprite last went between changes of size.
  Motion& m = motion_[&sprite];
  if (m.lastExact != exact) {
    if (m.lastChange != frame_) m.interval = frame_ - m.lastChange;
    m.lastChange = frame_;
    m.lastExact = exact;
  }
  int needed = std::clamp(static_cast<int>(2 * std::min(m.interval, 60u)) + 1, kSteadyFrames, kMaxSteadyFrames);
  if (firstSight) needed = kSteadyFrames;
  if (ex.texture) return ex.texture;
  if (int small = prefetch_ ? prefetch_->standIn(sprite, exact) : 0) {
    // A first scene's picture in a big window: its smaller copy serves until
    // the sharp one, asked for once the first frame is up, comes back.
    Entry& standIn = entry(sprite, small);
    if (!standIn.texture) standIn.texture = load(sprite, small);
    standIn.lastUsed = frame_ + 1;
    if (frame_ > 0 && ex.requested == 0) {
      ex.requested = frame_ + 1;
      workers().start(sprite, exact);
    }
    if (standIn.texture) return standIn.texture;
  }
  if (ex.steady >= needed) {
    // At rest. A pulse comes to rest a pixel or two off where it last did:
    // the copy made then serves.
    if (Entry* near = nearSide(sprite, exact)) {
      near->lastUsed = frame_ + 1;
      return near->texture;
    }
    // The sharp copy is drawn on a worker while the texture on screen serves;
    // the frame that still lacks it a few frames on waits for what is left.
    Entry* serving = kThreads ? onTheMove(sprite, exact) : nullptr;
    if (serving && (ex.requested == 0 || frame_ + 1 - ex.requested < kRestWaitFrames)) {
      if (ex.requested == 0) {
        ex.requested = frame_ + 1;
        workers().start(sprite, exact);
      }
      serving->lastUsed = frame_ + 1;
      return serving->texture;
    }
    ex.texture = load(sprite, exact);
    ex.requested = 0;
    return ex.texture;
  }
  // On the move (a scale tween, a shrinking particle): a larger one is made
  // with room to grow, so a pulse or a grow rasterises once rather than every
  // few frames.
  Entry* best = onTheMove(sprite, exact);
  if (!best) {
    int side = bucketFor(std::min(static_cast<float>(kMaxSide), exact * kGrowRoom));
    best = &entry(sprite, side);
    if (!best->texture) best->texture = load(sprite, side);
  }
  best->lastUsed = frame_ + 1;
  return best->texture;
}

SDL_Texture* TextureCache::load(const Sprite& sprite, int side) {
  if (failed_.count(sprite.path)) return nullptr;
  if (sprite.surface) {
    // A picture made at run time (a download): its pixels are the sprite's own.
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, sprite.surface.get());
    ++generation_;
    if (recorder_) recorder_->texture(tex, sprite.surface.get());
    if (tex)
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    else
      failed_[sprite.path] = true;
    return tex;
  }
  SDL_Surface* surface = nullptr;
  if (sprite.svg) {
    bool drewHere = true;
    if (prefetch_) surface = prefetch_->take(sprite, side, drewHere);  // waits when it is still being drawn
    if (!surface) {
      // One side given, the other follows the picture's proportions.
      bool wide = sprite.size.x >= sprite.size.y;
      surface = rasteriseSvg(sprite.file(), wide ? side : 0, wide ? 0 : side, true, sprite.part.x, sprite.part.y);
      drewHere = true;
    }
    if (drewHere) ++rasterisedInFrame_;
    ++rasterisations_;
  } else {
    surface = loadPictureFile(sprite.path);
  }
  return upload(sprite, surface);
}

SDL_Texture* TextureCache::upload(const Sprite& sprite, SDL_Surface* surface) {
  SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  ++generation_;
  if (tex && surface && isOpaqueSurface(surface)) opaque_.insert(tex);
  if (recorder_) recorder_->texture(tex, surface);
  if (surface) SDL_FreeSurface(surface);
  if (!tex) {
    failed_[sprite.path] = true;
    if (log_) log_->error("cannot draw " + sprite.path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}

void TextureCache::prefetch(const std::vector<ScenePicture>& pictures) {
  for (const ScenePicture& p : pictures) {
    auto found = entries_.find(p.sprite);
    if (found != entries_.end()) {
      auto at = found->second.find(p.side);
      if (at != found->second.end() && at->second.texture && at->second.path == p.sprite->path) {
        // Shared with a scene shown before: kept rather than drawn again.
        at->second.keepUntil = std::max(at->second.keepUntil, frame_ + kPrefetchKeepFrames);
        continue;
      }
    }
    workers().start(*p.sprite, p.side);
  }
}

void TextureCache::prefetchLater(const std::vector<ScenePicture>& pictures) {
  std::vector<ScenePicture> toDraw;
  for (const ScenePicture& p : pictures) {
    later_[p.sprite].insert(p.side);
    auto found = entries_.find(p.sprite);
    if (found != entries_.end()) {
      auto at = found->second.find(p.side);
      if (at != found->second.end() && at->second.texture && at->second.path == p.sprite->path) {
        at->second.keepThroughScene = std::max(at->second.keepThroughScene, scene_);
        continue;
      }
    }
    toDraw.push_back(p);
  }
  for (const ScenePicture& p : toDraw) workers().start(*p.sprite, p.side);
}

void TextureCache::prefetchScene(Engine& engine, const std::string& scene, int width, int height) {
  prefetch(picturesOfSceneFile(engine, scene, width, height));
}

size_t TextureCache::prefetchPending() const { return prefetch_ ? prefetch_->pending() : 0; }

void TextureCache::sceneChanged() {
  ++scene_;
  later_.clear();
  for (auto& [sprite, sizes] : entries_)
    for (auto& [side, e] : sizes)
      if (e.texture && e.lastUsed == frame_) e.keepThroughScene = scene_ + 1;
}

void TextureCache::adoptPrefetched(double budgetSeconds) {
  if (!prefetch_ || !prefetch_->pending()) return;
  Uint64 start = SDL_GetPerformanceCounter();
  double perSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  const Sprite* sprite = nullptr;
  int side = 0;
  while ((SDL_GetPerformanceCounter() - start) / perSecond < budgetSeconds) {
    SDL_Surface* surface = prefetch_->takeReady(sprite, side);
    if (!surface) return;
    Entry& e = entry(*sprite, side);
    if (e.texture || failed_.count(sprite->path)) {
      SDL_FreeSurface(surface);
      continue;
    }
    ++rasterisations_;
    e.texture = upload(*sprite, surface);
    e.steady = kSteadyFrames;
    // A sharp copy asked for at rest is used at once; a scene's picture waits for it.
    if (e.requested == 0) e.keepUntil = frame_ + kPrefetchKeepFrames;
    e.requested = 0;
    if (auto later = later_.find(sprite); later != later_.end() && later->second.count(side))
      e.keepThroughScene = std::max(e.keepThroughScene, scene_);
    if (int small = prefetch_->standIn(*sprite, side)) {
      prefetch_->dropStandIn(*sprite);
      auto& sizes = entries_[sprite];
      if (auto at = sizes.find(small); at != sizes.end()) {
        if (at->second.texture) destroy(at->second.texture);
        sizes.erase(at);
      }
    }
  }
}

void TextureCache::endFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto& [sprite, sizes] : entries_)
    std::erase_if(sizes, [&](auto& kv) {
      const Entry& e = kv.second;
      if (frame_ + 1 - e.lastUsed <= kKeepFrames || frame_ < e.keepUntil || scene_ <= e.keepThroughScene) return false;
      // A sharp copy still on its worker comes back to this entry.
      if (!e.texture && e.requested != 0) return false;
      if (e.texture) destroy(e.texture);
      return true;
    });
  std::erase_if(entries_, [](auto& kv) { return kv.second.empty(); });
  std::erase_if(motion_, [&](auto& kv) { return !entries_.count(kv.first); });
}

}  // namespace tc
