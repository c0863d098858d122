#include "platform/render/svg_prefetch.h"

#include <algorithm>
#include <cmath>

#include "platform/assets.h"
#include "platform/build_target.h"
#include "platform/render/scene_pictures.h"
#include "platform/render/svg_raster.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tc {

namespace {
// Under the frame loop: a worker gets the cores the main thread leaves.
void lowerThisThreadsPriority() {
#ifdef __linux__
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}
}  // namespace

// One core is left to the main thread, but there is at least one worker where threads exist: 1 or
// 2 cores give 1, 3 give 2, 4 or more give 3.
int SvgPrefetch::workerCount() {
  if (!kThreads) return 0;
  return std::clamp(usableCores() - 1, 1, 3);
}

SvgPrefetch::SvgPrefetch(size_t readyBytes) : readyLimit_(readyBytes) {}

SvgPrefetch::~SvgPrefetch() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
  for (auto& [key, job] : jobs_)
    if (job.surface) SDL_FreeSurface(job.surface);
  for (SDL_PixelFormat* f : formats_)
    if (f) SDL_FreeFormat(f);
}

SDL_Surface* SvgPrefetch::draw(const Job& job, bool inBands) {
  const Sprite& s = *job.sprite;
  // The side goes to the longer axis and the 0 lets the other follow: side 512 for a 2:1 picture
  // gives 512 x 256.
  return rasteriseSvg(s.file(), job.wide ? job.side : 0, job.wide ? 0 : job.side, inBands, s.part.x, s.part.y);
}

size_t SvgPrefetch::bytesOf(const SDL_Surface* s) { return s ? static_cast<size_t>(s->pitch) * s->h : 0; }

void SvgPrefetch::taken(const SDL_Surface* s) {
  ready_ -= std::min(ready_, bytesOf(s));
  wake_.notify_all();
}

void SvgPrefetch::start(const Sprite& sprite, int side) {
  if (!sprite.svg) return;
  {
    std::lock_guard lock(mutex_);
    Key key{sprite.path, side};
    if (jobs_.count(key)) return;
    jobs_.emplace(key, Job{&sprite, side, sprite.size.x >= sprite.size.y});
    queue_.push_back(key);
    if (workers_.empty()) {
      // The pixel formats SDL shares between the pictures' surfaces are made
      // before the workers, on this thread: SDL's lock over its list of them
      // is its own, unseen by the thread sanitizer, which took a format a
      // worker made first, read here later, for a race.
      for (Uint32 f : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) formats_.push_back(SDL_AllocFormat(f));
      for (int i = 0; i < workerCount(); ++i) workers_.emplace_back([this] { work(); });
    }
  }
  wake_.notify_one();
}

bool SvgPrefetch::started(const Sprite& sprite, int side) const {
  std::lock_guard lock(mutex_);
  return jobs_.count({sprite.path, side}) > 0;
}

void SvgPrefetch::work() {
  lowerThisThreadsPriority();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && (ready_ == 0 || ready_ < readyLimit_)); });
    if (stopping_) return;
    Key key = queue_.front();
    queue_.pop_front();
    Job& job = jobs_.at(key);  // a queued job stays until it is done or taken
    job.state = State::Drawing;
    Job copy = job;
    lock.unlock();
    SDL_Surface* s = draw(copy, false);
    lock.lock();
    // Only take() removes a job, and it waits for a drawing one: still there.
    Job& same = jobs_.at(key);
    same.surface = s;
    same.state = State::Done;
    ready_ += bytesOf(s);
    done_.notify_all();
  }
}

SDL_Surface* SvgPrefetch::take(const Sprite& sprite, int side, bool& drewHere) {
  drewHere = false;
  std::unique_lock lock(mutex_);
  Key key{sprite.path, side};
  auto it = jobs_.find(key);
  if (it == jobs_.end()) return nullptr;
  if (it->second.state == State::Queued) {
    // No worker has begun it: drawn here at once rather than after the queue.
    Job job = it->second;
    jobs_.erase(it);
    queue_.erase(std::find(queue_.begin(), queue_.end(), key));
    lock.unlock();
    drewHere = true;
    return draw(job, true);
  }
  done_.wait(lock, [&] { return jobs_.at(key).state == State::Done; });
  it = jobs_.find(key);
  SDL_Surface* s = it->second.surface;
  jobs_.erase(it);
  taken(s);
  return s;
}

SDL_Surface* SvgPrefetch::takeReady(const Sprite*& sprite, int& side) {
  std::lock_guard lock(mutex_);
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    if (it->second.state != State::Done) continue;
    sprite = it->second.sprite;
    side = it->first.second;
    SDL_Surface* s = it->second.surface;
    jobs_.erase(it);
    taken(s);
    return s;
  }
  return nullptr;
}

size_t SvgPrefetch::readyBytes() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

size_t SvgPrefetch::pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void SvgPrefetch::startFirstScene(Engine& engine, int width, int height) {
  // Pictures are drawn at the size the fitted canvas gives them.
  float fit = std::min(width / 1920.0f, height / 1080.0f);
  for (const ScenePicture& p : picturesOfScene(engine, width, height)) {
    int side = fit > 1 ? static_cast<int>(std::ceil(p.side / fit)) : p.side;
    if (side < p.side && p.sprite->svg) standIns_[p.sprite] = {side, p.side};
    start(*p.sprite, side);
  }
}

int SvgPrefetch::standIn(const Sprite& sprite, int side) const {
  auto found = standIns_.find(&sprite);
  return found != standIns_.end() && found->second.second == side ? found->second.first : 0;
}

void SvgPrefetch::dropStandIn(const Sprite& sprite) { standIns_.erase(&sprite); }

}  // namespace tc
