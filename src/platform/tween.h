#pragma once
// Tweens: a property of a scene object (or of one of its components) driven
// from its value at the start to an end value over a duration, with delay,
// ease, loops and callbacks. Start values are read when the tween starts (after
// its delay). A tween whose target is destroyed is killed quietly; one on an
// inactive object keeps running. Tweens run on scaled time unless told otherwise.
//
//   tween::localMoveX(sugarBottle, -550, 0.5f).onComplete([this] { ... });
//   fill = tween::fillAmount(loadingBar, 0.1111f, 1).setLoops(9, LoopType::Incremental)
//              .onStepComplete([this] { stepDone(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ease.h"
#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

class SceneObject;
class Image;
class SpriteRenderer;
class CanvasGroup;
class Text;
class TweenManager;

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };  // Fast: shortest way; FastBeyond360: exact, "by"
enum class PathType { Linear = 0, CatmullRom = 1 };

// A handle to a tween; it reads as inactive once the tween is killed or complete.
class Tween {
 public:
  Tween() = default;
  Tween& setDelay(float seconds);
  Tween& setEase(Ease e);
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
  Tween& setRelative(bool relative = true);                       // end value is added to the start
  Tween& setUnscaled(bool unscaled = true);                       // ignores the time scale
  Tween& setAutoKill(bool autoKill);                              // false: stays after completion
  Tween& setSnapping(bool snap = true);                           // whole units
  Tween& onComplete(std::function<void()> fn);
  Tween& onStepComplete(std::function<void()> fn);  // each completed loop, also the last
  Tween& onPlay(std::function<void()> fn);          // starts playing (after delay) and each resume
  Tween& onPause(std::function<void()> fn);
  Tween& onUpdate(std::function<void()> fn);

  void pause();
  void play();  // resumes a paused tween; a complete or killed one stays as it is
  void restart();
  void kill(bool complete = false);
  void complete();  // jumps to the end, with callbacks

  bool isActive() const;  // exists and not killed
  bool isPlaying() const;
  bool isComplete() const;
  float elapsed() const;  // within the current loop
  int completedLoops() const;
  bool valid() const { return id_ != 0; }
  // Direct access to the tween's data, for engine code that needs more than the setters.
  template <class F>
  Tween& with(F f) {
    if (TweenData* d = data()) f(*d);
    return *this;
  }

 private:
  friend class TweenManager;
  Tween(TweenManager* m, uint32_t slot, uint32_t gen) : mgr_(m), slot_(slot), id_(gen) {}
  struct TweenData* data() const;
  TweenManager* mgr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t id_ = 0;
};

struct TweenData {
  uint32_t slot = 0;
  uint32_t gen = 0;
  bool alive = false;
  EntityId target;
  bool hasTarget = false;
  float duration = 0, delay = 0;
  // Kept in double so that 60 steps of 1/60 s end a 1 s tween on the 60th frame.
  double delayElapsed = 0, position = 0;
  int loops = 1, loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool relative = false, unscaled = false, autoKill = true, snapping = false;
  bool started = false, playing = true, completed = false;
  uint64_t createdFrame = 0;
  std::function<void(TweenData&)> capture;                   // reads start values
  std::function<void(TweenData&, float t, int loop)> apply;  // t: eased progress of this loop
  std::function<void()> complete, stepComplete, playCb, pauseCb, updateCb;
};

class TweenManager {
 public:
  Tween create(Entity* target, float duration, std::function<void(TweenData&)> capture,
               std::function<void(TweenData&, float, int)> apply);
  // Tweens made during frame f first advance on the frame after it.
  void update(float dt, float unscaledDt, uint64_t frame);
  void killAll();
  // Kills the tweens of a target (an object or component); true if any.
  int killTarget(Entity* target, bool complete = false);
  int activeCount() const;
  TweenData* at(uint32_t slot, uint32_t gen);

 private:
  friend class Tween;
  void finish(TweenData& d);
  void step(TweenData& d, float dt);
  std::vector<std::unique_ptr<TweenData>> slots_;
  std::vector<uint32_t> free_;
  uint32_t nextGen_ = 1;
  uint64_t frame_ = 0;
};

namespace tween {
// Positions (world or local; one axis or all).
Tween move(SceneObject* o, Vec3 to, float duration);
Tween moveX(SceneObject* o, float to, float duration);
Tween moveY(SceneObject* o, float to, float duration);
Tween localMove(SceneObject* o, Vec3 to, float duration);
Tween localMoveX(SceneObject* o, float to, float duration);
Tween localMoveY(SceneObject* o, float to, float duration);
// Jumps to a local (or world) position along numJumps arcs of height power.
Tween localJump(SceneObject* o, Vec3 to, float power, int numJumps, float duration, bool snapping = false);
Tween jump(SceneObject* o, Vec3 to, float power, int numJumps, float duration, bool snapping = false);
// Follows the way points (world positions) from the current position.
Tween path(SceneObject* o, std::vector<Vec3> points, float duration, PathType type = PathType::CatmullRom,
           bool closed = false, int resolution = 10);
// Rotation in euler degrees; Fast turns the short way, FastBeyond360 by exactly the difference.
Tween rotate(SceneObject* o, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween localRotate(SceneObject* o, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween scale(SceneObject* o, Vec3 to, float duration);
Tween scale(SceneObject* o, float to, float duration);
Tween color(Image* i, Color to, float duration);
Tween color(SpriteRenderer* s, Color to, float duration);
Tween fade(Image* i, float to, float duration);
Tween fade(SpriteRenderer* s, float to, float duration);
Tween fade(CanvasGroup* g, float to, float duration);
Tween fade(Text* t, float to, float duration);
Tween fillAmount(Image* i, float to, float duration);
// A float driven by setter, for anything else.
Tween value(Entity* owner, float from, float to, float duration, std::function<void(float)> set);
}  // namespace tween

}  // namespace tc
