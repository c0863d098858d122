/*
 * Owns the game's objects, components and services and drives them one tick at a time. A tick
 * advances the clock, then runs starts, physics, input, updates, timed calls, routines and tweens,
 * and only at its end frees destroyed objects and loads a requested scene. Hooks may create, hide
 * or destroy things while the lists are being walked, so new work is queued or bounded by an index
 * and destruction is put off to flushDestroyed. Component hooks go through guarded, which logs an
 * exception and lets the frame go on.
 */
#include "platform/engine.h"

#include <algorithm>
#include <utility>

#include "platform/app_services.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/photo_camera.h"
#include "platform/photos.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene_loader.h"
#include "platform/tween.h"

namespace tc {

namespace {
Engine* gEngine = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine& Engine::get() {
  if (!gEngine) throw std::logic_error("no engine");
  return *gEngine;
}
bool Engine::exists() { return gEngine != nullptr; }

Engine::Engine(EngineConfig config) : config_(std::move(config)), log_(trace_), rng_(config_.seed) {
  if (gEngine) throw std::logic_error("only one engine at a time");
  // Set before the services are made, as some of them are handed this engine while it is still
  // being constructed.
  gEngine = this;
  setEngineThread(true);
  // The clock is read at each call, so an entry carries the time and frame at which it was
  // emitted.
  trace_.setClock([this] { return time_.unscaledTime; }, [this] { return time_.frame; });
  log_.openFiles(config_.dataDir);
  assets_ = std::make_unique<Assets>(config_.assetsDir);
  prefs_ = std::make_unique<Prefs>(config_.dataDir, log_, trace_);
  photos_ = std::make_unique<PhotoStore>(config_.dataDir, log_, trace_);
  photoCamera_ = std::make_unique<PhotoCamera>();
  app_ = std::make_unique<AppServices>(config_, log_, trace_);
  audio_ = std::make_unique<NullAudio>(trace_);
  mainThread_ = std::make_unique<MainThread>();
  tweens_ = std::make_unique<TweenManager>();
  physics_ = std::make_unique<Physics>(*this);
  input_ = std::make_unique<Input>(*this);
}

Engine::~Engine() {
  // The services first (their threads stop), then everything the usual way,
  // hooks included, so process-wide instances that behaviours keep are cleared with them.
  mainThread_->shutdown();
  // Persistent roots go too, unlike in clearScene.
  for (SceneObject* r : roots_) destroyQueue_.push_back(r);
  flushDestroyed();
  roots_.clear();
  routines_.clear();
  // Templates are not among the roots, so the flush above does not reach them; they are deleted
  // directly, without onDisable or onDestroy.
  for (auto* t : templates_) deleteObject(t);
  templates_.clear();
  input_.reset();
  physics_.reset();
  tweens_.reset();
  gEngine = nullptr;
  setEngineThread(false);
}

void Engine::setAudio(std::unique_ptr<AudioBackend> backend) { audio_ = std::move(backend); }

Camera* Engine::mainCamera() const {
  // The camera found stays cached until sceneVersion_ moves, which happens when a component is
  // registered, an object is shown or hidden, or something is destroyed. Finding none is cached as
  // well. A new way of changing which objects are active must raise the version, or this returns a
  // stale pointer.
  if (cameraVersion_ != sceneVersion_) {
    camera_ = findObjectOfType<Camera>();
    cameraVersion_ = sceneVersion_;
  }
  return camera_;
}

void Engine::setTimeScale(float scale) {
  // A negative scale counts as 0, which stops scaled time while unscaled time runs on.
  time_.timeScale = std::max(0.0f, scale);
  trace_.emit("timescale", {{"value", time_.timeScale}});
}

// ---- lifecycle --------------------------------------------------------------

void Engine::guarded(Component& c, const char* hook, const std::function<void()>& fn) {
  // The exception ends here, so one failing hook stops neither the other components nor the rest
  // of the frame.
  try {
    fn();
  } catch (const std::exception& e) {
    log_.error(c.typeName() + "." + hook + " on \"" + c.object().path() + "\": " + e.what());
  }
}

void Engine::registerObject(SceneObject* o, SceneObject* parent) {
  o->parent_ = parent;
  // A template is linked to its parent only. Left out of roots_ and objects_, it is not found by
  // name and gets no wake-up.
  if (o->template_) {
    if (parent) parent->children_.push_back(o);
    return;
  }
  if (parent)
    parent->children_.push_back(o);
  else
    roots_.push_back(o);
  objects_.push_back(o);
}

void Engine::registerComponent(Component* c) {
  ++sceneVersion_;
  components_.push_back(c);
  if (c->hasUpdate()) updaters_.push_back(c);
}

void Engine::sendEnable(Component& c) {
  // Set before the hook: if onEnable switches the component off again, componentEnabledChanged
  // sees it as reported and sends the matching onDisable.
  c.reportedEnabled_ = true;
  guarded(c, "onEnable", [&] { c.onEnable(); });
  // A component may be queued more than once before it starts; runPendingStarts skips those
  // already started.
  if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
}

void Engine::sendDisable(Component& c) {
  c.reportedEnabled_ = false;
  guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::wakeComponent(Component& c) {
  if (c.dying_) return;
  // Marked before the hook runs, so a wake-up that comes back here from inside awake does not call
  // it twice.
  if (!c.awoken_) {
    c.awoken_ = true;
    guarded(c, "awake", [&] { c.awake(); });
  }
  // Read again after awake, which may have disabled the component or hidden its object. A disabled
  // component thus gets awake but no onEnable until it is switched on.
  if (c.enabled_ && !c.reportedEnabled_ && c.object().activeInHierarchy()) sendEnable(c);
}

void Engine::wake(SceneObject& o) {
  // Index loop: hooks may add components to this object.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy() || o.doomed_) return;  // a hook hid or destroyed the object
    wakeComponent(*o.components_[i]);
  }
  // Children come after all of the parent's components, so a parent's awake has run before theirs.
  // A child that is itself hidden is passed over and woken when it is shown.
  for (size_t i = 0; i < o.children_.size(); ++i) {
    SceneObject* ch = o.children_[i];
    if (ch->activeSelf_ && ch->activeInHierarchy()) wake(*ch);
  }
}

void Engine::objectActivated(SceneObject& o) {
  ++sceneVersion_;
  if (o.template_ || o.dying_) return;
  wake(o);
}

void Engine::objectDeactivated(SceneObject& o) {
  ++sceneVersion_;
  if (o.template_) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // Routines end when the object hides, even if it is shown again this frame.
    stopRoutines(c);
    if (c.reportedEnabled_) sendDisable(c);
  }
  // A child hidden on its own account had its onDisable when that happened, so only children still
  // switched on are followed.
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (o.children_[i]->activeSelf_) objectDeactivated(*o.children_[i]);
}

void Engine::componentEnabledChanged(Component& c) {
  if (c.dying_) return;
  if (c.enabled_) {
    // On a hidden object nothing is sent yet; wake does it when the object is shown.
    if (c.object().activeInHierarchy()) wakeComponent(c);
  } else if (c.reportedEnabled_) {
    sendDisable(c);
  }
}

void Engine::activateNew(SceneObject& root) {
  if (root.activeInHierarchy()) wake(root);
}

// ---- objects -----------------------------------------------------------------

SceneObject* Engine::createObject(const std::string& name, SceneObject* parent) {
  auto* o = new SceneObject(name);
  registerObject(o, parent);
  return o;
}

// Clones in two passes. The first copies the tree and its fields, noting which copy stands for
// which original; the second gives each copied field that map. One pass would not do, because a
// field may refer to an object further down the tree that has no copy yet.
SceneObject* Engine::instantiate(const SceneObject& original, SceneObject* parent) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // Holds wake-ups back while the copy is half made. A copy made inside another build is not woken
  // here either.
  ++buildDepth_;
  std::function<SceneObject*(const SceneObject&, SceneObject*)> clone = [&](const SceneObject& src, SceneObject* p) {
    auto* o = new SceneObject(src.name);
    // Written straight to the fields, activeSelf_ included, so no activation hook fires during the
    // copy.
    o->localPos_ = src.localPos_;
    o->localEuler_ = src.localEuler_;
    o->localScale_ = src.localScale_;
    o->size_ = src.size_;
    o->activeSelf_ = src.activeSelf_;
    registerObject(o, p);
    map.map[&src] = o;
    for (auto& sc : src.components_) {
      if (sc->dying_) continue;
      Component* dc = o->addByType(sc->typeInfo());
      dc->enabled_ = sc->enabled_;
      // Follows the base types as well, so inherited fields are copied.
      for (const TypeInfo* t = &sc->typeInfo(); t; t = t->base)
        for (auto& f : t->fields) f.copy(*sc, *dc);
      map.map[sc.get()] = dc;
      pairs.push_back({sc.get(), dc});
    }
    for (auto* ch : src.children_) clone(*ch, o);
    return o;
  };
  SceneObject* copy = clone(original, parent);
  for (auto& [src, dst] : pairs)
    for (const TypeInfo* t = &dst->typeInfo(); t; t = t->base)
      for (auto& f : t->fields) f.remap(*dst, map);
  --buildDepth_;
  if (!isBuilding()) activateNew(*copy);
  return copy;
}

