#pragma once
// The engine: owns the scene objects, runs the frame loop and holds the services
// (time, tweens, physics, input, assets, preferences, audio, logs, trace).
//
// One frame, in order: what the services hand back to the main thread (their
// pumps and posted callbacks, see main_thread.h), and, unless something covers
// the game: scene-start hooks of behaviours enabled since the last frame; fixed
// physics steps (trigger overlaps); pointer input; update hooks (animators and
// particles among them); delayed calls and timed routines; tweens; deferred
// destruction; the photos asked for; a requested scene load.
// docs/ARCHITECTURE.md says more.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/signal.h"
#include "platform/trace.h"

namespace tc {

class TweenManager;
class Physics;
class Input;
class Assets;
class Prefs;
class AppServices;
class AudioBackend;
class Camera;
class PhotoCamera;
class PhotoStore;

struct EngineConfig {
  std::string assetsDir;
  std::string dataDir;  // empty: nothing is written (unit tests may leave it empty)
  bool headless = true;
  unsigned seed = 1;
};

struct Time {
  float timeScale = 1.0f;
  float deltaTime = 0;  // scaled
  float unscaledDeltaTime = 0;
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  uint64_t frame = 0;
  float fixedDeltaTime = 0.02f;  // physics step, in scaled time
  double fixedAccumulator = 0;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& get();
  static bool exists();

  const EngineConfig& config() const { return config_; }
  Time& time() { return time_; }
  void setTimeScale(float scale);
  TweenManager& tweens() { return *tweens_; }
  Physics& physics() { return *physics_; }
  Input& input() { return *input_; }
  Assets& assets() { return *assets_; }
  Prefs& prefs() { return *prefs_; }
  // The photo album's files in the data dir (photos.h), read on first use.
  PhotoStore& photos() { return *photos_; }
  // Photos of objects on the screen, taken at the end of the frame (photo_camera.h).
  PhotoCamera& photoCamera() { return *photoCamera_; }
  AppServices& app() { return *app_; }
  AudioBackend& audio() { return *audio_; }
  void setAudio(std::unique_ptr<AudioBackend> backend);
  Log& log() { return log_; }
  MainThread& mainThread() { return *mainThread_; }
  Trace& trace() { return trace_; }
  std::mt19937& random() { return rng_; }
  Camera* mainCamera() const;

  // ---- objects --------------------------------------------------------------
  // Create an object at run time; it is woken at once if active in hierarchy.
  SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
  // Clone an object (a template or a live object) with its components and children.
  SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Destroy an object (with its children) or a component at the end of this
  // frame, or after delay seconds of scaled time. References read empty after.
  void destroy(Entity* e, float delay = 0);
  void destroyImmediate(Entity* e);
  void dontDestroyOnLoad(SceneObject* o);

  const std::vector<SceneObject*>& roots() const { return roots_; }
  // The roots of the scene's templates (copied by instantiate), kept out of the scene.
  const std::vector<SceneObject*>& templates() const { return templates_; }
  // First active object with the name in load order; else (when asked) the first inactive.
  SceneObject* find(const std::string& name, bool includeInactive = false) const;
  Component* findComponent(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c && !c->isBeingDestroyed() && !c->object().isTemplate() &&
          (includeInactive || c->object().activeInHierarchy()))
        if (auto* t = componentAs<T>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && !c->isBeingDestroyed() && !c->object().isTemplate() &&
          (includeInactive || c->object().activeInHierarchy()))
        if (auto* t = componentAs<T>(c)) out.push_back(t);
    return out;
  }
  // Every live object in creation order (templates excluded).
  std::vector<SceneObject*> allObjects(bool includeInactive = true) const;
  size_t objectCount() const { return objects_.size(); }

  // ---- calls by name ----------------------------------------------------------
  // Call a registered method now; false (and an error-log line) when it does not exist.
  bool call(Component& target, const std::string& method, const Arg& arg = {});
  // Delayed call of a method by name after delay seconds of scaled time.
  void invoke(Component& target, const std::string& method, float delay);
  void cancelInvoke(Component& target, const std::string& method = "");
  bool isInvoking(const Component& target, const std::string& method = "") const;
  // Delayed code (engine and kit use), cancelled when the owner is destroyed.
  void after(float delay, std::function<void()> fn, Entity* owner = nullptr);

  // ---- routines -----------------------------------------------------------------
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(Component& owner);

