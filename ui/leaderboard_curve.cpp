/*
 * Evaluates cubic Hermite curves and reads them from JSON. The reader lets through only finite
 * keys with strictly rising times, and Evaluate relies on that order to find the piece and to
 * divide by its length.
 */
#include "ui/leaderboard_curve.h"

#include <cmath>
#include <string>

namespace Orvik::UI::Leaderboard {

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // Written as a negation so that a time that is not a number also ends here, with the first
  // value.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The search needs no bound: the time is before the last key, so it stops there at the latest.
  std::size_t i = 1;
  while (keys[i].time <= time) ++i;
  const CurveKey& a = keys[i - 1];
  const CurveKey& b = keys[i];
  const float span = b.time - a.time;
  const float t = (time - a.time) / span;
  const float t2 = t * t, t3 = t2 * t;
  // Slopes are per unit of time, hence the factor span. From {0, 1} to {1, 0} with slopes of -1,
  // time 0.25 gives 0.84375 - 0.140625 + 0 + 0.046875 = 0.75, a straight line.
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent + (-2 * t3 + 3 * t2) * b.value +
         (t3 - t2) * span * b.inTangent;
}

engine::Result<Curve> CurveFromJson(const nlohmann::json& keys, std::string_view source) {
  const std::string where(source);
  if (!keys.is_array() || keys.empty()) return engine::Fail(where + ": a curve is a non-empty list of keys");
  Curve curve;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const nlohmann::json& k = keys[i];
    const std::string at = where + ": key " + std::to_string(i);
    if (!k.is_array() || k.size() < 2 || k.size() > 4) {
      return engine::Fail(at + " is not [time, value, inTangent, outTangent]");
    }
    float parts[4] = {0, 0, 0, 0};
    for (std::size_t p = 0; p < k.size(); ++p) {
      if (!k[p].is_number()) return engine::Fail(at + " holds something other than a number");
      parts[p] = k[p].get<float>();
      if (!std::isfinite(parts[p])) return engine::Fail(at + " holds a number that is not finite");
    }
    // Compared as floats, so times that become equal by rounding are refused too; span would be 0
    // between them.
    if (!curve.keys.empty() && !(parts[0] > curve.keys.back().time)) {
      return engine::Fail(at + ": times must rise from key to key");
    }
    curve.keys.push_back({parts[0], parts[1], parts[2], parts[3]});
  }
  return curve;
}

}  // namespace Orvik::UI::Leaderboard