void Engine::destroy(Entity* e, float delay) {
  if (!e) return;
  if (delay > 0) {
    // The id is kept, not the pointer: another delayed call in the same frame may free the entity
    // first, and resolve then yields null, which the check at the top accepts.
    EntityId id = e->id();
    after(
        delay, [this, id] { destroy(EntityTable::current().resolve(id)); }, e);
    return;
  }
  // An object on its way out gets no further wake-up hooks (a duplicate that
  // removes itself in awake must not start its sounds or routines first).
  if (auto* o = dynamic_cast<SceneObject*>(e)) o->doomed_ = true;
  // Nothing is freed yet. The entity stays valid for code still running on it until the queue is
  // flushed.
  destroyQueue_.push_back(e);
}

void Engine::destroyImmediate(Entity* e) {
  if (!e) return;
  // The flush carries out everything queued so far, not just this entity.
  destroyQueue_.push_back(e);
  flushDestroyed();
}

void Engine::dontDestroyOnLoad(SceneObject* o) {
  if (!o) return;
  while (o->parent_) o = o->parent_;
  // The mark goes on the topmost ancestor because clearScene looks only at roots; the whole tree
  // is kept with it.
  o->persistent_ = true;
}

SceneObject* Engine::find(const std::string& name, bool includeInactive) const {
  // Active objects win: a hidden one is returned only when no active object has the name, even if
  // it was created earlier.
  for (SceneObject* o : objects_)
    if (o && !o->dying_ && o->name == name && o->activeInHierarchy()) return o;
  if (includeInactive)
    for (SceneObject* o : objects_)
      if (o && !o->dying_ && o->name == name) return o;
  return nullptr;
}

