/*
 * Runs tweens from start to completion in pooled slots. Start checks and normalises a description,
 * puts it in a slot and returns a handle; the shortcuts build descriptions for it. Advance steps
 * the live slots: Begin captures the start value once the delay is over, Write applies the value
 * for the current progress, and Finish lands on the exact last value and runs the completion. End
 * only marks a slot, because callbacks may start or kill tweens in the middle of a walk. Compact
 * recycles marked slots once walkDepth_ is back to zero.
 */
#include "engine/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/log.h"
#include "engine/scene_object.h"

namespace engine {
namespace {

// Chunks are allocated separately and stay put, so a Slot reference held across a callback remains
// valid when that callback starts tweens and chunks_ grows.
constexpr std::uint32_t kChunkSize = 64;
// A play counts as over this close to its end, so float frame times land on the last frame.
constexpr double kEndSlack = 1e-6;

// A slot goes from Free to Waiting, Running, Ended and back to Free; a kill can take it from
// Waiting straight to Ended. Ended slots keep their callbacks and their place in active_ until
// Compact.
enum class SlotState : std::uint8_t { Free, Waiting, Running, Ended };

bool IsTransform(TweenProperty p) { return p != TweenProperty::Float && p != TweenProperty::Vector4; }

bool IsQuaternion(TweenProperty p) { return p == TweenProperty::Rotation || p == TweenProperty::LocalRotation; }

bool IsRotation(TweenProperty p) { return IsQuaternion(p) || p == TweenProperty::LocalEuler; }

// Takes value where the axis bit is set and current elsewhere: axes 2 takes y from value and
// leaves x, z and w as they are.
[[gnu::always_inline]] inline glm::vec4 Masked(glm::vec4 value, glm::vec4 current, std::uint8_t axes) {
  const glm::bvec4 keep((axes & kAxisX) != 0, (axes & kAxisY) != 0, (axes & kAxisZ) != 0, (axes & kAxisW) != 0);
  return glm::mix(current, value, keep);
}

}  // namespace

// Which value a write lands on exactly, if any.
enum class TweenRunner::Exact : std::uint8_t { None, Start, End };

struct TweenRunner::Slot {
  SlotState state = SlotState::Free;
  // Raised each time a tween in this slot ends, so handles to earlier tweens no longer match.
  std::uint32_t generation = 1;
  float delayLeft = 0;
  double perSecond = 0;  // 1 / duration: one multiply a frame instead of a divide
  // The whole part is the play and the fraction the position in it: 2.25 is a quarter of the way
  // through the third play.
  double progress = 0;   // plays done so far, counted in durations
  glm::vec4 start{0, 0, 0, 0};
  glm::quat startRotation{1, 0, 0, 0};
  Tween def;

