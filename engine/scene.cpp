/*
 * Runs the life of a scene's objects and components and steps the frame loop. An added component
 * is woken at once or when the outermost BuildScope closes, waits in the start queue, and joins
 * the per-frame hook lists at its first frame. Destruction runs the callbacks and empties the
 * handles immediately but leaves the memory in place. Sweep, late in Frame, takes the dead
 * pointers out of the lists and then frees them, so callbacks may add or destroy while those lists
 * are walked by index.
 */
#include "engine/scene.h"

#include <algorithm>
#include <cmath>

#include "engine/assert.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/atomic_file.h"
#include "engine/tween_runner.h"

namespace engine {

Scene::Scene(std::uint64_t seed) : random_(seed), routines_(clock_) {}

void Scene::CheckMainThread() const {
  ENGINE_ASSERT(std::this_thread::get_id() == mainThread_,
                "a scene call came from another thread; hand the work to scene.Queue().Enqueue(...) instead");
}

Scene::~Scene() {
  // Objects get their OnDisable/OnDestroy as on any other destroy, roots first.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject* o = objects_[i].get();
    if (o->IsAlive() && !o->Parent()) DestroyNow(*o);
  }
  // DestroyNow gathers its subtree before any callback runs, so a child that OnDisable or
  // OnDestroy adds to a dying parent is missed above, as it is no root; this pass takes it.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->IsAlive()) DestroyNow(*objects_[i]);
  }
  physics_.reset();
  extensions_.clear();
  objects_.clear();
  deadObjects_.clear();
  deadComponents_.clear();
}

TweenRunner& Scene::Tweens() {
  if (!tweens_) tweens_ = std::make_unique<TweenRunner>();
  return *tweens_;
}

// Made on first call; until then Frame still runs the OnPhysicsStep hooks but has no collision
// world to step.
PhysicsWorld& Scene::Physics() {
  if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*this);
  return *physics_;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  CheckMainThread();
  if (parent && !parent->IsAlive()) {
    LogError("CreateObject: the parent of ", name, " is destroyed; creating it at the root");
    parent = nullptr;
  }
  std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
  SceneObject& ref = *object;
  ref.serial_ = nextObjectSerial_++;
  ref.handle_.index = handle_table::Register(static_cast<SceneObject*>(&ref), ref.handle_.generation);
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
    // Under an inactive parent the new object starts inactive, so Wake holds back OnCreate of its
    // components until the object becomes active.
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  objects_.push_back(std::move(object));
  return ref;
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
  // With two nested scopes the depth goes 2, 1, 0: the inner one returns here at 1 and the outer
  // one does the waking.
  if (--scene_.buildDepth_ > 0) return;
  // Components added by OnCreate of others join the end of the list and wake in turn.
  for (std::size_t i = 0; i < scene_.pendingWake_.size(); ++i) scene_.Wake(*scene_.pendingWake_[i]);
  scene_.pendingWake_.clear();
}

// The address of matches is the key, one per component type. The first call fills the list by a
// full walk, and OnAttached keeps it up to date afterwards. Each Registry has its own allocation,
// so the returned reference survives growth of registries_.
Scene::Registry& Scene::RegistryFor(Component* (*matches)(Component*)) const {
  for (const auto& r : registries_) {
    if (r->matches == matches) return *r;
  }
  auto made = std::make_unique<Registry>();
  made->matches = matches;
  for (const auto& o : objects_) {
    if (!o->IsAlive()) continue;
    for (const auto& c : o->Components()) {
      if (c->IsAlive() && matches(c.get())) made->entries.push_back({c.get(), o->serial_, c->attachSerial_});
    }
  }
  registries_.push_back(std::move(made));
  return *registries_.back();
}

void Scene::RegistryAdd(Registry& r, Component& c) {
  // Kept in FindComponents order: by object creation, then by attach order on the object.
  const RegistryEntry e{&c, c.object_->serial_, c.attachSerial_};
  // With entries (1,4) and (3,2) as object and attach serials, a new (1,9) goes between them.
  // Entries of destroyed components keep their serials, so the order holds for the search.
  auto at = std::upper_bound(r.entries.begin(), r.entries.end(), e, [](const RegistryEntry& a, const RegistryEntry& b) {
    return a.objectSerial != b.objectSerial ? a.objectSerial < b.objectSerial : a.attachSerial < b.attachSerial;
  });
  r.entries.insert(at, e);
}