Component* Engine::findComponent(const TypeInfo& type, bool includeInactive) const {
  for (Component* c : components_)
    if (c && !c->dying_ && c->typeInfo().isA(type) && (includeInactive || c->object().activeInHierarchy())) return c;
  return nullptr;
}

std::vector<SceneObject*> Engine::allObjects(bool includeInactive) const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : objects_)
    if (o && !o->dying_ && (includeInactive || o->activeInHierarchy())) out.push_back(o);
  return out;
}

void Engine::markDying(SceneObject& o) {
  if (o.dying_) return;
  for (auto* ch : o.children_) markDying(*ch);
  o.dying_ = true;
  for (auto& c : o.components_) c->dying_ = true;
}

void Engine::deleteObject(SceneObject* o) {
  for (auto* ch : o->children_) deleteObject(ch);
  // Emptied before the delete, so the object's destructor is not left with pointers to freed
  // children.
  o->children_.clear();
  delete o;
}

void Engine::flushDestroyed() {
  // Hooks may queue further destruction, so this repeats until the queue stays empty. Each round
  // sends the hooks, marks what is dying, takes it out of the lists and only then frees it.
  while (!destroyQueue_.empty()) {
    ++sceneVersion_;
    std::vector<Entity*> batch;
    // An entity queued twice is handled once: A, A, B gives the batch A, B.
    for (Entity* e : destroyQueue_)
      if (EntityTable::current().resolve(e->id()) == e && std::find(batch.begin(), batch.end(), e) == batch.end())
        batch.push_back(e);
    destroyQueue_.clear();
    std::vector<SceneObject*> objs;
    std::vector<Component*> comps;
    for (Entity* e : batch) {
      if (auto* o = dynamic_cast<SceneObject*>(e)) {
        // Its ancestor came earlier in the batch, so its hooks have run and it will be freed with
        // that ancestor.
        if (o->dying_) continue;
        // Hiding comes first, so onDisable precedes onDestroy and routines are detached.
        if (o->activeInHierarchy()) objectDeactivated(*o);
        std::function<void(SceneObject&)> bye = [&](SceneObject& x) {
          for (size_t i = 0; i < x.components_.size(); ++i) {
            Component& c = *x.components_[i];
            // A component destroyed earlier in this batch has had its onDestroy.
            if (c.awoken_ && !c.dying_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
          }
          for (auto* ch : x.children_) bye(*ch);
        };
        bye(*o);
        // Marked after the hooks, which can therefore still find the object and its children.
        markDying(*o);
        objs.push_back(o);
      } else if (auto* c = dynamic_cast<Component*>(e)) {
        if (c->dying_) continue;
        if (c->reportedEnabled_) sendDisable(*c);
        if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        c->dying_ = true;
        comps.push_back(c);
      }
    }
    // Hooks above may have asked again for what this batch frees.
    std::erase_if(destroyQueue_, [](Entity* e) {
      if (auto* o = dynamic_cast<SceneObject*>(e)) return o->dying_;
      auto* c = dynamic_cast<Component*>(e);
      return c && c->dying_;
    });
    // Compact the lists before anything is freed, so no list holds a dead pointer.
    std::erase_if(objects_, [](SceneObject* o) { return o->dying_; });
    std::erase_if(components_, [](Component* c) { return c->dying_; });
    std::erase_if(updaters_, [](Component* c) { return c->dying_; });
    std::erase_if(roots_, [](SceneObject* o) { return o->dying_; });
    // Done before any object is freed, since a component's owner may be in objs too.
    for (Component* c : comps) {
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // A descendant listed here comes before its ancestor, which frees it.
    for (SceneObject* o : objs) {
      // With child and parent both queued, in that order, the child is skipped here because its
      // parent is dying, and deleting the parent frees both.
      if (o->parent_ && o->parent_->dying_) continue;
      if (o->parent_) std::erase(o->parent_->children_, o);
      deleteObject(o);
    }
  }
}

// ---- calls by name ---------------------------------------------------------------

bool Engine::call(Component& target, const std::string& method, const Arg& arg) {
  const MethodInfo* m = target.typeInfo().findMethod(method);
  if (!m) {
    log_.error(target.typeName() + " on \"" + target.object().path() + "\" has no method \"" + method + "\"");
    return false;
  }
  Arg a = arg;
  // An int is widened for a float method, so 3 arrives as 3.0f. No other conversion is made.
  if (m->arg == ArgKind::Float && std::holds_alternative<int>(a)) a = static_cast<float>(std::get<int>(a));
  bool ok = true;
  guarded(target, method.c_str(), [&] {
    try {
      m->call(target, a);
    } catch (const std::bad_variant_access&) {
      // Only a wrong argument type makes the result false; an exception from the method itself is
      // logged and still counts as called. Throwing again lets guarded log this with the
      // component's name.
      ok = false;
      throw std::runtime_error(std::string("wrong argument, expected ") + argKindName(m->arg));
    }
  });
  return ok;
}

void Engine::invoke(Component& target, const std::string& method, float delay) {
  // The frame is noted so that its own time is not taken off the delay. A zero delay asked for in
  // update still runs in the same tick.
  invocations_.push_back({Ref<Component>(&target), method, std::max(0.0f, delay), time_.frame});
}

void Engine::cancelInvoke(Component& target, const std::string& method) {
  // An empty method name matches every call to the target.
  auto match = [&](const Invocation& i) { return i.target.get() == &target && (method.empty() || i.method == method); };
  std::erase_if(invocations_, match);
  // Also the calls due this frame that have not run yet.
  for (auto& i : dueNow_)
    if (match(i)) i.target = nullptr;
}

bool Engine::isInvoking(const Component& target, const std::string& method) const {
  // Calls already taken out to run this frame no longer count.
  for (auto& i : invocations_)
    if (i.target.get() == &target && (method.empty() || i.method == method)) return true;
  return false;
}

void Engine::after(float delay, std::function<void()> fn, Entity* owner) {
  deferred_.push_back(
      {owner ? owner->id() : EntityId{}, owner != nullptr, std::max(0.0f, delay), std::move(fn), time_.frame});
}

void Engine::startRoutine(Component& owner, Routine routine) {
  // A routine with nothing left to run is not stored.
  if (routine.done()) return;
  routines_.push_back({Ref<Component>(&owner), std::move(routine)});
  // A routine runs up to its first wait at once.
  resumeRoutine(routines_.back());
}

void Engine::stopRoutines(Component& owner) {
  // Only detached here: the routine may be the one running now (stopping itself),
  // so its frame is freed by runRoutines once it has suspended.
  for (auto& r : routines_)
    if (r.owner.get() == &owner) r.owner = nullptr;
}

void Engine::resumeRoutine(RunningRoutine& r) {
  Routine::Handle h = r.routine.handle();
  if (!h || h.done()) return;
  // The routine may start others and so move routines_: r is not used after resuming.
  Ref<Component> owner = r.owner;
  // Cleared so that the wait from last time is not mistaken for a new one.
  h.promise().wait = Routine::Wait::None;
  h.resume();
  // Noted through the handle, which stays good if routines_ moved. It keeps the routine from
  // resuming twice in one frame and from counting this frame's time against a new wait.
  h.promise().since = time_.frame;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      Component* c = owner.get();
      log_.error((c ? c->typeName() + " routine on \"" + c->object().path() + "\"" : std::string("routine")) + ": " +
                 e.what());
    }
    h.promise().error = nullptr;  // it is done now; runRoutines drops it
  }
}

