/*
 * Shows the two largest units with the remainder cut off, so 3725.9 gives "1 h 2 min"; negative or
 * non-finite input gives "0 s".
 */
#include "stats/play_time_text.h"

#include <cmath>
#include <cstdint>

std::string PlayTimeText(double seconds) {
  const std::int64_t s = std::isfinite(seconds) && seconds > 0 ? static_cast<std::int64_t>(seconds) : 0;
  const std::int64_t h = s / 3600, m = s / 60 % 60, rest = s % 60;
  if (h > 0) return std::to_string(h) + " h " + std::to_string(m) + " min";
  if (m > 0) return std::to_string(m) + " min " + std::to_string(rest) + " s";
  return std::to_string(rest) + " s";
}
