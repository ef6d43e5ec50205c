#pragma once
// The base of everything that lives on a scene object. The scene calls these hooks in the fixed
// order documented in engine/scene.h; override only what you need.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Collider;
class Scene;
class SceneObject;
struct Clock;
class Input;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& Object() const { return *object_; }
  Scene& GetScene() const;
  const Clock& Time() const;
  AnyHandle RawHandle() const { return handle_; }
  /// False once destroyed (the memory lives on until the end of the frame).
  bool IsAlive() const { return !destroyed_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, alive, and its object active in the hierarchy: only then does it get frame calls.
  bool IsActiveAndEnabled() const;

  // Hooks, in the order of a component's life. The defaults of the three per-frame hooks tell the
  // scene that this type has no such hook, and it stops calling them: an override never calls them.
  virtual void OnCreate() {}                                      ///< once, when its object is first active
  virtual void OnEnable() {}                                      ///< each time it becomes active and enabled
  virtual void OnFirstFrame() {}                                  ///< once, before its first OnFrame
  virtual void OnPhysicsStep() { unusedHooks_ |= kPhysicsHook; }  ///< every fixed physics step
  virtual void OnFrame() { unusedHooks_ |= kFrameHook; }          ///< every frame
  virtual void OnAfterFrame() {
    unusedHooks_ |= kAfterFrameHook;
  }  ///< every frame, after all OnFrame calls and routines
  virtual void OnContactBegin(Collider& /*other*/) {}
  virtual void OnContactStay(Collider& /*other*/) {}  ///< once per physics step while overlapping
  virtual void OnContactEnd(Collider& /*other*/) {}   ///< also when either collider goes away
  virtual void OnFocusChanged(bool /*focused*/) {}
  virtual void OnDisable() {}  ///< each time it stops being active and enabled
  virtual void OnDestroy() {}  ///< once, if OnCreate ran

  // Stepwise routines owned by this component: they stop when it is destroyed or its object is
  // deactivated. The routine runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopAllRoutines();

  // Delayed named calls on game time; they end with this component.
  void CallLater(const std::string& name, float seconds, std::function<void()> call);
  void CallRepeating(const std::string& name, float seconds, float interval, std::function<void()> call);
  /// Cancels every pending call of that name on this component.
  void CancelCall(const std::string& name);
  void CancelAllCalls();
  bool IsCallPending(const std::string& name) const;

 private:
  friend class SceneObject;
  friend class Scene;

  enum : std::uint8_t { kPhysicsHook = 1, kFrameHook = 2, kAfterFrameHook = 4 };

  SceneObject* object_ = nullptr;
  AnyHandle handle_;
  std::uint64_t attachSerial_ = 0;  // attach order in the scene
  bool enabled_ = true;
  bool created_ = false;       // OnCreate ran
  bool isEnabledNow_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;       // OnFirstFrame ran
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  std::uint8_t unusedHooks_ = 0;  // per-frame hooks its type leaves to these defaults
};

}  // namespace engine