void Scene::OnAttached(Component& c) {
  c.handle_.index = handle_table::Register(static_cast<Component*>(&c), c.handle_.generation);
  c.attachSerial_ = nextAttachSerial_++;
  // Listed before waking, so a component can already find itself from its own OnCreate; inside a
  // build scope it is listed while OnCreate is still to come.
  for (const auto& r : registries_) {
    if (r->matches(&c)) RegistryAdd(*r, c);
  }
  if (buildDepth_ > 0) {
    pendingWake_.push_back(&c);
  } else {
    Wake(c);
  }
}

void Scene::Wake(Component& c) {
  if (!c.IsAlive() || !c.object_->ActiveInHierarchy()) return;
  if (!c.created_) {
    // Set before the call, so that a nested Wake from inside OnCreate doesn't run it a second
    // time.
    c.created_ = true;
    c.OnCreate();
    if (!c.IsAlive()) return;
  }
  // Tested afresh because OnCreate may have disabled the component, deactivated its object or
  // already caused the enable.
  if (c.enabled_ && c.object_->ActiveInHierarchy() && !c.isEnabledNow_) Enable(c);
}

void Scene::Enable(Component& c) {
  c.isEnabledNow_ = true;
  c.OnEnable();
  if (c.IsAlive()) QueueStart(c);
}

void Scene::Disable(Component& c, bool objectGoingInactive) {
  c.isEnabledNow_ = false;
  c.OnDisable();
  // Routines outlast a plain disable and stop only when the object goes inactive or the component
  // is destroyed. Delayed calls are cancelled only on destruction.
  if (objectGoingInactive) routines_.StopOwnedBy(c.handle_);
}

void Scene::QueueStart(Component& c) {
  // started_ is never reset, so OnFirstFrame comes once in a component's life; startQueued_ keeps
  // quick off-and-on switching from queueing it twice.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

void Scene::OnObjectActiveChanged(SceneObject& object) {
  // Components added by these callbacks land at the end; walk by index.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.IsAlive()) continue;
    // Read again for each component, since a callback may switch the object back during the walk.
    if (object.ActiveInHierarchy()) {
      Wake(c);
    } else {
      if (c.isEnabledNow_)
        Disable(c, true);
      else
        routines_.StopOwnedBy(c.handle_);
    }
    if (!object.IsAlive()) return;
  }
}

void Scene::Destroy(SceneObject& object) {
  CheckMainThread();
  if (!object.IsAlive() || object.destroyQueued_) return;
  object.destroyQueued_ = true;
  // Stored as a handle, not a pointer: if the object is destroyed sooner by another way, Sweep
  // gets nothing from the handle and skips it.
  pendingDestroy_.push_back(object.Self());
}

void Scene::Destroy(Component& component) {
  CheckMainThread();
  if (!component.IsAlive() || component.destroyQueued_) return;
  component.destroyQueued_ = true;
  pendingComponentDestroy_.push_back(component.RawHandle());
}

void Scene::DestroyImmediate(SceneObject& object) {
  CheckMainThread();
  DestroyNow(object);
}

void Scene::DestroyImmediate(Component& component) {
  CheckMainThread();
  DestroyComponentNow(component);
}

void Scene::DestroyAfter(SceneObject& object, float seconds) {
  if (!object.IsAlive()) return;
  // A negative delay counts as 0 and falls due at the next Sweep. Asked at game time 2.0 with 0.5
  // seconds, the object goes in the first Sweep at 2.5 or later.
  delayedDestroy_.push_back({object.Self(), clock_.time + std::max(seconds, 0.0f)});
}

void Scene::DestroyNow(SceneObject& root) {
  if (!root.IsAlive()) return;
  std::vector<SceneObject*> subtree{&root};
  // The list grows while it is walked, which puts parents before their children. The whole subtree
  // is then disabled before the first OnDestroy runs.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (SceneObject* child : subtree[i]->children_) subtree.push_back(child);
  }
  for (SceneObject* o : subtree) {
    if (!o->IsAlive()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.IsAlive() && c.isEnabledNow_) Disable(c, true);
    }
  }
  for (SceneObject* o : subtree) {
    if (!o->IsAlive()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(*o->components_[i]);
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
    handle_table::Unregister(o->handle_.index);
  }
  // Only the root is unlinked from a surviving parent; links inside the subtree stay, as both ends
  // die together.
  if (SceneObject* parent = root.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
    root.parent_ = nullptr;
    root.TransformChanged();
  }
  anyDead_ = true;
}

