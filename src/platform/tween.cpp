/*
 * Runs timed property changes: a pool of reusable slots holds the tweens, and callers hold handles
 * made of a slot number and a generation. The builder functions near the end pair a capture
 * function, which reads start values, with an apply function, which writes a value for a given
 * progress and loop. Once a frame the manager's update feeds time to step, which waits out the
 * delay, captures, applies eased values and runs callbacks. Sequences hook into the same path: a
 * running tween carries a continuation that starts the next step once it completes. Callbacks may
 * end or create tweens at nearly any point, so much of the code looks a tween up again after
 * calling out.
 */
#include "platform/tween.h"

#include <cmath>
#include <deque>

#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace tc {

// ---- handle ------------------------------------------------------------------

TweenData* Tween::data() const { return mgr_ ? mgr_->at(slot_, id_) : nullptr; }

// Like the setters below, this goes through with(), so on a dead handle it changes nothing and the
// chain still works.
Tween& Tween::setDelay(float s) {
  return with([&](TweenData& d) { d.delay = s; });
}
Tween& Tween::setEase(Ease e) {
  return with([&](TweenData& d) { d.ease = e; });
}
Tween& Tween::setLoops(int loops, LoopType type) {
  return with([&](TweenData& d) {
    d.loops = loops;
    d.loopType = type;
  });
}
Tween& Tween::setRelative(bool r) {
  return with([&](TweenData& d) { d.relative = r; });
}
Tween& Tween::setUnscaled(bool u) {
  return with([&](TweenData& d) { d.unscaled = u; });
}
Tween& Tween::setAutoKill(bool k) {
  return with([&](TweenData& d) { d.autoKill = k; });
}
Tween& Tween::setSnapping(bool s) {
  return with([&](TweenData& d) { d.snapping = s; });
}
// Stores the owner's id, not its pointer, so a destroyed owner is noticed by lookup. Passing null
// removes an earlier owner.
Tween& Tween::ownedBy(const Entity* owner) {
  return with([&](TweenData& d) {
    d.hasOwner = owner != nullptr;
    d.owner = owner ? owner->id() : EntityId{};
  });
}
Tween& Tween::onComplete(std::function<void()> fn) {
  return with([&](TweenData& d) { d.complete = std::move(fn); });
}
Tween& Tween::onStepComplete(std::function<void()> fn) {
  return with([&](TweenData& d) { d.stepComplete = std::move(fn); });
}
Tween& Tween::onPlay(std::function<void()> fn) {
  return with([&](TweenData& d) { d.playCb = std::move(fn); });
}
Tween& Tween::onPause(std::function<void()> fn) {
  return with([&](TweenData& d) { d.pauseCb = std::move(fn); });
}
Tween& Tween::onUpdate(std::function<void()> fn) {
  return with([&](TweenData& d) { d.updateCb = std::move(fn); });
}

// The callback runs on a real change from playing to paused, and after the flag is set, so
// isPlaying() is already false inside it.
void Tween::pause() {
  TweenData* d = data();
  if (!d || !d->playing || d->completed) return;
  d->playing = false;
  if (d->pauseCb) d->pauseCb();
}

// During the delay the play callback is held back here, because step calls it when the delay ends;
// calling it in both places would report one start twice.
void Tween::play() {
  TweenData* d = data();
  if (!d || d->playing || d->completed) return;
  d->playing = true;
  if (d->started && d->playCb) d->playCb();
}

// A tween that has not started yet just has its counters and delay reset. A started one is first
// put back to its start value. Position is zeroed before apply because some kinds, such as jumps,
// read it there.
void Tween::restart() {
  TweenData* d = data();
  if (!d) return;
  d->position = 0;
  d->loopsDone = 0;
  d->delayElapsed = 0;
  d->completed = false;
  d->playing = true;
  if (d->started) {
    d->apply(*d, 0, 0);
    d->started = d->delay <= 0;  // start values are kept; a delay waits again
    if (d->started && d->playCb) d->playCb();
  }
}

// With complete set, complete() may already have ended the tween, by auto-kill or from a callback,
// so the data is fetched again. An endless tween ignores complete() and is ended where it stands.
void Tween::kill(bool complete) {
  TweenData* d = data();
  if (!d) return;
  if (complete) {
    this->complete();
    d = data();
    if (!d) return;
  }
  mgr_->finish(*d);
}

