#pragma once
// Tweens: a property of a scene object (or of one of its components) driven
// from its value at the start to an end value over a duration, with delay,
// ease, loops and callbacks. Start values are read when the tween starts (after
// its delay). A tween whose target is destroyed is killed quietly; one on an
// inactive object keeps running. Tweens run on scaled time unless told otherwise.
//
// A tween may name its owner (the behaviour whose callbacks it carries): once
// the owner is gone the tween is killed quietly, so a callback never reaches a
// dead object and the code that wrote it checks nothing.
//
//   tween::localMoveX(sugarBottle, -550, 0.5f).onComplete(this, [this] { ... });
//   fill = tween::fillAmount(loadingBar, 0.1111f, 1).setLoops(9, LoopType::Incremental)
//              .onStepComplete(this, [this] { stepDone(); });
//
// A sequence runs steps one after another, so a chain reads top to bottom:
//
//   tween::sequence(this)
//       .then([this] { return tween::localMoveX(Bowl.get(), -2000, 0.5f); })
//       .call([this] { Bowl->setActive(false); })
//       .wait(2)
//       .call([this] { Invoke(&Oven::abc, 0); });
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
  // The tween belongs to owner (an object or component) and is killed quietly
  // with it, callbacks and all.
  Tween& ownedBy(const Entity* owner);
  Tween& onComplete(std::function<void()> fn);
  Tween& onStepComplete(std::function<void()> fn);  // each completed loop, also the last
  // The same, naming the owner the callback belongs to (see ownedBy).
  Tween& onComplete(const Entity* owner, std::function<void()> fn) { return ownedBy(owner).onComplete(std::move(fn)); }
  Tween& onStepComplete(const Entity* owner, std::function<void()> fn) {
    return ownedBy(owner).onStepComplete(std::move(fn));
  }
  Tween& onPlay(std::function<void()> fn);  // starts playing (after delay) and each resume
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
  friend class Sequence;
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
  EntityId owner;  // see Tween::ownedBy
  bool hasOwner = false;
  bool listed = false;  // in the manager's list of live slots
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
  std::function<void()> next;  // a sequence's next step, after complete
};

class TweenManager {
 public:
  Tween create(Entity* target, float duration, std::function<void(TweenData&)> capture,
               std::function<void(TweenData&, float, int)> apply);
  // Tweens made during frame f first advance on the frame after it. Only live
  // tweens are visited; one whose target or owner is gone, playing or not, is
  // finished and its slot given back.
  void update(float dt, float unscaledDt, uint64_t frame);
  void killAll();
  // Kills, pauses or resumes every tween of a target (an object or component);
  // the number of tweens it reached.
  int killTarget(Entity* target, bool complete = false);
  int pauseTarget(Entity* target);
  int playTarget(Entity* target);
  int activeCount() const;
  size_t slotCount() const { return slots_.size(); }  // live and free: the most ever alive at once
  TweenData* at(uint32_t slot, uint32_t gen);

 private:
  friend class Tween;
  void finish(TweenData& d);
  void step(TweenData& d, float dt);
  bool orphaned(const TweenData& d) const;
  template <class F>
  int forTarget(Entity* target, F f);
  std::vector<std::unique_ptr<TweenData>> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> live_;                        // slots of live tweens (dead ones leave at the end of update)
  std::vector<std::pair<uint32_t, uint32_t>> visit_;  // this update's (slot, generation)
  uint32_t nextGen_ = 1;
  uint64_t frame_ = 0;
};

// One step after another: tweens (each made when its turn comes, so it reads
// its start values then), waits and calls. A step starts once every step before
// it has finished; the first starts at once, and a call runs as soon as it is
// reached. The sequence belongs to its owner: once the owner is gone no further
// step runs and the running tween is killed quietly. A step's tween that is
// killed ends the sequence there. Copies share the same sequence.
class Sequence {
 public:
  explicit Sequence(const Entity* owner);
  // make() returns the tween the sequence waits for; it may start others beside it.
  Sequence& then(std::function<Tween()> make);
  Sequence& wait(float seconds);  // scaled time
  Sequence& call(std::function<void()> fn);
  bool finished() const;  // every step has run (or the sequence ended early)

 private:
  struct State;
  static void advance(const std::shared_ptr<State>& s);
  std::shared_ptr<State> s_;
};

namespace tween {
Sequence sequence(const Entity* owner);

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
