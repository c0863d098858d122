#pragma once
// Rasterises the sprites a frame is about to show on worker threads while the
// caller does something slow (opening the window), so the first frame only
// uploads textures.
#include <SDL.h>

#include <future>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace tc {

class Engine;
struct Sprite;

class SvgPrefetch {
 public:
  SvgPrefetch() = default;
  SvgPrefetch(const SvgPrefetch&) = delete;
  SvgPrefetch& operator=(const SvgPrefetch&) = delete;
  ~SvgPrefetch();  // waits for what is still running and frees what was not taken

  // Starts the sprite at that longest side, in pixels (once per sprite and side).
  void start(const Sprite& sprite, int side);
  // The surface started for this sprite and side (waiting for it), the caller
  // owns it; null when it was not started.
  SDL_Surface* take(const Sprite& sprite, int side);
  // A finished surface, if any, with its sprite and side; the caller owns it.
  SDL_Surface* takeReady(const Sprite*& sprite, int& side);
  size_t pending() const { return jobs_.size(); }

  // Starts every SVG that the engine's scene shows, at the sizes it shows them
  // in a width x height frame.
  void startScene(Engine& engine, int width, int height);
  // Starts the SVGs that the scene of that name shows when it starts, worked
  // out from its data (nothing of it is built): for the scene likely next.
  void startSceneFile(Engine& engine, const std::string& scene, int width, int height);

 private:
  struct Job {
    const Sprite* sprite;
    std::future<SDL_Surface*> surface;
  };
  std::map<std::pair<std::string, int>, Job> jobs_;
};

}  // namespace tc
