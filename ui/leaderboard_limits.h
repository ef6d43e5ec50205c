#pragma once
// The bounds that keep every index of the board inside its score array, whatever was saved.
#include <cstdint>

namespace Orvik::UI::Leaderboard {

/// The board zeroes its last 24 entries, so it needs at least that many; the upper bound keeps a
/// damaged save from asking for gigabytes.
inline constexpr std::int32_t kMinUsers = 24;
inline constexpr std::int32_t kMaxUsers = 100'000;

/// The saved entry count, clamped to [kMinUsers, kMaxUsers]; a clamp is logged.
std::int32_t ClampUserCount(std::int32_t saved);
/// A total kept in [0, 2^31 - 1]: a negative one counts as 0, a larger one saturates.
std::int32_t SaturatedTotal(std::int64_t total);
/// curveValue × clampValue truncated towards zero, saturated to the 32-bit range (not a number: 0).
std::int32_t CurveScore(float curveValue, std::int32_t clampValue);

}  // namespace Orvik::UI::Leaderboard
