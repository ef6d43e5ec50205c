#pragma once
// The description of one tween: which value it animates, how, for how long, and what runs when it
// ends. Hand it to TweenRunner::Start (or use the runner's Tween*/Punch/Shake/Jump shortcuts).
//
// The start value is read when the tween begins, that is after its delay, so a value set in the
// same frame as the tween was made is the one it starts from. A tween whose object, target or link
// is destroyed ends quietly: nothing more is written and its callbacks never run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <numbers>

#include "engine/easing.h"
#include "engine/handle.h"

namespace engine {

class SceneObject;

/// Names a running tween; stale once it ends or is killed. Slot 0 means none.
struct TweenHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;
};

/// What a tween writes.
enum class TweenProperty : std::uint8_t {
  Position,       ///< world position of `object`
  LocalPosition,  ///< position of `object` in its parent's space
  LocalScale,
  Rotation,       ///< world rotation, along the shortest arc (slerp)
  LocalRotation,  ///< local rotation, along the shortest arc (slerp)
  LocalEuler,     ///< local rotation as euler degrees blended per angle, so it can turn past 180 degrees
  Float,          ///< any float through getFloat / setFloat (opacity, fill, counters)
  Vector4,        ///< any vec4 through getVector / setVector (colours; alpha alone with axes = kAxisW)
};

/// How the value moves.
enum class TweenMotion : std::uint8_t {
  To,     ///< from the value at the start to `to`, along the easing curve
  Punch,  ///< swings about the start by up to `to`, dying away; ends exactly at the start
  Shake,  ///< jitters about the start by up to `to`, dying away, from `seed`; ends exactly at the start
  Jump,   ///< to `to` over `jumps` arcs of height `jumpPower` along +y of the position's space
};

enum class LoopMode : std::uint8_t {
  Restart,  ///< every play runs from the start value to the end
  Yoyo,     ///< every second play runs back from the end to the start
};

/// Bits of Tween::axes.
inline constexpr std::uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxisW = 8, kAllAxes = 15;

// Fields are grouped by use: what the runner reads every frame comes first, so a running tween's
// slot stays within a few cache lines.
struct Tween {
  TweenProperty property = TweenProperty::Position;
  TweenMotion motion = TweenMotion::To;
  Easing easing = Easing::OutQuad;  ///< ignored by Punch and Shake, which have their own envelope
  LoopMode loopMode = LoopMode::Restart;
  /// Components written by vector properties; the others keep whatever they are each frame, so
  /// two tweens can move x and y of one object independently.
  std::uint8_t axes = kAllAxes;
  bool realTime = false;  ///< counts real seconds, so it runs while the time scale is 0

  /// The transform owner, for the transform properties.
  Handle<SceneObject> object;
  /// Float and Vector4: what the value belongs to; the tween ends quietly once it is gone. Left
  /// empty, the tween lives until it ends or is killed.
  AnyHandle target;
  /// Optional: the tween also ends quietly once this is gone (say, the component its callbacks use).
  AnyHandle link;

  float duration = 0;  ///< seconds of one play
  float delay = 0;     ///< seconds before the tween begins
  int loops = 1;       ///< plays; -1 plays without end

  /// The end value (To, Jump) or the strength (Punch, Shake). Rotations punch and shake by euler
  /// degrees; LocalEuler ends at these degrees.
  glm::vec4 to{0, 0, 0, 0};
  /// The end of Rotation and LocalRotation To tweens.
  glm::quat toRotation{1, 0, 0, 0};

  int vibrato = 10;        ///< Punch: half-swings over the duration; Shake: jitters over the duration
  float elasticity = 1;    ///< Punch: how far it swings back past the start, 0 to 1
  std::uint64_t seed = 1;  ///< Shake
  float jumpPower = 1;     ///< Jump: height of each arc
  int jumps = 1;

  /// After every write of the value.
  std::function<void()> onUpdate;
  /// Once, when the tween ends by itself or is killed with complete.
  std::function<void()> onComplete;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<glm::vec4()> getVector;
  std::function<void(glm::vec4)> setVector;
};

// The motion curves, inline because the runner evaluates them for every tween every frame.

/// Punch offset as a fraction of the strength at progress t: a sine of `vibrato` half-swings under a
/// linearly falling envelope; swings away from the strength are scaled by elasticity. 0 at t = 0 and 1.
inline float PunchCurve(float t, int vibrato, float elasticity) {
  if (!(t > 0) || t >= 1) return 0;
  const float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(std::max(vibrato, 1)) * t);
  const float swing = wave < 0 ? wave * std::clamp(elasticity, 0.0f, 1.0f) : wave;
  return swing * (1.0f - t);
}

namespace detail {
// SplitMix64: a stateless hash, so a shake key depends only on the seed and the key's number.
inline std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// One hash a key; each axis takes 16 of its bits, mapped to [-1, 1], under the falling envelope.
[[gnu::always_inline]] inline glm::vec4 ShakeKey(int key, int keys, std::uint64_t seed, glm::vec4 strength) {
  if (key <= 0 || key >= keys) return glm::vec4(0);
  const float envelope = 1.0f - static_cast<float>(key) / static_cast<float>(keys);
  const std::uint64_t bits = Mix(seed ^ Mix(static_cast<std::uint64_t>(key)));
  const glm::vec4 r(static_cast<float>(bits & 0xFFFF), static_cast<float>((bits >> 16) & 0xFFFF),
                    static_cast<float>((bits >> 32) & 0xFFFF), static_cast<float>(bits >> 48));
  return (r * (2.0f / 65535.0f) - 1.0f) * strength * envelope;
}
}  // namespace detail

/// Shake offset at progress t: jitters at `vibrato` evenly spaced keys, each axis in [-1, 1] scaled by
/// a falling envelope and by strength, blended linearly between keys. Zero at t = 0 and 1; the same
/// for the same seed whatever the frame rate.
inline glm::vec4 ShakeCurve(float t, int vibrato, std::uint64_t seed, glm::vec4 strength) {
  if (!(t > 0) || t >= 1) return glm::vec4(0);
  const int keys = std::max(vibrato, 1) + 1;  // key 0 and the last key are at rest
  const float x = t * static_cast<float>(keys);
  const int k = static_cast<int>(x);
  const float f = x - static_cast<float>(k);
  const glm::vec4 a = detail::ShakeKey(k, keys, seed, strength);
  const glm::vec4 b = detail::ShakeKey(k + 1, keys, seed, strength);
  return a + (b - a) * f;
}

/// Height of a jump as a fraction of the power at progress t: `jumps` parabolic arcs, 0 at each landing.
inline float JumpCurve(float t, int jumps) {
  if (!(t > 0) || t >= 1) return 0;
  const float x = t * static_cast<float>(std::max(jumps, 1));
  const float f = x - std::floor(x);
  return 4.0f * f * (1.0f - f);
}

}  // namespace engine