// ---- frame --------------------------------------------------------------------

void Engine::runPendingStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    // Swapped out, as a start hook may enable more components; those form the next batch and still
    // start in this call.
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      // A component switched off before its start is dropped here, and sendEnable queues it again
      // when it comes back on.
      if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      guarded(*c, "start", [&] { c->start(); });
    }
  }
}

void Engine::runFixedSteps() {
  time_.fixedAccumulator += time_.deltaTime;
  int steps = 0;
  // Whole steps are taken and the rest carried over: with a step of 0.02 and a frame of 0.05, two
  // steps run and 0.01 remains. The small tolerance keeps rounding from delaying a step that is
  // due.
  while (time_.fixedAccumulator >= time_.fixedDeltaTime - 1e-9 && steps < kMaxFixedStepsPerFrame) {
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    physics_->step();
    ++steps;
  }
  // At the cap the backlog is dropped, so a slow frame does not make the following ones slower
  // still; physics falls behind the clock instead.
  if (steps == kMaxFixedStepsPerFrame) time_.fixedAccumulator = 0;
}

void Engine::runUpdates() {
  size_t n = updaters_.size();  // components made during updates start next frame
  // The second bound covers an update that destroys components at once and so shortens the list.
  for (size_t i = 0; i < n && i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (!c->dying_ && c->started_ && c->isActiveAndEnabled()) guarded(*c, "update", [&] { c->update(); });
  }
}