  // ---- scenes ---------------------------------------------------------------------
  void setSceneList(std::vector<std::string> names) { sceneList_ = std::move(names); }
  const std::vector<std::string>& sceneList() const { return sceneList_; }
  // Loads at the end of the current frame (single mode: non-persistent objects go).
  void loadScene(const std::string& name);
  void loadScene(int position);
  // Loads at once; for start-up and tests.
  void loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  // Counts the scene loads, so a renderer can tell a new scene from the same one loaded again.
  uint64_t sceneLoads() const { return sceneLoads_; }
  // A scene likely to come next (after a delay or a loading screen): the window
  // prepares its pictures meanwhile, so the change does not stall a frame.
  // Only a hint; a headless run ignores it.
  void prefetchScene(const std::string& name);
  std::vector<std::string> takeScenePrefetches();
  // The error of the last scene load that failed ("" when it loaded).
  const std::string& sceneLoadError() const { return sceneLoadError_; }
  // Build objects from a scene file already parsed, without clearing the scene.
  std::vector<SceneObject*> addSceneData(const std::string& file, const nlohmann::ordered_json& data);

  // ---- frame ----------------------------------------------------------------------
  void tick(double unscaledDt);
  void setFocus(bool focused);
  // Hooks that the headless runner and the window use to follow what happens.
  std::function<void(const std::string&)> onSceneLoaded;
  // Raised once a loaded scene's objects are built and woken, in the frame
  // that loaded it, before it is first drawn: what a persistent object must
  // change before the new scene shows (sceneName() is the new scene's).
  Signal& sceneBuilt() { return sceneBuilt_; }

  // ---- lifecycle plumbing (used by SceneObject and loaders) --------------------
  void objectActivated(SceneObject& o);
  void objectDeactivated(SceneObject& o);
  void componentEnabledChanged(Component& c);
  void registerObject(SceneObject* o, SceneObject* parent);
  void registerComponent(Component* c);
  void activateNew(SceneObject& root);  // wake and enable a freshly built tree
  void wakeComponent(Component& c);     // a component added to an active object
  bool isBuilding() const { return buildDepth_ > 0; }
  std::vector<SceneObject*>& rootsMutable() { return roots_; }
  // Run one hook with error capture: an exception costs an error-log line.
  void guarded(Component& c, const char* hook, const std::function<void()>& fn);

 private:
  // Timers made during a frame start counting on the next one, so a delay of d
  // ends on the first frame at least d seconds after the frame that asked for it.
  struct Invocation {
    Ref<Component> target;
    std::string method;
    double remaining;
    uint64_t since;
  };
  struct Deferred {
    EntityId owner;
    bool hasOwner;
    double remaining;
    std::function<void()> fn;
    uint64_t since;
  };
  struct RunningRoutine {
    Ref<Component> owner;
    Routine routine;
  };

  void runPendingStarts();
  void runFixedSteps();
  void runUpdates();
  void runInvocations();
  void runRoutines();
  void resumeRoutine(RunningRoutine& r);
  void flushDestroyed();
  void performSceneLoad();
  void wake(SceneObject& o);
  void sendEnable(Component& c);
  void sendDisable(Component& c);
  void markDying(SceneObject& o);
  void deleteObject(SceneObject* o);
  void clearScene();

  EngineConfig config_;
  Trace trace_;
  Log log_;
  Time time_;
  std::mt19937 rng_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<PhotoStore> photos_;
  std::unique_ptr<PhotoCamera> photoCamera_;
  std::unique_ptr<AppServices> app_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<MainThread> mainThread_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Input> input_;

  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> objects_;   // creation order, null holes until compaction
  std::vector<Component*> components_;  // creation order
  std::vector<Component*> updaters_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Invocation> invocations_;
  std::vector<Invocation> dueNow_;  // this frame's due calls while they run, so a cancel reaches them
  std::vector<Deferred> deferred_;
  std::vector<RunningRoutine> routines_;
  std::vector<Entity*> destroyQueue_;
  std::vector<SceneObject*> templates_;  // roots of the scene's templates, kept out of the scene
  int buildDepth_ = 0;                   // while > 0, new objects and components wait for activateNew
  // Bumped whenever what findObjectOfType sees may change (a component added,
  // an object shown or hidden, anything destroyed), so the main camera is
  // looked up again only then.
  uint64_t sceneVersion_ = 0;
  mutable uint64_t cameraVersion_ = ~uint64_t{0};
  mutable Camera* camera_ = nullptr;

  std::vector<std::string> sceneList_;
  std::string sceneName_;
  uint64_t sceneLoads_ = 0;
  std::string sceneLoadError_;
  std::optional<std::string> pendingScene_;
  Signal sceneBuilt_;
  std::vector<std::string> prefetches_;
  friend class SceneLoader;
};

inline Engine& engine() { return Engine::get(); }

}  // namespace tc
