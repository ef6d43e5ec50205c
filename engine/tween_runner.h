#pragma once
// Runs the scene's tweens: the scene advances every live tween once per frame (step 8 of the frame,
// engine/scene.h), on game time or, for real-time tweens, on real time.
//
//   auto& tweens = scene.Tweens();
//   tweens.TweenScale(gear, 1.25f, 0.15f).Delay(0.2f).Then([&tweens, h = gear.Self()] {
//     if (SceneObject* g = h.Get()) tweens.TweenScale(*g, 1.0f, 0.15f);
//   });
//
// Tweens keep running while their object is inactive; they end with it when it is destroyed.
//
// Budgets: a frame in which no tween starts or ends does not allocate, nor does starting one in a
// freed slot with callbacks that fit std::function's own storage (a pointer or two). Tweens live in
// a pool of fixed chunks, so callbacks may start or kill tweens at any time; a tween started while
// the runner walks (inside a callback) takes its first step in the next frame. KillTarget walks
// every live tween. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween.h"

namespace engine {

class TweenRunner;

/// Returned by the shortcuts to adjust the tween before it begins. Every setter does nothing once
/// the tween has ended.
class TweenRef {
 public:
  TweenRef() = default;
  TweenRef(TweenRunner* runner, TweenHandle handle) : runner_(runner), handle_(handle) {}

  TweenRef& Ease(Easing easing);
  /// Looks the curve up by name; an unknown name logs an error and gives Linear.
  TweenRef& Ease(std::string_view name);
  TweenRef& Delay(float seconds);
  /// Plays `count` times (-1: without end).
  TweenRef& Loop(int count, LoopMode mode = LoopMode::Restart);
  /// Counts real seconds, so it runs while the time scale is 0.
  TweenRef& RealTime(bool realTime = true);
  /// Runs once when the tween ends by itself or is killed with complete.
  TweenRef& Then(std::function<void()> onComplete);
  /// Runs after every write of the value.
  TweenRef& EachStep(std::function<void()> onUpdate);
  /// The tween also ends quietly once this is gone.
  TweenRef& Link(AnyHandle link);
  /// Writes only these components (kAxisX | kAxisY ...).
  TweenRef& Axes(std::uint8_t axes);

  TweenHandle Handle() const { return handle_; }
  operator TweenHandle() const { return handle_; }

 private:
  Tween* Edit() const;
  TweenRunner* runner_ = nullptr;
  TweenHandle handle_;
};

class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  /// Starts a tween from its description. A tween on a destroyed object starts nothing; a
  /// description that cannot run (no setter, a jump of a scale) logs an error and starts nothing.
  TweenHandle Start(Tween tween);

  // Shortcuts; all ease with OutQuad unless told otherwise.
  TweenRef TweenPosition(SceneObject& object, glm::vec3 to, float duration);
  TweenRef TweenLocalPosition(SceneObject& object, glm::vec3 to, float duration);
  /// Moves one world axis (0 x, 1 y, 2 z) and leaves the others free.
  TweenRef TweenPositionAxis(SceneObject& object, int axis, float to, float duration);
  TweenRef TweenLocalPositionAxis(SceneObject& object, int axis, float to, float duration);
  TweenRef TweenScale(SceneObject& object, glm::vec3 to, float duration);
  TweenRef TweenScale(SceneObject& object, float to, float duration) {
    return TweenScale(object, glm::vec3(to), duration);
  }
  TweenRef TweenRotation(SceneObject& object, glm::quat to, float duration);
  TweenRef TweenLocalRotation(SceneObject& object, glm::quat to, float duration);
  /// Turns the local rotation to these euler degrees (x, then y, then z), angle by angle.
  TweenRef TweenLocalEuler(SceneObject& object, glm::vec3 degrees, float duration);
  /// Any float; `target` (may be empty) is what it belongs to.
  TweenRef TweenFloat(AnyHandle target, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration);
  TweenRef TweenColor(AnyHandle target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                      glm::vec4 to, float duration);
  /// Only the alpha (w) of a colour.
  TweenRef TweenAlpha(AnyHandle target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float to,
                      float duration);
  /// Punches a transform property; rotations by euler degrees. Ends exactly where it began.
  TweenRef Punch(SceneObject& object, TweenProperty property, glm::vec3 strength, float duration, int vibrato = 10,
                 float elasticity = 1);
  /// Shakes a transform property from a seed; rotations by euler degrees. Ends exactly where it began.
  TweenRef Shake(SceneObject& object, TweenProperty property, glm::vec3 strength, float duration, std::uint64_t seed,
                 int vibrato = 10);
  /// Jumps to a world position.
  TweenRef Jump(SceneObject& object, glm::vec3 to, float power, int jumps, float duration);
  /// Jumps to a position in the parent's space.
  TweenRef LocalJump(SceneObject& object, glm::vec3 to, float power, int jumps, float duration);

  /// True while the tween runs (or waits out its delay).
  bool IsActive(TweenHandle handle) const;
  /// Ends a tween; with complete it first jumps to its end value and runs its completion.
  void Kill(TweenHandle handle, bool complete = false);
  /// Ends every tween whose object or target is this; returns how many.
  int KillTarget(AnyHandle target, bool complete = false);
  /// Ends every tween quietly.
  void KillAll();

  /// Advances every live tween; called by the scene once per frame.
  void Advance(float deltaTime, float realDeltaTime);
  /// Live tweens (running or waiting out a delay).
  std::size_t Count() const { return live_; }

  /// Reduced motion: punches and shakes from now on keep still (they still run and complete), and
  /// particle bursts throw nothing.
  void SetReducedMotion(bool on) { reducedMotion_ = on; }
  bool ReducedMotion() const { return reducedMotion_; }

 private:
  bool reducedMotion_ = false;
  friend class TweenRef;
  struct Slot;
  struct Chunk;
  enum class Exact : std::uint8_t;

  Slot& At(std::uint32_t index) const;
  Slot* Find(TweenHandle handle) const;
  TweenRef StartRef(Tween tween) { return TweenRef(this, Start(std::move(tween))); }
  void Step(Slot& slot, float deltaTime);
  void Finish(Slot& slot);
  static void Begin(Slot& slot, SceneObject* object);
  static void Write(Slot& slot, SceneObject* object, float t, Exact exact);
  void End(Slot& slot);
  void Compact();

  std::vector<std::unique_ptr<Chunk>> chunks_;  // fixed chunks: a slot never moves
  std::vector<std::uint32_t> active_;           // slot indices in start order
  std::vector<std::uint32_t> free_;
  std::uint32_t slotCount_ = 0;
  std::size_t live_ = 0;
  int walkDepth_ = 0;  // > 0 while walking or inside a callback: ended slots are recycled later
  bool anyEnded_ = false;
};

}  // namespace engine
