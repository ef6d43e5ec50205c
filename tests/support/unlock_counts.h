#pragma once
// Unlock counts for progress tests. Level L brings parts up to L, so the last level unlocks
// nothing: this adds that level, with the last count repeated, so a test's counts are exactly the
// bars it can fill.
#include <cstdint>
#include <vector>

inline std::vector<std::int32_t> WithLastLevel(std::vector<std::int32_t> counts) {
  if (!counts.empty()) counts.push_back(counts.back());
  return counts;
}