void Tween::complete() {
  TweenData* d = data();
  if (!d || d->completed) return;
  if (d->loops < 0) return;  // an endless tween has no end to jump to
  // Completing during the delay must still read the start values, since apply works from what
  // capture stored.
  if (!d->started) {
    d->started = true;
    d->capture(*d);
  }
  d->loopsDone = d->loops;
  // Loops count from 0, so the last is loops - 1. Four incremental loops from 0 with a change of
  // 10 end at 0 + 3 * 10 + 10 = 40; two yoyo loops end back at the start.
  d->apply(*d, 1, d->loops - 1);
  d->completed = true;
  d->playing = false;
  // A copy is called, because the callback may kill this tween and finish() would then destroy the
  // stored function while it runs.
  auto cb = d->complete;
  bool autoKill = d->autoKill;
  if (cb) cb();
  TweenData* again = data();
  if (!again) return;  // killed by its own callback: a sequence ends here
  // Taken out before finish(), which drops it. It runs last, when the slot may already be free, so
  // the next step's tween can reuse that slot; the data pointer must not be touched after that
  // call.
  auto next = std::move(again->next);
  again->next = nullptr;
  if (autoKill) mgr_->finish(*again);
  if (next) next();
}

bool Tween::isActive() const { return data() != nullptr; }
// Also true during the delay, since a new tween counts as playing from its creation.
bool Tween::isPlaying() const {
  TweenData* d = data();
  return d && d->playing && !d->completed;
}
bool Tween::isComplete() const {
  TweenData* d = data();
  return d && d->completed;
}
float Tween::elapsed() const {
  TweenData* d = data();
  return d ? d->position : 0;
}
int Tween::completedLoops() const {
  TweenData* d = data();
  return d ? d->loopsDone : 0;
}

// ---- manager -----------------------------------------------------------------

Tween TweenManager::create(Entity* target, float duration, std::function<void(TweenData&)> capture,
                           std::function<void(TweenData&, float, int)> apply) {
  // Freed slots are reused before the pool grows. The data sits behind unique_ptr, so growing the
  // vector does not move it and a reference held in step stays valid while a callback creates
  // tweens.
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<TweenData>());
  }
  TweenData& d = *slots_[slot];
  // Without this flag the slot would be put on the live list twice and its new tween stepped twice
  // in one update.
  bool listed = d.listed;  // a slot freed this frame may still be on the list
  d = TweenData();
  d.listed = listed;
  if (!d.listed) {
    d.listed = true;
    live_.push_back(slot);
  }
  d.slot = slot;
  // Generations start at 1, which leaves 0 to mean a handle that refers to no tween.
  d.gen = nextGen_++;
  d.alive = true;
  d.hasTarget = target != nullptr;
  d.target = target ? target->id() : EntityId{};
  // A negative duration becomes 0, which step treats as a loop that ends at once.
  d.duration = std::max(0.0f, duration);
  // The engine's frame, not the last update's: a tween made in an update of frame f
  // must wait for f + 1 too.
  d.createdFrame = Engine::exists() ? engine().time().frame : frame_;
  d.capture = std::move(capture);
  d.apply = std::move(apply);
  return Tween(this, slot, d.gen);
}

// Turns a handle into data, or null if it is stale. If slot 3 held generation 7 and was reused as
// generation 12, the old pair (3, 7) no longer matches and cannot touch the new tween. The lookup
// can itself end a tween, so even a query such as isActive() may free a slot.
TweenData* TweenManager::at(uint32_t slot, uint32_t gen) {
  if (gen == 0 || slot >= slots_.size()) return nullptr;
  TweenData* d = slots_[slot].get();
  if (!d->alive || d->gen != gen) return nullptr;
  // A handle used between the target's (or owner's) destruction and the next
  // update (complete, restart) must not reach it: the tween dies here instead.
  if (orphaned(*d)) {
    finish(*d);
    return nullptr;
  }
  return d;
}

// Ends a tween without running callbacks. The early return keeps a slot from entering the free
// list twice. The slot stays on the live list until update removes it, so callers may be iterating
// that list. Dropping the continuation is what stops a sequence, so code that wants it to go on
// moves it out first.
void TweenManager::finish(TweenData& d) {
  if (!d.alive) return;
  d.alive = false;
  // Callbacks may hold captures that own resources; drop them now, not at reuse.
  d.capture = nullptr;
  d.apply = nullptr;
  d.complete = d.stepComplete = d.playCb = d.pauseCb = d.updateCb = d.next = nullptr;
  free_.push_back(d.slot);
}

