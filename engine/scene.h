#pragma once
// The scene: owns every object and runs the frame.
//
// One frame, in this order (Scene::Frame):
//   1. the clock advances (game and real time, frame count);
//   2. input latches the events queued since the last frame;
//   3. OnFirstFrame for components that became active and enabled since the last frame;
//   4. fixed physics steps due by game time: OnPhysicsStep on every component, then the collision
//      world moves and reports contact begin / stay / end;
//   5. OnFrame on every component, in order of their first frame;
//   6. routines whose waits are over (game seconds, real seconds, milliseconds, frames, conditions);
//   7. delayed calls that are due;
//   8. tweens;
//   9. OnAfterFrame on every component;
//  10. the main-thread queue is drained (work from other threads);
//  11. routines waiting for the end of the frame;
//  12. destroys requested for the end of the frame, and delayed destroys that are due; then the
//      memory of everything destroyed this frame is freed;
//  13. calls queued with AtEndOfFrame (work a frame gathers, such as one save of a file that
//      several changes of the frame touched);
//  14. a scene change asked for during the frame (SceneList), then the calls it queued.
// Rendering and the interface are drawn by the window layer after Frame returns.
//
// Nothing walked during a frame changes under the walk: components added during steps 4-12 get
// their first frame in the next frame, and destroyed objects stay in memory (but read as dead
// and their handles as empty) until step 12.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/delayed_calls.h"
#include "engine/input.h"
#include "engine/main_thread_queue.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

namespace engine {

class PhysicsWorld;
class TweenRunner;

/// State a layer above the scene keeps per scene (Scene::Extension), living as long as the scene.
struct SceneExtension {
  virtual ~SceneExtension() = default;
};

class Scene {
 public:
  explicit Scene(std::uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// Creates an object under a parent (or at the root). Its components' OnCreate runs as they are
  /// added, or at the end of the current BuildScope.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Destroys at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  /// Destroys now: OnDisable and OnDestroy run and handles read empty at once.
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);
  /// Destroys after a delay of game seconds.
  void DestroyAfter(SceneObject& object, float seconds);

  /// While a scope is open, components added get OnCreate/OnEnable only when the outermost scope
  /// closes, so a template's objects can wire up to each other before any of them wakes.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  /// Runs one frame that took realSeconds of real time.
  void Frame(float realSeconds);
  /// Runs frames of equal length; for tests and headless runs.
  void Step(int frames, float seconds = 1.0f / 60.0f);
  /// Runs frames until the given game time has passed.
  void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
  /// Tells every active component that the window gained or lost focus.
  void SetFocus(bool focused);

  /// The first live object with this name (active or not), searching all objects.
  SceneObject* FindObject(std::string_view name) const;
  template <typename T>
  T* FindComponent() const;
  template <typename T>
  void FindComponents(std::vector<T*>& out) const;
  /// The live components of type T (enabled or not), in the order FindComponents gives, without
  /// walking the scene: the scene keeps the list from the first call on. For the few types looked
  /// up every frame (cameras, interface roots). Adding components while walking it is not allowed.
  template <typename T>
  class Registered;
  template <typename T>
  Registered<T> Components() const;
  std::size_t ObjectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

  /// Runs call once at the very end of this frame (step 13), after everything else; outside a
  /// frame, at once. Calls queued by such a call run in the same frame.
  void AtEndOfFrame(std::function<void()> call);

  /// Runs change after everything else of this frame (step 14; outside a frame, at once); a later
  /// request replaces an earlier one of the same frame. For SceneList.
  void RequestSceneChange(std::function<void()> change);
  /// Destroys now every live root object not kept across scenes (KeepAcrossScenes).
  void DestroyUnkeptObjects();

  /// Starts a routine that no object owns (asynchronous work); it runs until it ends or is stopped.
  RoutineHandle StartAsync(Routine routine) {
    CheckMainThread();
    return routines_.Start(std::move(routine));
  }
  /// Scene calls come from the thread that made the scene; work from other threads goes through
  /// Queue(). Aborts with the fix when called from elsewhere.
  void CheckMainThread() const;

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  Input& GetInput() { return input_; }
  MainThreadQueue& Queue() { return queue_; }
  Random& Rng() { return random_; }
  RoutineRunner& Routines() { return routines_; }
  DelayedCalls& Calls() { return calls_; }
  TweenRunner& Tweens();
  PhysicsWorld& Physics();
  bool HasPhysics() const { return physics_ != nullptr; }
  bool InFrame() const { return inFrame_; }
  /// Frames that have run to their end; what was worked out from the scene since the last one
  /// ended still holds until the next one begins.
  std::uint64_t FramesEnded() const { return framesEnded_; }
  /// The scene's one T, made on first use.
  template <typename T>
  T& Extension() const;