  bool Live() const { return state == SlotState::Waiting || state == SlotState::Running; }
};

struct TweenRunner::Chunk {
  Slot slots[kChunkSize];
};

namespace {

// The object of a transform tween and whether the tween's target and link still live.
[[gnu::always_inline]] inline bool Reach(const Tween& t, SceneObject*& object) {
  object = nullptr;
  if (IsTransform(t.property)) {
    object = t.object.Get();
    if (!object) return false;
  }
  // Index 0 is a handle that was not set, which does not hold the tween back. One that was set and
  // has died ends it.
  if (t.target.index != 0 && !t.target.IsAlive()) return false;
  if (t.link.index != 0 && !t.link.IsAlive()) return false;
  return true;
}

}  // namespace

// ---- TweenRef ----

Tween* TweenRef::Edit() const {
  // Gives null for a ref without a runner and for a tween that has ended, which turns the chained
  // setters into no-ops.
  if (!runner_) return nullptr;
  TweenRunner::Slot* s = runner_->Find(handle_);
  return s ? &s->def : nullptr;
}

TweenRef& TweenRef::Ease(Easing easing) {
  if (Tween* t = Edit()) {
    if (t->motion != TweenMotion::Punch && t->motion != TweenMotion::Shake) t->easing = easing;
  }
  return *this;
}

TweenRef& TweenRef::Ease(std::string_view name) { return Ease(EasingFromName(name)); }

// Works only until the motion begins, and counts the full delay afresh from this call.
TweenRef& TweenRef::Delay(float seconds) {
  if (!runner_) return *this;
  TweenRunner::Slot* s = runner_->Find(handle_);
  if (s && s->state == SlotState::Waiting) {
    s->def.delay = std::max(seconds, 0.0f);
    s->delayLeft = s->def.delay;
  }
  return *this;
}

TweenRef& TweenRef::Loop(int count, LoopMode mode) {
  if (Tween* t = Edit()) {
    // Any negative count means endless and 0 becomes one play, the same rule as in Start.
    t->loops = count < 0 ? -1 : std::max(count, 1);
    t->loopMode = mode;
  }
  return *this;
}

TweenRef& TweenRef::RealTime(bool realTime) {
  if (Tween* t = Edit()) t->realTime = realTime;
  return *this;
}

TweenRef& TweenRef::Then(std::function<void()> onComplete) {
  if (Tween* t = Edit()) t->onComplete = std::move(onComplete);
  return *this;
}

TweenRef& TweenRef::EachStep(std::function<void()> onUpdate) {
  if (Tween* t = Edit()) t->onUpdate = std::move(onUpdate);
  return *this;
}

TweenRef& TweenRef::Link(AnyHandle link) {
  if (Tween* t = Edit()) t->link = link;
  return *this;
}

TweenRef& TweenRef::Axes(std::uint8_t axes) {
  if (Tween* t = Edit()) t->axes = axes & kAllAxes;
  return *this;
}

// ---- TweenRunner ----

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

TweenRunner::Slot& TweenRunner::At(std::uint32_t index) const {
  // Index 70 is slot 6 of chunk 1.
  return chunks_[index / kChunkSize]->slots[index % kChunkSize];
}

TweenRunner::Slot* TweenRunner::Find(TweenHandle handle) const {
  // Handles carry index + 1, so slot 0 can mean none and slotCount_ itself is still a valid slot
  // number.
  if (handle.slot == 0 || handle.slot > slotCount_) return nullptr;
  Slot& s = At(handle.slot - 1);
  return s.generation == handle.generation && s.Live() ? &s : nullptr;
}

// Returns an empty handle when the tween cannot run. An accepted tween stays Waiting until an
// Advance reaches it, even with no delay, which leaves the caller time to chain settings through
// TweenRef before anything is read or written.
TweenHandle TweenRunner::Start(Tween tween) {
  if (IsTransform(tween.property)) {
    if (!tween.object) return {};  // the object is gone already: nothing to animate
  } else if (tween.property == TweenProperty::Float && !(tween.getFloat && tween.setFloat)) {
    LogError("Tween of a float needs both a getter and a setter; not started");
    return {};
  } else if (tween.property == TweenProperty::Vector4 && !(tween.getVector && tween.setVector)) {
    LogError("Tween of a vector needs both a getter and a setter; not started");
    return {};
  }
  if (tween.motion == TweenMotion::Jump && tween.property != TweenProperty::Position &&
      tween.property != TweenProperty::LocalPosition) {
    LogError("Jump tweens move positions only; not started");
    return {};
  }
  if ((tween.target.index != 0 && !tween.target.IsAlive()) || (tween.link.index != 0 && !tween.link.IsAlive())) {
    return {};
  }
  // Written as a negation so that NaN is caught along with negative lengths.
  if (!(tween.duration >= 0)) {
    LogError("Tween duration ", tween.duration, " is not a length of time; using 0");
    tween.duration = 0;
  }
  if (!(tween.delay >= 0)) tween.delay = 0;
  tween.loops = tween.loops < 0 ? -1 : std::max(tween.loops, 1);
  tween.vibrato = std::max(tween.vibrato, 1);
  tween.jumps = std::max(tween.jumps, 1);
  tween.axes &= kAllAxes;
  if (tween.motion == TweenMotion::Punch || tween.motion == TweenMotion::Shake) {
    tween.easing = Easing::Linear;
    // Still runs its length and its completion, so whatever waits on it happens as before.
    if (reducedMotion_) tween.to = glm::vec4(0);
  }

  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    // Reached only when no freed slot is left; a multiple of kChunkSize means the existing chunks
    // are full.
    if (slotCount_ % kChunkSize == 0) {
      chunks_.push_back(std::make_unique<Chunk>());
      // Room for every slot, so ending and recycling tweens never allocates.
      active_.reserve(slotCount_ + kChunkSize);
      free_.reserve(slotCount_ + kChunkSize);
    }
    index = slotCount_++;
  }
  Slot& s = At(index);
  s.def = std::move(tween);
  s.state = SlotState::Waiting;
  s.delayLeft = s.def.delay;
  // Zero marks a tween without length, which Step finishes as soon as its delay is over.
  s.perSecond = s.def.duration > 0 ? 1.0 / s.def.duration : 0.0;
  s.progress = 0;
  ++live_;
  // Appending during a walk is fine: the walks that run callbacks stop at the size they saw at the
  // start, so this tween gets its first step in a later Advance.
  active_.push_back(index);
  return TweenHandle{index + 1, s.generation};
}