// A tween made with a null target, such as a sequence's wait, is not orphaned for lacking one; it
// can still be ended through its owner.
bool TweenManager::orphaned(const TweenData& d) const {
  const EntityTable& table = EntityTable::current();
  return (d.hasTarget && !table.resolve(d.target)) || (d.hasOwner && !table.resolve(d.owner));
}

void TweenManager::killAll() {
  for (uint32_t slot : live_) finish(*slots_[slot]);
}

// Returns how many tweens matched at the outset. If a callback ends one of them before its turn,
// it is still counted, but its handle finds no data and does nothing.
template <class F>
int TweenManager::forTarget(Entity* target, F f) {
  if (!target) return 0;
  // Over a copy: a callback may make or end tweens.
  std::vector<std::pair<uint32_t, uint32_t>> mine;
  for (uint32_t slot : live_) {
    TweenData& d = *slots_[slot];
    if (d.alive && d.hasTarget && d.target == target->id()) mine.push_back({slot, d.gen});
  }
  for (auto [slot, gen] : mine) {
    Tween t(this, slot, gen);
    f(t);
  }
  return static_cast<int>(mine.size());
}

int TweenManager::killTarget(Entity* target, bool complete) {
  return forTarget(target, [complete](Tween& t) { t.kill(complete); });
}
int TweenManager::pauseTarget(Entity* target) {
  return forTarget(target, [](Tween& t) { t.pause(); });
}
int TweenManager::playTarget(Entity* target) {
  return forTarget(target, [](Tween& t) { t.play(); });
}

// The live list can hold dead slots until the next update, so its size would be too high. Paused
// tweens and completed ones kept without auto-kill do count.
int TweenManager::activeCount() const {
  int n = 0;
  for (uint32_t slot : live_) n += slots_[slot]->alive ? 1 : 0;
  return n;
}

// Advances one tween by dt. A callback may kill it and even let a new tween take its slot, so
// gone() compares the generation as well as the alive flag.
void TweenManager::step(TweenData& d, float dt) {
  uint32_t gen = d.gen;
  auto gone = [&] { return !d.alive || d.gen != gen; };
  if (!d.started) {
    d.delayElapsed += dt;
    if (d.delayElapsed < d.delay) return;
    // Time beyond the delay goes to the animation: with a delay of 0.5, 0.4 already waited and a
    // dt of 0.2, the tween starts 0.1 s in.
    dt = d.delayElapsed - d.delay;
    d.started = true;
    d.capture(d);
    if (d.playCb) d.playCb();
    // The play callback may have killed or paused the tween, and then no time is added.
    if (gone() || !d.playing) return;
  }
  d.position += dt;
  constexpr double kEpsilon = 1e-6;
  // One long frame can finish several loops. With duration 0.5, three loops and dt 1.2, loops 0
  // and 1 are applied at their ends, 0.2 remains, and loop 2 is then shown at progress 0.4. The
  // small tolerance lets a sum of frame times that falls just short still end the loop.
  while (d.position >= d.duration - kEpsilon) {
    int loop = d.loopsDone;
    d.apply(d, evaluateEase(d.ease, 1), loop);
    // Counted before the callbacks run, so completedLoops() includes the loop that has just ended.
    d.loopsDone++;
    bool last = d.loops >= 0 && d.loopsDone >= d.loops;
    if (last) {
      d.completed = true;
      d.playing = false;
      d.position = d.duration;
    } else {
      // The tolerance can let a loop end slightly early; the lower bound of 0 keeps the position
      // from going negative.
      d.position = d.duration > 0 ? std::max(0.0, d.position - d.duration) : 0;
    }
    if (d.stepComplete) d.stepComplete();
    if (gone()) return;
    if (last) {
      if (d.complete) d.complete();
      if (gone()) return;
      if (!d.autoKill && d.pauseCb) d.pauseCb();
      if (gone()) return;
      auto next = std::move(d.next);
      d.next = nullptr;
      if (d.autoKill) finish(d);
      if (next) next();
      return;
    }
    // With zero duration the loop condition would stay true, and an endless tween would hang here.
    // Leaving gives one loop per update instead.
    if (d.duration <= 0) break;
  }
  if (d.completed || gone()) return;
  float t = d.duration > 0 ? static_cast<float>(d.position / d.duration) : 1.0f;
  d.apply(d, evaluateEase(d.ease, t), d.loopsDone);
  if (d.updateCb) d.updateCb();
}

