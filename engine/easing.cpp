/*
 * Turns tween progress into an eased fraction, and maps curves to their names and back. Ease
 * settles the ends itself and hands only progress strictly between 0 and 1 to Raw, which holds one
 * formula per curve. The name functions share kNames, whose order must follow the Easing enum
 * because the enum value is the index.
 */
#include "engine/easing.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/log.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;                // overshoot of about 10 %
constexpr float kBackInOut = kBack * 1.525f;     // the same overshoot on each half
constexpr float kElastic = 2 * kPi / 3;          // period of 0.3
// Raw multiplies t by 20 for this curve, so in t the period is 4.5 / 20 = 0.225; the 0.45 is
// measured on the doubled progress that each half runs on.
constexpr float kElasticInOut = 2 * kPi / 4.5f;  // period of 0.45

// Whole powers by multiplication: std::pow is a library call, and tweens ease every frame.
constexpr float P2(float x) { return x * x; }
constexpr float P3(float x) { return x * x * x; }
constexpr float P4(float x) { return P2(x) * P2(x); }
constexpr float P5(float x) { return P4(x) * x; }

// Four parabolas that meet at the value 1. n is d squared, so the first reaches 1 at t = 1 / d. At
// t = 0.5 the second applies: (1.375 - 1.5)^2 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// clang-format off
float Raw(Easing e, float t) {
  switch (e) {
    case Easing::Linear: return t;
    case Easing::InQuad: return t * t;
    case Easing::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut power curves run the In curve at double speed and half height, then its mirror
    // image: t = 0.75 gives 1 - 0.5^2 / 2 = 0.875.
    case Easing::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - P2(-2 * t + 2) / 2;
    case Easing::InCubic: return t * t * t;
    case Easing::OutCubic: return 1 - P3(1 - t);
    case Easing::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - P3(-2 * t + 2) / 2;
    case Easing::InQuart: return t * t * t * t;
    case Easing::OutQuart: return 1 - P4(1 - t);
    // The factor is 2^4 / 2 = 8, so that the first half ends at 8 / 16 = 0.5, where the second
    // begins.
    case Easing::InOutQuart: return t < 0.5f ? 8 * P4(t) : 1 - P4(-2 * t + 2) / 2;
    case Easing::InQuint: return P5(t);
    case Easing::OutQuint: return 1 - P5(1 - t);
    case Easing::InOutQuint: return t < 0.5f ? 16 * P5(t) : 1 - P5(-2 * t + 2) / 2;
    case Easing::InSine: return 1 - std::cos(t * kPi / 2);
    case Easing::OutSine: return std::sin(t * kPi / 2);
    case Easing::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // The power alone would give 2^-10, about 0.001, at t = 0.
    case Easing::InExpo: return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Easing::OutExpo: return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Easing::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Easing::InCirc: return 1 - std::sqrt(1 - t * t);
    case Easing::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Easing::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - P2(-2 * t + 2)) + 1) / 2;
    // Negative while t is below 1.70158 / 2.70158 = 0.63: the curve first moves away from the
    // target.
    case Easing::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Easing::OutBack: return 1 + (kBack + 1) * P3(t - 1) + kBack * P2(t - 1);
    case Easing::InOutBack:
      return t < 0.5f ? (P2(2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (P2(2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Easing::InElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      // The offset 10.75 brings the sine to -1 at t = 1, as (10 - 10.75) * 2 pi / 3 is -pi / 2, so
      // the swing arrives at 1.
      return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Easing::OutElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
    case Easing::InOutElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
    case Easing::InBounce: return 1 - OutBounce(1 - t);
    case Easing::OutBounce: return OutBounce(t);
    case Easing::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}
// clang-format on

// clang-format off
constexpr std::array<std::string_view, kEasingCount> kNames = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

}  // namespace

// The first test is a negation so that NaN, for which t > 0 is false, also gives 0 and does not
// reach Raw.
float Ease(Easing easing, float t) {
  // The ends are exact for every curve, so a finished tween lands on its target to the bit.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Raw(easing, t);
}

std::string_view EasingName(Easing easing) {
  const auto i = static_cast<std::size_t>(easing);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// Leaves out untouched when no name matches; EasingFromName relies on that to keep its Linear.
bool FindEasing(std::string_view name, Easing& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Easing>(i);
      return true;
    }
  }
  return false;
}

Easing EasingFromName(std::string_view name) {
  Easing e = Easing::Linear;
  if (!FindEasing(name, e)) LogError("Unknown easing curve \"", name, "\"; using Linear");
  return e;
}

}  // namespace engine
