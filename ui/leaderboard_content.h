#pragma once
// What the leaderboard reads from content: its two curves, the defaults of its five stored
// values, and the name lists (into Data::allNicks, once).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/result.h"
#include "ui/leaderboard_curve.h"

namespace Orvik::UI::Leaderboard {

inline constexpr const char* kLeaderboardContent = "leaderboard.json";

struct LeaderboardContent {
  Curve ScoreCurve;
  Curve slideAnim;
  /// Id and default of each stored value, in the file's order.
  std::vector<std::pair<std::string, std::int32_t>> values;
};

/// Reads leaderboard.json and the name lists it names; fills Data::allNicks when it is empty.
/// Errors name the file and what is wrong.
engine::Result<LeaderboardContent> LoadLeaderboardContent(const engine::Resources& resources);

}  // namespace Orvik::UI::Leaderboard
