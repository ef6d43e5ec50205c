#pragma once
// An authored curve: keys of time, value and the slopes either side, joined by cubic Hermite
// pieces. Before the first key and after the last the curve holds the end value.
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace Orvik::UI::Leaderboard {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

struct Curve {
  /// Sorted by rising time.
  std::vector<CurveKey> keys;

  /// 0 without keys.
  float Evaluate(float time) const;
};

/// Reads [[time, value, inTangent, outTangent], ...] (tangents may be left out: 0). Keys must
/// be finite and their times strictly rising; the error names `source`.
engine::Result<Curve> CurveFromJson(const nlohmann::json& keys, std::string_view source);

}  // namespace Orvik::UI::Leaderboard
