#pragma once
// The board's class-wide data: the generated scores by rank and the name lists rows draw from.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvik::UI::Leaderboard {

struct NickList {
  std::string key;  ///< groups the names; never shown
  std::vector<std::string> names;
};

struct Data {
  /// The generated score of every entry; index = rank.
  static std::vector<std::int32_t> scores;
  /// Name lists by locale key, in the order they were authored; filled once from content.
  static std::vector<NickList> allNicks;
  /// A further name list that nothing reads.
  static const std::array<std::string_view, 29> animals;
};

}  // namespace Orvik::UI::Leaderboard