void TweenManager::update(float dt, float unscaledDt, uint64_t frame) {
  // Kept for create(), which falls back to it when no engine exists.
  frame_ = frame;
  // The tweens alive now; those made by callbacks below wait for the next frame anyway.
  visit_.clear();
  for (uint32_t slot : live_)
    if (slots_[slot]->alive) visit_.push_back({slot, slots_[slot]->gen});
  for (auto [slot, gen] : visit_) {
    TweenData& d = *slots_[slot];
    // A callback earlier in this pass may have ended this tween or handed its slot to a new one.
    if (!d.alive || d.gen != gen) continue;
    if (orphaned(d)) {
      finish(d);  // the target or owner is gone: quietly, paused or finished alike
      continue;
    }
    // Comes after the orphan test, so paused and completed tweens are still released when their
    // target or owner is gone.
    if (!d.playing || d.completed || d.createdFrame == frame) continue;
    // A standard exception from one tween is logged, and the remaining tweens still get their step
    // this frame.
    try {
      step(d, d.unscaled ? unscaledDt : dt);
    } catch (const std::exception& e) {
      if (Engine::exists()) engine().log().error(std::string("tween callback: ") + e.what());
    }
  }
  // Dead slots leave the list (their memory stays for reuse).
  std::erase_if(live_, [this](uint32_t slot) {
    TweenData& d = *slots_[slot];
    if (d.alive) return false;
    // Lets create() list the slot again when it is reused. A slot already reused during this
    // update is alive and stays on the list.
    d.listed = false;
    return true;
  });
}

// ---- sequences -----------------------------------------------------------------

struct Sequence::State {
  // One of the two functions is set: then() fills the first and call() the second, and advance()
  // tells them apart by testing fn.
  struct Step {
    std::function<Tween()> make;  // a tween step (also a wait, made by wait())
    std::function<void()> fn;     // a call step
  };
  EntityId owner;
  bool hasOwner = false;
  std::deque<Step> steps;
  bool busy = false;       // a tween step is running
  bool advancing = false;  // inside advance (a call step may add steps)
  bool ownerGone() const { return hasOwner && !EntityTable::current().resolve(owner); }
};

// The state is shared with the running tween's continuation, so a sequence goes on after the
// object that built it is gone.
Sequence::Sequence(const Entity* owner) : s_(std::make_shared<State>()) {
  s_->hasOwner = owner != nullptr;
  s_->owner = owner ? owner->id() : EntityId{};
}

// Starts the step right away if nothing is running or queued before it, so make may run inside
// this call.
Sequence& Sequence::then(std::function<Tween()> make) {
  s_->steps.push_back({std::move(make), nullptr});
  advance(s_);
  return *this;
}

// A wait is a tween with no target and empty functions; it serves as a timer that update drives.
Sequence& Sequence::wait(float seconds) {
  return then([seconds] {
    return engine().tweens().create(
        nullptr, seconds, [](TweenData&) {}, [](TweenData&, float, int) {});
  });
}

Sequence& Sequence::call(std::function<void()> fn) {
  s_->steps.push_back({nullptr, std::move(fn)});
  advance(s_);
  return *this;
}

bool Sequence::finished() const { return !s_->busy && s_->steps.empty(); }

// Runs queued steps until a tween has to be waited for or the queue is empty. A call step that
// adds steps re-enters here and returns at once.
void Sequence::advance(const std::shared_ptr<State>& s) {
  if (s->advancing) return;  // the loop below picks up what a call step added
  s->advancing = true;
  // Clears the flag on each way out, including an exception from a step; left set, it would block
  // later steps for good.
  struct Reset {
    State& s;
    ~Reset() { s.advancing = false; }
  } reset{*s};
  while (!s->busy && !s->steps.empty()) {
    // Checked before each step, since the call step just run may have destroyed the owner.
    if (s->ownerGone()) {
      s->steps.clear();
      return;
    }
    // The step leaves the queue before it runs, so one that throws is not run again by a later
    // advance.
    State::Step step = std::move(s->steps.front());
    s->steps.pop_front();
    if (step.fn) {
      step.fn();
      continue;
    }
    Tween t = step.make();
    TweenData* d = t.data();
    if (!d) continue;  // nothing to wait for
    // The sequence's owner replaces one the step named itself, so the running tween ends with the
    // sequence's owner.
    if (s->hasOwner) {
      d->hasOwner = true;
      d->owner = s->owner;
    }
    s->busy = true;
    // Run by step or complete() after the tween's own completion callback. Busy must be cleared
    // first, or the loop in advance would not start.
    d->next = [s] {
      s->busy = false;
      advance(s);
    };
  }
}

