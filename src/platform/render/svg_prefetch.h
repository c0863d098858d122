#pragma once
// Rasterises SVG pictures on a few worker threads, ahead of the frame that
// shows them: the first scene's while the window opens, the next scene's while
// a delay or the loading screen runs, a sharp copy of a picture come to rest.
// The workers run at a low priority, so the frame loop keeps its pace beside
// them. Without threads (a browser page), a picture is drawn when it is taken.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tc {

class Engine;
struct Sprite;

class SvgPrefetch {
 public:
  // Finished pictures not yet taken hold at most about this many bytes: past
  // it the workers wait, so a scene's many pictures drawn ahead never pile up
  // in memory beside the textures made of them (one picture always fits).
  static constexpr size_t kReadyBytes = 24u << 20;

  explicit SvgPrefetch(size_t readyBytes = kReadyBytes);
  SvgPrefetch(const SvgPrefetch&) = delete;
  SvgPrefetch& operator=(const SvgPrefetch&) = delete;
  ~SvgPrefetch();  // lets the running pictures finish and frees what was not taken

  // Queues the sprite at that longest side, in pixels (once per sprite and side).
  void start(const Sprite& sprite, int side);
  bool started(const Sprite& sprite, int side) const;
  // The surface started for this sprite and side, which the caller owns: waits
  // for a worker that is drawing it, or draws it here when none has begun.
  // Null when it was not started. drewHere says whether this thread drew it.
  SDL_Surface* take(const Sprite& sprite, int side, bool& drewHere);
  // A finished surface, if any, with its sprite and side; the caller owns it.
  SDL_Surface* takeReady(const Sprite*& sprite, int& side);
  size_t pending() const;
  // Bytes of the finished pictures not yet taken.
  size_t readyBytes() const;

  // Queues every picture the engine's first scene shows, at the sizes it
  // shows them in a width x height frame. In a frame larger than the 1920 x
  // 1080 canvas each picture is queued as it would be drawn at that size, a
  // stand-in the first frame waits for in place of the sharp copy, which is
  // asked for once that frame is up. A big window then opens as fast as a
  // 1080p one.
  void startFirstScene(Engine& engine, int width, int height);
  // The side of the stand-in queued for the sprite drawn at that side; 0 when
  // there is none (main thread only, as the two calls below).
  int standIn(const Sprite& sprite, int side) const;
  // The sharp copy is up: the stand-in is done with.
  void dropStandIn(const Sprite& sprite);

  // Worker threads a prefetch uses on this machine (0 without threads).
  static int workerCount();

 private:
  enum class State { Queued, Drawing, Done };
  struct Job {
    const Sprite* sprite;  // the assets' own: lives longer than the prefetch
    int side;
    bool wide;
    State state = State::Queued;
    SDL_Surface* surface = nullptr;
  };
  using Key = std::pair<std::string, int>;
  static SDL_Surface* draw(const Job& job, bool inBands);
  static size_t bytesOf(const SDL_Surface* s);
  void work();
  void taken(const SDL_Surface* s);  // with the lock held

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a job was queued or a picture taken, or the prefetch ends
  std::condition_variable done_;  // a job was finished
  std::map<Key, Job> jobs_;
  std::deque<Key> queue_;
  bool stopping_ = false;
  size_t readyLimit_;
  size_t ready_ = 0;  // bytes of the finished pictures not yet taken
  std::vector<std::thread> workers_;
  std::vector<SDL_PixelFormat*> formats_;  // held while the workers run
  std::map<const Sprite*, std::pair<int, int>> standIns_;  // sprite: its stand-in's side, its sharp side
};

}  // namespace tc