void Scene::DestroyComponentNow(Component& c) {
  if (!c.IsAlive()) return;
  if (c.isEnabledNow_) Disable(c, true);
  if (!c.IsAlive()) return;  // destroyed by its own OnDisable
  // A component that never woke gets no OnDestroy. During the call it still counts as alive and
  // its handle still works, as both end further down.
  if (c.created_) c.OnDestroy();
  if (!c.IsAlive()) return;
  c.destroyed_ = true;
  for (const auto& r : registries_) {
    for (RegistryEntry& e : r->entries) {
      if (e.component == &c) {
        // Blanked rather than erased, because a walk over Components may be under way and holds
        // raw pointers into this vector; Sweep closes the holes.
        e.component = nullptr;
        registryHoles_ = true;
      }
    }
  }
  routines_.StopOwnedBy(c.handle_);
  calls_.CancelAll(c.handle_);
  handle_table::Unregister(c.handle_.index);
  anyDead_ = true;
}

void Scene::Sweep() {
  if (!pendingDestroy_.empty()) {
    std::vector<Handle<SceneObject>> pending;
    // Swapped out because callbacks may call Destroy again. An object asked for then waits for the
    // next frame's Sweep, while a component is still taken by the block below.
    pending.swap(pendingDestroy_);
    for (const auto& h : pending) {
      if (SceneObject* o = h.Get()) DestroyNow(*o);
    }
  }
  if (!pendingComponentDestroy_.empty()) {
    std::vector<AnyHandle> pending;
    pending.swap(pendingComponentDestroy_);
    for (AnyHandle h : pending) {
      if (Component* c = Handle<Component>::FromRaw(h).Get()) DestroyComponentNow(*c);
    }
  }
  if (!delayedDestroy_.empty()) {
    for (std::size_t i = 0; i < delayedDestroy_.size(); ++i) {
      // The margin absorbs rounding in summed frame times: something due at 2.5 goes when the
      // clock reads 2.4999999999.
      if (delayedDestroy_[i].due <= clock_.time + 1e-9) {
        if (SceneObject* o = delayedDestroy_[i].object.Get()) DestroyNow(*o);
      }
    }
    std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return !d.object || d.due <= clock_.time + 1e-9; });
  }
  if (!anyDead_) return;
  anyDead_ = false;
  if (registryHoles_) {
    registryHoles_ = false;
    for (const auto& r : registries_) std::erase_if(r->entries, [](const RegistryEntry& e) { return !e.component; });
  }
  auto dead = [](const Component* c) { return !c->IsAlive(); };
  // These lists hold raw pointers, so they must lose the dead components before the memory is
  // freed below.
  std::erase_if(physicsList_, dead);
  std::erase_if(frameList_, dead);
  std::erase_if(afterFrameList_, dead);
  std::erase_if(startQueue_, dead);
  std::erase_if(pendingWake_, dead);
  for (auto& o : objects_) {
    if (!o->IsAlive()) continue;
    auto& comps = o->components_;
    for (auto& c : comps) {
      if (!c->IsAlive()) deadComponents_.push_back(std::move(c));
    }
    std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return !c; });
  }
  for (auto& o : objects_) {
    if (!o->IsAlive()) deadObjects_.push_back(std::move(o));
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
  // Destructors run only here, once objects_ and the component lists have no empty slots left.
  deadComponents_.clear();
  deadObjects_.clear();
}

void Scene::RunHook(std::vector<Component*>& list, void (Component::*hook)(), std::uint8_t bit) {
  // Components started during the calls join at the next frame; the list keeps its length here.
  const std::size_t n = list.size();
  bool unused = false;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->IsActiveAndEnabled()) continue;
    (c->*hook)();
    unused = unused || (c->unusedHooks_ & bit);
  }
  // Erasing waits until the walk is over, so that no index shifts and no component is skipped.
  if (unused) std::erase_if(list, [bit](const Component* c) { return (c->unusedHooks_ & bit) != 0; });
}