namespace tween {
Sequence sequence(const Entity* owner) { return Sequence(owner); }
}  // namespace tween

// ---- tween kinds ---------------------------------------------------------------

namespace {

TweenManager& mgr() { return engine().tweens(); }

// Loop handling shared by every kind: incremental loops add the change again,
// yoyo loops run backwards every other time.
template <class V>
struct Span {
  V start{}, end{}, change{};
  // Turns eased progress into a value. In yoyo loop 1, progress 0.25 reads as 0.75. An incremental
  // loop 2 from 0 with change 10 gives 20 + 5 = 25 at progress 0.5. The start is not read again
  // between loops.
  V at(const TweenData& d, float t, int loop) const {
    if (d.loopType == LoopType::Yoyo && (loop % 2) == 1) t = 1 - t;
    V base = start;
    if (d.loopType == LoopType::Incremental) base = add(start, scaleBy(change, static_cast<float>(loop)));
    return add(base, scaleBy(change, t));
  }
  static float add(float a, float b) { return a + b; }
  static Vec3 add(Vec3 a, Vec3 b) { return a + b; }
  static Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static float scaleBy(float a, float s) { return a * s; }
  static Vec3 scaleBy(Vec3 a, float s) { return a * s; }
  static Color scaleBy(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
  static float sub(float a, float b) { return a - b; }
  static Vec3 sub(Vec3 a, Vec3 b) { return a - b; }
  static Color sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
};

// Rounds to the nearest whole unit, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
float snap(float v, bool on) { return on ? std::round(v) : v; }
Vec3 snap(Vec3 v, bool on) { return on ? Vec3{std::round(v.x), std::round(v.y), std::round(v.z)} : v; }
// Colours ignore snapping; the overload exists so that make() compiles for them.
Color snap(Color v, bool) { return v; }

// Both functions share one span, filled by capture and read by apply. The relative flag is read at
// capture, so setRelative() works on a tween already created: start 100 and to 50 then give an end
// of 150.
template <class V>
Tween make(Entity* target, V to, float duration, std::function<V()> get, std::function<void(V)> set) {
  auto span = std::make_shared<Span<V>>();
  return mgr().create(
      target, duration,
      [span, to, get](TweenData& d) {
        span->start = get();
        span->end = d.relative ? Span<V>::add(span->start, to) : to;
        span->change = Span<V>::sub(span->end, span->start);
      },
      [span, set](TweenData& d, float t, int loop) { set(snap(span->at(d, t, loop), d.snapping)); });
}

Tween positionTween(SceneObject* o, bool world, int axis, Vec3 to, float duration) {
  return make<Vec3>(
      o, to, duration, [o, world] { return world ? o->position() : o->localPosition(); },
      [o, world, axis](Vec3 v) {
        // A one-axis tween reads the current position on each write and changes just its own axis,
        // so an x and a y tween can run on one object together. Axis 2 stands for the whole
        // vector.
        Vec3 cur = world ? o->position() : o->localPosition();
        if (axis == 0)
          cur.x = v.x;
        else if (axis == 1)
          cur.y = v.y;
        else
          cur = v;
        world ? o->setPosition(cur) : o->setLocalPosition(cur);
      });
}

Tween jumpTween(SceneObject* o, bool world, Vec3 to, float power, int jumps, float duration, bool snapping) {
  auto span = std::make_shared<Span<Vec3>>();
  // At least one arc, so a count of zero or less still makes a jump.
  jumps = std::max(1, jumps);
  Tween t = mgr().create(
      o, duration,
      [span, to, o, world](TweenData& d) {
        span->start = world ? o->position() : o->localPosition();
        span->end = d.relative ? span->start + to : to;
        span->change = span->end - span->start;
      },
      [span, o, world, power, jumps](TweenData& d, float t, int loop) {
        // The eased straight line from start to end; the arc is added to its y below.
        Vec3 p = span->at(d, t, loop);
        // Each jump is a parabola from 0 up to power and back, in linear time.
        float lin = d.duration > 0 ? std::clamp(static_cast<float>(d.position / d.duration), 0.0f, 1.0f) : 1.0f;
        // complete() applies progress 1 without moving the position, so the arc is forced to its
        // end here; otherwise the object could be left in mid-air.
        if (d.completed || t >= 1) lin = 1;
        // The fraction within the current arc. With two jumps, a quarter of the time gives f = 0.5
        // and 4 * 0.5 * 0.5 = 1, the full power; half the time gives f = 0, back on the line.
        float f = lin * jumps - std::floor(lin * jumps);
        if (lin >= 1) f = 0;
        p.y += power * 4 * f * (1 - f);
        p = snap(p, d.snapping);
        world ? o->setPosition(p) : o->setLocalPosition(p);
      });
  t.setSnapping(snapping);
  return t;
}

// Catmull-Rom curve through p1 at t = 0 and p2 at t = 1; p0 and p3 just shape the bend.
Vec3 catmull(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

// Gives the equivalent of the target angle within half a turn of the start: from 350 to 10 the
// difference -340 becomes 20, so the result is 370. The result may lie outside 0 to 360. fmod
// keeps the sign, hence both corrections.
float shortestTarget(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d;
}

Tween rotateTween(SceneObject* o, bool world, Vec3 to, float duration, RotateMode mode) {
  auto span = std::make_shared<Span<Vec3>>();
  return mgr().create(
      o, duration,
      [span, to, o, world, mode](TweenData& d) {
        Vec3 e = o->localEuler();
        // In world mode z alone is a world angle; x and y remain local, and apply writes them back
        // the same way.
        if (world) e.z = o->rotationZ();
        span->start = e;
        Vec3 end = d.relative ? e + to : to;
        // Relative turns are not shortened, so a relative 720 makes two full turns.
        if (mode == RotateMode::Fast && !d.relative)
          end = {shortestTarget(e.x, end.x), shortestTarget(e.y, end.y), shortestTarget(e.z, end.z)};
        span->end = end;
        span->change = end - e;
      },
      [span, o, world](TweenData& d, float t, int loop) {
        Vec3 v = span->at(d, t, loop);
        if (world) {
          // x and y are written with the current local z, then the world z is set by its own call,
          // because setLocalEuler takes local angles.
          o->setLocalEuler({v.x, v.y, o->localEuler().z});
          o->setRotationZ(v.z);
        } else {
          o->setLocalEuler(v);
        }
      });
}

}  // namespace

namespace tween {

Tween move(SceneObject* o, Vec3 to, float d) { return positionTween(o, true, 2, to, d); }
// The zeros are placeholders: the setter for axis 0 reads just x.
Tween moveX(SceneObject* o, float to, float d) { return positionTween(o, true, 0, {to, 0, 0}, d); }
Tween moveY(SceneObject* o, float to, float d) { return positionTween(o, true, 1, {0, to, 0}, d); }
Tween localMove(SceneObject* o, Vec3 to, float d) { return positionTween(o, false, 2, to, d); }
Tween localMoveX(SceneObject* o, float to, float d) { return positionTween(o, false, 0, {to, 0, 0}, d); }
Tween localMoveY(SceneObject* o, float to, float d) { return positionTween(o, false, 1, {0, to, 0}, d); }

Tween localJump(SceneObject* o, Vec3 to, float power, int n, float d, bool snapping) {
  return jumpTween(o, false, to, power, n, d, snapping);
}
Tween jump(SceneObject* o, Vec3 to, float power, int n, float d, bool snapping) {
  return jumpTween(o, true, to, power, n, d, snapping);
}

Tween path(SceneObject* o, std::vector<Vec3> points, float duration, PathType type, bool closed, int resolution) {
  struct Curve {
    std::vector<Vec3> samples;
    std::vector<float> lengths;  // cumulative
  };
  auto curve = std::make_shared<Curve>();
  resolution = std::max(1, resolution);
  return mgr().create(
      o, duration,
      [curve, o, points, type, closed, resolution](TweenData&) {
        std::vector<Vec3> pts;
        // The path begins where the object is when the tween starts, and a closed path comes back
        // to that point.
        pts.push_back(o->position());
        for (auto& p : points) pts.push_back(p);
        if (closed) pts.push_back(pts.front());
        // Capture can run again after a restart with a delay, so old samples must go first.
        curve->samples.clear();
        size_t n = pts.size();
        for (size_t i = 0; i + 1 < n; ++i) {
          // End segments lack a neighbour. An open path repeats its end point. A closed one wraps
          // round: with points S, A, B, S the first segment uses B before S, and the last uses A
          // after S.
          Vec3 p0 = i > 0 ? pts[i - 1] : (closed && n > 2 ? pts[n - 2] : pts[i]);
          Vec3 p3 = i + 2 < n ? pts[i + 2] : (closed && n > 2 ? pts[1] : pts[i + 1]);
          // Stops short of u = 1, because the next segment's first sample is that same point; the
          // final point is added after the loop. Three points at resolution 10 give 21 samples.
          for (int s = 0; s < resolution; ++s) {
            float u = static_cast<float>(s) / resolution;
            curve->samples.push_back(type == PathType::CatmullRom ? catmull(p0, pts[i], pts[i + 1], p3, u)
                                                                  : lerp(pts[i], pts[i + 1], u));
          }
        }
        curve->samples.push_back(pts.back());
        curve->lengths.assign(1, 0);
        for (size_t i = 1; i < curve->samples.size(); ++i)
          curve->lengths.push_back(curve->lengths.back() + (curve->samples[i] - curve->samples[i - 1]).length());
      },
      [curve, o](TweenData& d, float t, int loop) {
        if (d.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
        const auto& L = curve->lengths;
        // With no way points, or with all points in one place, there is no length to divide by and
        // the object stays put.
        if (curve->samples.size() < 2 || L.back() <= 0) return;
        // Progress is measured along the length, so speed does not depend on how far apart the
        // points are. With lengths 0, 10, 30 and t = 0.5, the distance is 15, which falls a
        // quarter of the way from the second sample to the third.
        float want = t * L.back();
        size_t i = 1;
        while (i + 1 < L.size() && L[i] < want) ++i;
        float seg = L[i] - L[i - 1];
        float u = seg > 0 ? (want - L[i - 1]) / seg : 1;
        // The clamp holds the object at the path's ends if an ease goes below 0 or above 1.
        o->setPosition(lerp(curve->samples[i - 1], curve->samples[i], std::clamp(u, 0.0f, 1.0f)));
      });
}

Tween rotate(SceneObject* o, Vec3 to, float d, RotateMode m) { return rotateTween(o, true, to, d, m); }
Tween localRotate(SceneObject* o, Vec3 to, float d, RotateMode m) { return rotateTween(o, false, to, d, m); }

Tween scale(SceneObject* o, Vec3 to, float d) {
  return make<Vec3>(
      o, to, d, [o] { return o->localScale(); }, [o](Vec3 v) { o->setLocalScale(v); });
}
Tween scale(SceneObject* o, float to, float d) { return scale(o, Vec3{to, to, to}, d); }

// The component itself is the target, so killTarget must be given the image. This writes alpha
// too, so a fade running on the same image would compete with it.
Tween color(Image* i, Color to, float d) {
  return make<Color>(
      i, to, d, [i] { return i->color; }, [i](Color c) { i->color = c; });
}
Tween color(SpriteRenderer* s, Color to, float d) {
  return make<Color>(
      s, to, d, [s] { return s->color; }, [s](Color c) { s->color = c; });
}
// Reads and writes alpha alone, leaving the other channels to other code.
Tween fade(Image* i, float to, float d) {
  return make<float>(
      i, to, d, [i] { return i->color.a; }, [i](float a) { i->color.a = a; });
}
Tween fade(SpriteRenderer* s, float to, float d) {
  return make<float>(
      s, to, d, [s] { return s->color.a; }, [s](float a) { s->color.a = a; });
}
Tween fade(CanvasGroup* g, float to, float d) {
  return make<float>(
      g, to, d, [g] { return g->alpha; }, [g](float a) { g->alpha = a; });
}
Tween fade(Text* t, float to, float d) {
  return make<float>(
      t, to, d, [t] { return t->color.a; }, [t](float a) { t->color.a = a; });
}
Tween fillAmount(Image* i, float to, float d) {
  return make<float>(
      i, to, d, [i] { return i->fillAmount(); }, [i](float v) { i->setFillAmount(v); });
}
// The start is the given number, not something read at capture. The owner is stored as the target;
// with null, no destroyed object ends the tween.
Tween value(Entity* owner, float from, float to, float d, std::function<void(float)> set) {
  return make<float>(
      owner, to, d, [from] { return from; }, std::move(set));
}

}  // namespace tween
}  // namespace tc
