/*
 * Brings saved or computed numbers into the ranges the board can work with. Totals and curve
 * products arrive in a wider type and are narrowed only once they fit.
 */
#include "ui/leaderboard_limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace Orvik::UI::Leaderboard {

namespace {
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
}  // namespace

std::int32_t ClampUserCount(std::int32_t saved) {
  const std::int32_t n = std::clamp(saved, kMinUsers, kMaxUsers);
  if (n != saved) {
    engine::LogWarning("Leaderboard: nuberOfUser ", saved, " is outside [", kMinUsers, ", ", kMaxUsers,
                       "]; the board uses ", n, " entries");
  }
  return n;
}

std::int32_t SaturatedTotal(std::int64_t total) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, kMax));
}

std::int32_t CurveScore(float curveValue, std::int32_t clampValue) {
  const double product = static_cast<double>(curveValue) * static_cast<double>(clampValue);
  // Must come first: a value that is not a number fails both comparisons below and would reach the
  // cast, which is undefined for it.
  if (std::isnan(product)) return 0;
  if (product >= static_cast<double>(kMax)) return kMax;
  if (product <= static_cast<double>(kMin)) return kMin;
  // 2.9 becomes 2 and -2.9 becomes -2.
  return static_cast<std::int32_t>(product);  // truncates towards zero
}

}  // namespace Orvik::UI::Leaderboard