void Scene::Frame(float realSeconds) {
  CheckMainThread();
  ENGINE_ASSERT(!inFrame_,
                "Scene::Frame called during a frame: step the scene only from the loop that owns it, never from "
                "a component, routine, call or tween");
  // The frame's saves share their folder syncs, made once its end-of-frame calls are done.
  FolderSyncBatch folderSyncs;
  inFrame_ = true;
  clock_.BeginFrame(realSeconds);
  input_.Latch();

  // The queue may grow during the loop, so a component enabled by another's OnFirstFrame starts in
  // this same frame. Joining the lists before the call gives it the rest of this frame's hooks
  // too.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    c->startQueued_ = false;
    if (c->started_ || !c->IsActiveAndEnabled()) continue;  // queued again when enabled
    c->started_ = true;
    physicsList_.push_back(c);
    frameList_.push_back(c);
    afterFrameList_.push_back(c);
    c->OnFirstFrame();
  }
  startQueue_.clear();

  while (clock_.NextPhysicsStep()) {
    RunHook(physicsList_, &Component::OnPhysicsStep, Component::kPhysicsHook);
    if (physics_) physics_->Step();
  }

  RunHook(frameList_, &Component::OnFrame, Component::kFrameHook);

  routines_.TickFrame();
  calls_.Tick(clock_.time);
  if (tweens_) tweens_->Advance(clock_.deltaTime, clock_.realDeltaTime);

  RunHook(afterFrameList_, &Component::OnAfterFrame, Component::kAfterFrameHook);

  queue_.Drain();
  routines_.TickEndOfFrame();
  // Comes after the queue and the end-of-frame routines so that their Destroy requests take effect
  // this frame; requests from the calls below wait for the next one.
  Sweep();
  RunEndOfFrameCalls();
  if (sceneChange_) {
    std::function<void()> change = std::move(sceneChange_);
    // Emptied before the call, so a request made while the change runs is kept and carried out at
    // the end of the next frame.
    sceneChange_ = nullptr;
    change();
    RunEndOfFrameCalls();
  }
  ++framesEnded_;
  inFrame_ = false;
}

void Scene::RunEndOfFrameCalls() {
  while (!endOfFrame_.empty()) {
    // Calls queued by a running call go into the other vector, so the one being walked never
    // reallocates; the loop repeats until nothing new arrives.
    endOfFrameRunning_.swap(endOfFrame_);
    for (auto& call : endOfFrameRunning_) call();
    endOfFrameRunning_.clear();
  }
}

void Scene::RequestSceneChange(std::function<void()> change) {
  CheckMainThread();
  if (!change) return;
  if (!inFrame_) {
    change();
    return;
  }
  sceneChange_ = std::move(change);
}

// Only the root's flag counts, and children stay or go with it. Destroyed objects keep their
// memory until the next Sweep.
void Scene::DestroyUnkeptObjects() {
  CheckMainThread();
  // Indexes, not iterators: OnDestroy may create objects (they are new, and stay).
  const std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n; ++i) {
    SceneObject* o = objects_[i].get();
    if (o->IsAlive() && !o->Parent() && !o->KeptAcrossScenes()) DestroyNow(*o);
  }
}

void Scene::AtEndOfFrame(std::function<void()> call) {
  if (!call) return;
  if (!inFrame_) {
    call();
    return;
  }
  endOfFrame_.push_back(std::move(call));
}

void Scene::Step(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) Frame(seconds);
}

void Scene::StepSeconds(float seconds, float frameSeconds) {
  if (frameSeconds <= 0) return;
  // Rounds up: 0.1 seconds in frames of 0.03 is 3.33, so 4 frames. The small subtraction keeps a
  // quotient such as 60.000004 from costing a 61st frame.
  const int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4));
  Step(frames, frameSeconds);
}

void Scene::SetFocus(bool focused) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject* o = objects_[i].get();
    if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
    for (std::size_t j = 0; j < o->components_.size(); ++j) {
      Component& c = *o->components_[j];
      if (c.IsActiveAndEnabled()) c.OnFocusChanged(focused);
    }
  }
}

SceneObject* Scene::FindObject(std::string_view name) const {
  // objects_ keeps creation order, so among objects sharing a name the oldest live one wins.
  for (const auto& o : objects_) {
    if (o->IsAlive() && o->Name() == name) return o.get();
  }
  return nullptr;
}

}  // namespace engine