namespace {

Tween Transform(SceneObject& object, TweenProperty property, float duration) {
  Tween t;
  t.property = property;
  t.object = Handle<SceneObject>(&object);
  t.duration = duration;
  return t;
}

}  // namespace

TweenRef TweenRunner::TweenPosition(SceneObject& object, glm::vec3 to, float duration) {
  Tween t = Transform(object, TweenProperty::Position, duration);
  t.to = glm::vec4(to, 0);
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenLocalPosition(SceneObject& object, glm::vec3 to, float duration) {
  Tween t = Transform(object, TweenProperty::LocalPosition, duration);
  t.to = glm::vec4(to, 0);
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenPositionAxis(SceneObject& object, int axis, float to, float duration) {
  Tween t = Transform(object, TweenProperty::Position, duration);
  // The clamp keeps the shift below within the x, y and z bits: axis 1 gives 2, which is kAxisY.
  // An axis out of range moves the nearest valid one.
  axis = std::clamp(axis, 0, 2);
  t.to[axis] = to;
  t.axes = static_cast<std::uint8_t>(1u << axis);
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenLocalPositionAxis(SceneObject& object, int axis, float to, float duration) {
  Tween t = Transform(object, TweenProperty::LocalPosition, duration);
  axis = std::clamp(axis, 0, 2);
  t.to[axis] = to;
  t.axes = static_cast<std::uint8_t>(1u << axis);
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenScale(SceneObject& object, glm::vec3 to, float duration) {
  Tween t = Transform(object, TweenProperty::LocalScale, duration);
  t.to = glm::vec4(to, 0);
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenRotation(SceneObject& object, glm::quat to, float duration) {
  Tween t = Transform(object, TweenProperty::Rotation, duration);
  t.toRotation = to;
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenLocalRotation(SceneObject& object, glm::quat to, float duration) {
  Tween t = Transform(object, TweenProperty::LocalRotation, duration);
  t.toRotation = to;
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenLocalEuler(SceneObject& object, glm::vec3 degrees, float duration) {
  Tween t = Transform(object, TweenProperty::LocalEuler, duration);
  t.to = glm::vec4(degrees, 0);
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenFloat(AnyHandle target, std::function<float()> get, std::function<void(float)> set, float to,
                                 float duration) {
  Tween t;
  t.property = TweenProperty::Float;
  t.target = target;
  t.getFloat = std::move(get);
  t.setFloat = std::move(set);
  t.to.x = to;
  t.duration = duration;
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenColor(AnyHandle target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                                 glm::vec4 to, float duration) {
  Tween t;
  t.property = TweenProperty::Vector4;
  t.target = target;
  t.getVector = std::move(get);
  t.setVector = std::move(set);
  t.to = to;
  t.duration = duration;
  return StartRef(std::move(t));
}

TweenRef TweenRunner::TweenAlpha(AnyHandle target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                                 float to, float duration) {
  // The zero colour channels are never written: the tween is still waiting when Axes narrows it to
  // w, and Write then takes the other channels from the getter.
  return TweenColor(target, std::move(get), std::move(set), glm::vec4(0, 0, 0, to), duration).Axes(kAxisW);
}

TweenRef TweenRunner::Punch(SceneObject& object, TweenProperty property, glm::vec3 strength, float duration,
                            int vibrato, float elasticity) {
  if (!IsTransform(property)) {
    LogError("Punch tweens move transforms only; not started");
    return {};
  }
  Tween t = Transform(object, property, duration);
  t.motion = TweenMotion::Punch;
  // For a rotation property these are euler degrees, as Write turns the offset into a quaternion.
  t.to = glm::vec4(strength, 0);
  t.vibrato = vibrato;
  t.elasticity = elasticity;
  return StartRef(std::move(t));
}

TweenRef TweenRunner::Shake(SceneObject& object, TweenProperty property, glm::vec3 strength, float duration,
                            std::uint64_t seed, int vibrato) {
  if (!IsTransform(property)) {
    LogError("Shake tweens move transforms only; not started");
    return {};
  }
  Tween t = Transform(object, property, duration);
  t.motion = TweenMotion::Shake;
  t.to = glm::vec4(strength, 0);
  t.seed = seed;
  t.vibrato = vibrato;
  return StartRef(std::move(t));
}

TweenRef TweenRunner::Jump(SceneObject& object, glm::vec3 to, float power, int jumps, float duration) {
  Tween t = Transform(object, TweenProperty::Position, duration);
  t.motion = TweenMotion::Jump;
  t.to = glm::vec4(to, 0);
  t.jumpPower = power;
  t.jumps = jumps;
  return StartRef(std::move(t));
}

TweenRef TweenRunner::LocalJump(SceneObject& object, glm::vec3 to, float power, int jumps, float duration) {
  Tween t = Transform(object, TweenProperty::LocalPosition, duration);
  t.motion = TweenMotion::Jump;
  t.to = glm::vec4(to, 0);
  t.jumpPower = power;
  t.jumps = jumps;
  return StartRef(std::move(t));
}

bool TweenRunner::IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }

void TweenRunner::Kill(TweenHandle handle, bool complete) {
  Slot* s = Find(handle);
  if (!s) return;
  // Holds Compact back while Finish runs callbacks, since a nested Kill or Advance could otherwise
  // recycle this slot under it.
  ++walkDepth_;
  SceneObject* o;
  // Completing jumps to the final value and runs onComplete. Without complete, or with the object,
  // target or link gone, the value stays where it is and no callback runs.
  if (complete && Reach(s->def, o)) {
    Finish(*s);
  } else {
    End(*s);
  }
  if (--walkDepth_ == 0) Compact();
}

int TweenRunner::KillTarget(AnyHandle target, bool complete) {
  // An empty handle would otherwise match tweens whose target was left unset.
  if (target.index == 0) return 0;
  int killed = 0;
  ++walkDepth_;
  // Tweens started by completions run here are past n and survive, as they should.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Slot& s = At(active_[i]);
    // Matches the animated object or the target, but not the link. Liveness is tested on each pass
    // because a completion run earlier in this loop may have ended later tweens.
    if (!s.Live() || !(s.def.object.Raw() == target || s.def.target == target)) continue;
    ++killed;
    SceneObject* o;
    if (complete && Reach(s.def, o)) {
      Finish(s);
    } else {
      End(s);
    }
  }
  if (--walkDepth_ == 0) Compact();
  return killed;
}

void TweenRunner::KillAll() {
  // End runs no callbacks, so active_ cannot change under this loop. When called from inside a
  // walk, the compaction is left to the outermost one.
  for (std::uint32_t index : active_) {
    Slot& s = At(index);
    if (s.Live()) End(s);
  }
  if (walkDepth_ == 0) Compact();
}

void TweenRunner::Advance(float deltaTime, float realDeltaTime) {
  ++walkDepth_;
  // Walked by index up to a fixed count, because callbacks may append to active_ and would
  // invalidate iterators. Nothing is removed until the depth returns to zero.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Slot& s = At(active_[i]);
    if (s.Live()) Step(s, s.def.realTime ? realDeltaTime : deltaTime);
  }
  if (--walkDepth_ == 0) Compact();
}

void TweenRunner::Step(Slot& s, float dt) {
  SceneObject* o;
  if (!Reach(s.def, o)) {
    End(s);
    return;
  }
  if (s.state == SlotState::Waiting) {
    s.delayLeft -= dt;
    if (s.delayLeft > 0) return;
    // With 0.1 s of delay left and a frame of 0.25 s, the motion starts 0.15 s in, so chained
    // timings don't drift by a part of a frame.
    dt = -s.delayLeft;  // what is left of the frame goes into the motion
    s.delayLeft = 0;
    s.state = SlotState::Running;
    Begin(s, o);
    if (!s.Live()) return;  // a getter ended it
  }
  s.progress += dt * s.perSecond;
  const int loops = s.def.loops;
  // The slack is in seconds, and perSecond converts it to plays. A tween without length finishes
  // here even when its loops are endless.
  if (s.perSecond <= 0 || (loops > 0 && s.progress + kEndSlack * s.perSecond >= loops)) {
    Finish(s);
    return;
  }
  // Wrapping by two plays rather than one takes 5.25 to 1.25, still an odd play and so still
  // running backwards. It also keeps the number small, so precision holds however long the tween
  // runs.
  if (loops < 0 && s.progress >= 2) s.progress = std::fmod(s.progress, 2.0);  // keeps the yoyo's parity
  const auto play = static_cast<std::int64_t>(s.progress);
  float t = static_cast<float>(s.progress - static_cast<double>(play));
  // Odd plays are mirrored: progress 1.25 gives t 0.75.
  if (s.def.loopMode == LoopMode::Yoyo && (play & 1)) t = 1 - t;
  Write(s, o, t, Exact::None);
  // The setter called by Write may have killed this tween, in which case its update must not run.
  if (s.def.onUpdate && s.Live()) s.def.onUpdate();
}

void TweenRunner::Finish(Slot& s) {
  SceneObject* o;
  if (!Reach(s.def, o)) {
    End(s);
    return;
  }
  // A tween completed before its delay was over has no start value yet. Punch, shake and an even
  // yoyo land on that value, so it is captured first.
  if (s.state == SlotState::Waiting) {
    s.state = SlotState::Running;
    Begin(s, o);
    if (!s.Live()) return;
  }
  const Tween& t = s.def;
  Exact exact = Exact::End;
  if (t.motion == TweenMotion::Punch || t.motion == TweenMotion::Shake) {
    // These motions end where they began, whatever the number of loops.
    exact = Exact::Start;
  } else if (t.loopMode == LoopMode::Yoyo && t.loops > 0 && t.loops % 2 == 0) {
    // Two plays go out and back, so an even count ends at the start and an odd one at the end.
    exact = Exact::Start;
  }
  Write(s, o, exact == Exact::Start ? 0.0f : 1.0f, exact);
  if (s.def.onUpdate && s.Live()) s.def.onUpdate();
  if (!s.Live()) return;
  // Moved out first: the slot is ended before the callback, which may start tweens of its own.
  std::function<void()> done = std::move(s.def.onComplete);
  // The handle is stale before the completion runs, so inside it IsActive is false for this tween
  // and Kill does nothing.
  End(s);
  if (done) done();
}

void TweenRunner::End(Slot& s) {
  // Makes a second End harmless, so live_ drops once per tween and the generation moves once.
  if (!s.Live()) return;
  s.state = SlotState::Ended;
  // Skips 0 when the counter wraps around.
  if (++s.generation == 0) s.generation = 1;
  --live_;
  anyEnded_ = true;
}

// Call only with walkDepth_ at zero, as it frees slots and shortens active_, which the walks index
// into.
void TweenRunner::Compact() {
  if (!anyEnded_) return;
  anyEnded_ = false;
  for (std::uint32_t index : active_) {
    Slot& s = At(index);
    if (s.state != SlotState::Ended) continue;
    // Callbacks are released only here, never while one of them may be running.
    s.def = Tween{};
    s.state = SlotState::Free;
    free_.push_back(index);
  }
  // Keeps the remaining tweens in their order, so of two that write the same value the later
  // started one still writes last.
  std::erase_if(active_, [this](std::uint32_t index) { return At(index).state == SlotState::Free; });
}

// Reads the start value once, on leaving Waiting. Later loops reuse it, so a restart returns to
// this value rather than to wherever the last play ended.
void TweenRunner::Begin(Slot& s, SceneObject* o) {
  const Tween& t = s.def;
  switch (t.property) {
    case TweenProperty::Position:
      s.start = glm::vec4(o->Position(), 0);
      break;
    case TweenProperty::LocalPosition:
      s.start = glm::vec4(o->LocalPosition(), 0);
      break;
    case TweenProperty::LocalScale:
      s.start = glm::vec4(o->LocalScale(), 0);
      break;
    case TweenProperty::Rotation:
      s.startRotation = o->Rotation();
      break;
    case TweenProperty::LocalRotation:
      s.startRotation = o->LocalRotation();
      break;
    case TweenProperty::LocalEuler:
      // Both forms are needed: the angles for blending past 180 degrees, the quaternion for punch
      // and shake and for an exact return to the start.
      s.start = glm::vec4(o->LocalEulerDegrees(), 0);
      s.startRotation = o->LocalRotation();
      break;
    case TweenProperty::Float:
      s.start = glm::vec4(t.getFloat(), 0, 0, 0);
      break;
    case TweenProperty::Vector4:
      s.start = t.getVector();
      break;
  }
}

// Works out the new value or rotation from the captured start, then sends it through the
// property's setter. Exact writes bypass the curves, so the last write carries no rounding error
// from easing or blending.
void TweenRunner::Write(Slot& s, SceneObject* o, float t, Exact exact) {
  const Tween& d = s.def;
  const bool offsetRotation =
      IsRotation(d.property) && (d.motion == TweenMotion::Punch || d.motion == TweenMotion::Shake);
  glm::vec4 value = s.start;
  glm::quat rotation = s.startRotation;

  if (d.motion == TweenMotion::Punch || d.motion == TweenMotion::Shake) {
    glm::vec4 offset(0);
    // For an exact write the offset stays zero, which puts the value back on the start.
    if (exact == Exact::None) {
      offset = d.motion == TweenMotion::Punch ? d.to * PunchCurve(t, d.vibrato, d.elasticity)
                                              : ShakeCurve(t, d.vibrato, d.seed, d.to);
    }
    if (offsetRotation) {
      // Multiplying on the right turns the offset about the object's own axes as they stood at the
      // start, not about those of its parent or the world.
      rotation = s.startRotation * glm::quat(glm::radians(glm::vec3(offset)));
    } else {
      value = s.start + offset;
    }
  } else if (IsQuaternion(d.property)) {
    if (exact == Exact::End) {
      rotation = d.toRotation;
    } else if (exact == Exact::None) {
      rotation = glm::slerp(s.startRotation, d.toRotation, Ease(d.easing, t));
    }
  } else {
    if (exact == Exact::End) {
      value = d.to;
    } else if (exact == Exact::None) {
      const float e = Ease(d.easing, t);
      value = s.start + (d.to - s.start) * e;
      // The arcs follow the eased progress, so height and travel stay in step. With 2 jumps and e
      // 0.25 the object is at the top of the first arc, the full jumpPower above the straight
      // path.
      if (d.motion == TweenMotion::Jump) value.y += d.jumpPower * JumpCurve(std::clamp(e, 0.0f, 1.0f), d.jumps);
    }
  }

  switch (d.property) {
    case TweenProperty::Position:
      // With all axes set there is nothing to preserve, so the current position need not be read.
      o->SetPosition(glm::vec3(d.axes == kAllAxes ? value : Masked(value, glm::vec4(o->Position(), 0), d.axes)));
      break;
    case TweenProperty::LocalPosition:
      o->SetLocalPosition(glm::vec3(Masked(value, glm::vec4(o->LocalPosition(), 0), d.axes)));
      break;
    case TweenProperty::LocalScale:
      o->SetLocalScale(glm::vec3(Masked(value, glm::vec4(o->LocalScale(), 0), d.axes)));
      break;
    case TweenProperty::Rotation:
      o->SetRotation(rotation);
      break;
    case TweenProperty::LocalRotation:
      o->SetLocalRotation(rotation);
      break;
    case TweenProperty::LocalEuler:
      // Back at the start it lands on the captured quaternion, not a round trip through euler angles.
      if (offsetRotation || (exact == Exact::Start && d.axes == kAllAxes)) {
        o->SetLocalRotation(rotation);
      } else {
        // The same conversion as SetLocalEulerDegrees, done here where it inlines.
        const glm::vec3 euler(d.axes == kAllAxes ? value : Masked(value, glm::vec4(o->LocalEulerDegrees(), 0), d.axes));
        o->SetLocalRotation(glm::quat(glm::radians(euler)));
      }
      break;
    case TweenProperty::Float:
      d.setFloat(value.x);
      break;
    case TweenProperty::Vector4:
      // The getter is called again on each masked write, so changes made elsewhere to the other
      // components survive.
      d.setVector(d.axes == kAllAxes ? value : Masked(value, d.getVector(), d.axes));
      break;
  }
}

}  // namespace engine