 private:
  friend class SceneObject;
  friend class Component;

  struct RegistryEntry {
    Component* component;  // nullptr once destroyed, until the end of the frame
    std::uint64_t objectSerial, attachSerial;
  };
  struct Registry {
    Component* (*matches)(Component*);
    std::vector<RegistryEntry> entries;
  };
  template <typename T>
  static Component* MatchAs(Component* c) {
    return ComponentCast<T>(c) ? c : nullptr;
  }
  Registry& RegistryFor(Component* (*matches)(Component*)) const;
  static void RegistryAdd(Registry& r, Component& c);

  // Component life, called by SceneObject and Component.
  void OnAttached(Component& c);
  void Wake(Component& c);  // OnCreate (once) and OnEnable if now active and enabled
  void Enable(Component& c);
  void Disable(Component& c, bool objectGoingInactive);
  void OnObjectActiveChanged(SceneObject& object);
  void QueueStart(Component& c);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& c);
  void Sweep();

  Clock clock_;
  Input input_;
  MainThreadQueue queue_;
  Random random_;
  RoutineRunner routines_;
  DelayedCalls calls_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  // Started components, in order of their first frame, one list per per-frame hook; a component
  // leaves a list once it turns out to keep the default hook.
  void RunHook(std::vector<Component*>& list, void (Component::*hook)(), std::uint8_t bit);
  std::vector<Component*> physicsList_;
  std::vector<Component*> frameList_;
  std::vector<Component*> afterFrameList_;
  std::vector<Component*> startQueue_;   // waiting for their first frame
  std::vector<Component*> pendingWake_;  // added inside a build scope
  std::vector<Handle<SceneObject>> pendingDestroy_;
  std::vector<AnyHandle> pendingComponentDestroy_;
  struct DelayedDestroy {
    Handle<SceneObject> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<std::function<void()>> endOfFrame_, endOfFrameRunning_;
  std::function<void()> sceneChange_;
  void RunEndOfFrameCalls();
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  mutable std::vector<std::unique_ptr<Registry>> registries_;
  mutable std::vector<std::pair<const void*, std::unique_ptr<SceneExtension>>> extensions_;
  template <typename T>
  static const void* TagOf() {
    static const char tag = 0;
    return &tag;
  }
  std::uint64_t framesEnded_ = 0;
  std::uint64_t nextObjectSerial_ = 1;
  std::uint64_t nextAttachSerial_ = 1;
  bool registryHoles_ = false;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  bool anyDead_ = false;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

template <typename T>
class Scene::Registered {
 public:
  class Iterator {
   public:
    Iterator(const RegistryEntry* at, const RegistryEntry* end) : at_(at), end_(end) { Skip(); }
    T* operator*() const { return static_cast<T*>(at_->component); }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !at_->component) ++at_;
    }
    const RegistryEntry* at_;
    const RegistryEntry* end_;
  };
  explicit Registered(const std::vector<RegistryEntry>& entries) : entries_(entries) {}
  Iterator begin() const { return {entries_.data(), entries_.data() + entries_.size()}; }
  Iterator end() const { return {entries_.data() + entries_.size(), entries_.data() + entries_.size()}; }

 private:
  const std::vector<RegistryEntry>& entries_;
};

template <typename T>
Scene::Registered<T> Scene::Components() const {
  static_assert(std::is_base_of_v<Component, T>, "Scene::Components<T>: T must derive from engine::Component");
  return Registered<T>(RegistryFor(&MatchAs<T>).entries);
}

template <typename T>
T& Scene::Extension() const {
  static_assert(std::is_base_of_v<SceneExtension, T>, "Scene::Extension<T>: T must derive from SceneExtension");
  const void* tag = TagOf<T>();
  for (auto& [t, e] : extensions_) {
    if (t == tag) return static_cast<T&>(*e);
  }
  extensions_.emplace_back(tag, std::make_unique<T>());
  return static_cast<T&>(*extensions_.back().second);
}

template <typename T>
T* Scene::FindComponent() const {
  for (const auto& o : objects_) {
    if (o->IsAlive()) {
      if (T* t = o->GetComponent<T>()) return t;
    }
  }
  return nullptr;
}

template <typename T>
void Scene::FindComponents(std::vector<T*>& out) const {
  for (const auto& o : objects_) {
    if (!o->IsAlive()) continue;
    for (const auto& c : o->Components()) {
      if (c->IsAlive()) {
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
      }
    }
  }
}

}  // namespace engine
