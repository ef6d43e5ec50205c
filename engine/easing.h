#pragma once
// Easing curves for tweens: map a tween's progress t in [0, 1] to the fraction of the way from
// start to end. Every curve gives 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot between.
#include <cstdint>
#include <string_view>

namespace engine {

// clang-format off
enum class Easing : std::uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

/// Number of curves, for walking all of them.
inline constexpr int kEasingCount = static_cast<int>(Easing::InOutBounce) + 1;

/// The eased fraction at progress t; t is clamped to [0, 1].
float Ease(Easing easing, float t);
/// The curve's name as written in content and code ("OutQuad", "InOutCubic").
std::string_view EasingName(Easing easing);
/// Looks a curve up by its exact name; false when there is none.
bool FindEasing(std::string_view name, Easing& out);
/// Looks a curve up by name; an unknown name logs an error and gives Linear.
Easing EasingFromName(std::string_view name);

}  // namespace engine