void Engine::runInvocations() {
  float dt = time_.deltaTime;
  size_t n = invocations_.size();
  // A member rather than a local, so cancelInvoke can reach calls already taken off the waiting
  // list.
  std::vector<Invocation>& due = dueNow_;
  due.clear();
  for (size_t i = 0; i < n; ++i) {
    // A delay of 0.5 asked for in frame 10, with frames of 0.25, is untouched in frame 10, falls
    // to 0.25 in frame 11 and runs in frame 12.
    if (invocations_[i].since != time_.frame) invocations_[i].remaining -= dt;
    if (invocations_[i].remaining <= 1e-9) due.push_back(invocations_[i]);
  }
  if (!due.empty()) {
    size_t k = 0;
    std::vector<Invocation> keep;
    for (size_t i = 0; i < invocations_.size(); ++i) {
      if (i < n && invocations_[i].remaining <= 1e-9) {
        ++k;
        continue;
      }
      keep.push_back(std::move(invocations_[i]));
    }
    // The waiting list is settled before any call runs, so an invoke made by one of them joins it
    // and runs next tick at the earliest.
    invocations_.swap(keep);
    // By index: an earlier call may cancel a later one (its target is cleared).
    for (size_t i = 0; i < due.size(); ++i)
      if (Component* c = due[i].target.get()) call(*c, due[i].method);
    due.clear();
  }
  size_t m = deferred_.size();
  std::vector<std::function<void()>> ready;
  std::vector<Deferred> keepD;
  for (size_t i = 0; i < deferred_.size(); ++i) {
    Deferred& d = deferred_[i];
    // A call whose owner is gone is dropped unrun; one given no owner is kept.
    if (d.hasOwner && !EntityTable::current().resolve(d.owner)) continue;
    if (i < m && d.since != time_.frame) d.remaining -= dt;
    if (i < m && d.remaining <= 1e-9)
      ready.push_back(std::move(d.fn));
    else
      keepD.push_back(std::move(d));
  }
  // Swapped before the functions run, so what they add with after lands in the surviving list.
  deferred_.swap(keepD);
  for (auto& fn : ready) {
    try {
      fn();
    } catch (const std::exception& e) {
      log_.error(std::string("delayed call: ") + e.what());
    }
  }
}

