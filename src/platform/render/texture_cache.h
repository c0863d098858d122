#pragma once
// Sprite textures for one SDL renderer. An SVG is rasterised at the size it is
// drawn at. While its size changes (a scale tween, a particle) the smallest
// texture at least as large is drawn, and a new one is made a quarter larger
// than asked (rounded up to a bucket), so a tween rasterises about once; once a
// sprite has kept one size for a few frames it gets a texture of that size (a
// texture within a twenty-fifth of it serves), so still pictures are sharp;
// that copy is drawn on a worker thread while the one on screen serves. A PNG
// is loaded once. Textures unused for a while are freed, but those a scene
// showed last are kept through the next two scenes (the loading screen comes
// back after the selection and a kitchen), and the pictures of a scene asked
// for ahead wait a while for it.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tc {

struct Sprite;
class Engine;
class Log;
class SvgPrefetch;
class DrawRecorder;
struct ScenePicture;

class TextureCache {
 public:
  static constexpr int kBucket = 16;
  static constexpr int kMaxSide = 4096;

  TextureCache(SDL_Renderer* renderer, Log* log);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A texture to draw the sprite at about w x h pixels; null when the file cannot be read.
  SDL_Texture* get(const Sprite& sprite, float w, float h);
  // Whether get() would draw nothing on this thread for it: a texture at about
  // that size is made, or a worker has it (drawn or drawing).
  bool ready(const Sprite& sprite, float w, float h);
  // Every texture made from now on is written down there too.
  void record(DrawRecorder* recorder) { recorder_ = recorder; }
  // Call once per frame: frees textures left unused for kKeepFrames frames.
  void endFrame();
  // Counts the textures made: a new one may take a freed one's address.
  unsigned generation() const { return generation_; }
  // Counts the textures freed: only then can a texture take an address a frame used.
  unsigned freed() const { return freed_; }
  // Longest side, in pixels, an SVG is rasterised at to be drawn this large.
  static int bucketFor(float longestSide);
  // Longest side of an SVG rasterised at exactly the size it is drawn at, w x h pixels.
  static int exactSideFor(const Sprite& sprite, float w, float h);
  // Rasterisations started earlier (while the window opened) are taken from here.
  void usePrefetch(std::unique_ptr<SvgPrefetch> prefetch);
  // Makes sure the pictures are ready when a scene shows them: the ones it
  // has are kept, the others rasterised on worker threads.
  void prefetch(const std::vector<ScenePicture>& pictures);
  // The same for pictures the current scene shows later (scene_pictures.h):
  // kept through the scene once made, for the phase that shows them.
  void prefetchLater(const std::vector<ScenePicture>& pictures);
  // The same for the pictures the scene of that name shows when it starts
  // (the scene likely next).
  void prefetchScene(Engine& engine, const std::string& scene, int width, int height);
  // The engine's scene changed since the last frame: what the scene before
  // showed last is kept through this scene and the next.
  void sceneChanged();
  // Pictures asked for ahead that are not yet uploaded.
  size_t prefetchPending() const;
  // Uploads what the worker threads have finished, for about budgetSeconds of
  // this frame; the textures wait, kept, for the scene that shows them.
  void adoptPrefetched(double budgetSeconds);

  // A texture without a see-through pixel, which may be drawn without blending.
  bool isOpaque(SDL_Texture* tex) const { return opaque_.count(tex) > 0; }
  int rasterisations() const { return rasterisations_; }
  // Of those, the ones drawn on the main thread while a frame waited (no prefetch had it).
  int rasterisedInFrame() const { return rasterisedInFrame_; }
  size_t size() const { return entries_.size(); }

 private:
  static constexpr unsigned kKeepFrames = 180;
  static constexpr unsigned kPrefetchKeepFrames = 900;  // a prefetched picture waits this long for its scene
  static constexpr int kSteadyFrames = 3;
  static constexpr int kMaxSteadyFrames = 60;
  static constexpr float kGrowRoom = 1.25f;
  static constexpr int kMaxShrink = 4;            // a texture serves down to a quarter of its size
  static constexpr float kRestSlack = 0.04f;      // at rest, a texture this much off its size serves
  static constexpr unsigned kRestWaitFrames = 4;  // a sharp copy not back from its worker by then is waited for
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::string path;  // guards against a freed sprite's address being reused
    unsigned lastUsed = 0;
    int steady = 0;             // consecutive frames this exact size was asked for
    unsigned keepUntil = 0;     // a prefetched texture not yet shown is kept until this frame
    int keepThroughScene = -1;  // kept while the scene count is at most this
    unsigned requested = 0;     // frame + 1 its sharp copy was asked of a worker
  };
  // Keyed by the longest side; an entry without a texture counts how steadily that size is asked for.
  Entry& entry(const Sprite& sprite, int side);
  SDL_Texture* load(const Sprite& sprite, int side);
  void destroy(SDL_Texture* tex);
  SDL_Texture* upload(const Sprite& sprite, SDL_Surface* surface);
  // A texture within kRestSlack of the side, the nearest; null when none is.
  Entry* nearSide(const Sprite& sprite, int side);
  // A texture to draw a sprite on the move at that side; null when none is fit.
  Entry* onTheMove(const Sprite& sprite, int side);
  SvgPrefetch& workers();

  SDL_Renderer* renderer_;
  Log* log_;
  DrawRecorder* recorder_ = nullptr;
  std::unique_ptr<SvgPrefetch> prefetch_;
  std::unordered_map<std::string, bool> failed_;
  std::unordered_set<SDL_Texture*> opaque_;
  struct Motion {
    int lastExact = 0;
    unsigned lastChange = 0;  // the frame its drawn size last changed
    unsigned interval = 0;    // frames between its last two changes of size
  };
  std::unordered_map<const Sprite*, Motion> motion_;
  std::unordered_map<const Sprite*, std::unordered_set<int>> later_;  // sizes this scene shows later
  std::unordered_map<const Sprite*, std::unordered_map<int, Entry>> entries_;
  unsigned frame_ = 0;
  int scene_ = 0;  // scene changes seen
  unsigned generation_ = 0;
  unsigned freed_ = 0;
  int rasterisations_ = 0;
  int rasterisedInFrame_ = 0;
};

}  // namespace tc