void Engine::runRoutines() {
  // Routines started during this loop have already run to their first wait and are left for the
  // next tick.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RunningRoutine& r = routines_[i];
    Component* owner = r.owner.get();
    // Hiding or destroying the owner ends its routine; merely disabling the component does not.
    if (!owner || owner->dying_ || !owner->object().activeInHierarchy()) {
      r.routine = Routine();
      continue;
    }
    Routine::Handle h = r.routine.handle();
    if (!h || h.done()) continue;
    auto& p = h.promise();
    bool resume = false;
    switch (p.wait) {
      case Routine::Wait::None:
      case Routine::Wait::Frame:
        // A routine that already ran this frame waits for the next one.
        resume = p.since != time_.frame;
        break;
      case Routine::Wait::Scaled:
        if (p.since != time_.frame) p.remaining -= time_.deltaTime;
        resume = p.remaining <= 1e-9;
        break;
      case Routine::Wait::Unscaled:
        if (p.since != time_.frame) p.remaining -= time_.unscaledDeltaTime;
        resume = p.remaining <= 1e-9;
        break;
      case Routine::Wait::Until:
        // There is no frame test here, so a condition that already holds lets the routine go on in
        // the same frame.
        resume = p.until && p.until();
        break;
    }
    // Looked up again by index, since the condition just polled may have started a routine and
    // moved the list.
    if (resume) resumeRoutine(routines_[i]);
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.routine.done(); });
}

void Engine::tick(double unscaledDt) {
  Prefs::Batch oneWritePerFrame(prefs());
  // What the services hand back comes first, also under a full-screen ad or the
  // consent form; while one covered the game as the frame began, the game
  // itself stands still (one that appears now pauses the next frame).
  bool covered = mainThread_->covered();
  mainThread_->runFrame(unscaledDt);
  if (covered) return;
  time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
  time_.deltaTime = static_cast<float>(unscaledDt * time_.timeScale);
  time_.unscaledTime += unscaledDt;
  time_.time += time_.deltaTime;
  // Raised before the stages, so whatever they stamp in this tick carries one frame number.
  ++time_.frame;

  runPendingStarts();
  runFixedSteps();
  input_->dispatch();
  // Input handlers may have made or enabled components; starting them here lets them update in
  // this same tick.
  runPendingStarts();
  runUpdates();
  runInvocations();
  runRoutines();
  tweens_->update(time_.deltaTime, time_.unscaledDeltaTime, time_.frame);
  flushDestroyed();
  // Before the scene goes: a photo shows the frame as it ends.
  photoCamera_->developPending();
  // Last of all, when no hook or stage is still using the old scene's objects.
  if (pendingScene_) performSceneLoad();
}

void Engine::setFocus(bool focused) {
  // Walks a copy, because a hook may add components and so move the original list.
  std::vector<Component*> list = components_;
  for (Component* c : list)
    if (EntityTable::current().resolve(c->id()) == c && c->isActiveAndEnabled())
      guarded(*c, "onApplicationFocus", [&] { c->onApplicationFocus(focused); });
}

// ---- scenes ----------------------------------------------------------------------

void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

void Engine::prefetchScene(const std::string& name) {
  if (std::find(prefetches_.begin(), prefetches_.end(), name) != prefetches_.end()) return;
  // Unread hints (a headless run) are only the last few.
  if (prefetches_.size() >= 4) prefetches_.erase(prefetches_.begin());
  prefetches_.push_back(name);
}

std::vector<std::string> Engine::takeScenePrefetches() { return std::exchange(prefetches_, {}); }

void Engine::loadScene(int position) {
  if (position < 0 || position >= static_cast<int>(sceneList_.size())) {
    log_.error("no scene at position " + std::to_string(position) + " of the scene list");
    return;
  }
  // Only noted: the load happens as the tick ends, and a later request in the same tick replaces
  // this one.
  pendingScene_ = sceneList_[position];
}

void Engine::clearScene() {
  std::vector<SceneObject*> gone;
  for (SceneObject* r : roots_)
    if (!r->persistent_) gone.push_back(r);
  for (SceneObject* r : gone) destroyQueue_.push_back(r);
  flushDestroyed();
  for (auto* t : templates_) deleteObject(t);
  templates_.clear();
  // Input and physics are reset after the flush, so the old scene's onDisable and onDestroy hooks
  // still find them as they were.
  input_->reset();
  physics_->reset();
}

void Engine::performSceneLoad() {
  std::string name = *pendingScene_;
  // Emptied before the load, so a scene asked for by a hook during it stays pending for the end of
  // the next tick.
  pendingScene_.reset();
  loadSceneNow(name);
}

void Engine::loadSceneNow(const std::string& name) {
  Prefs::Batch oneWriteForTheLoad(prefs());
  clearScene();
  sceneName_ = name;
  ++sceneLoads_;
  // Cleared at each load, so it speaks of the latest one only.
  sceneLoadError_.clear();
  try {
    const nlohmann::ordered_json& data = assets_->sceneData(name);
    addSceneData(assets_->scenePath(name), data);
  } catch (const DataError& e) {
    // Bad scene data does not stop the load: the error is kept and logged, and the notices below
    // still go out.
    sceneLoadError_ = e.what();
    log_.error(e.what());
  }
  trace_.emit("scene", {{"name", name}});
  if (onSceneLoaded) onSceneLoaded(name);
  sceneBuilt_.raise();
}

std::vector<SceneObject*> Engine::addSceneData(const std::string& file, const nlohmann::ordered_json& data) {
  ++buildDepth_;
  std::vector<SceneObject*> made;
  try {
    SceneLoader loader(*this, file);
    made = loader.build(data);
  } catch (...) {
    // Without this a failed load would leave the engine building for good, and later copies would
    // not be woken.
    --buildDepth_;
    throw;
  }
  --buildDepth_;
  // Woken only once the whole scene is built, so an awake in the first root can find objects in
  // the last.
  for (SceneObject* r : made)
    if (EntityTable::current().resolve(r->id()) == r) activateNew(*r);
  return made;
}

}  // namespace tc
