#pragma once
// The economy of a headless run as CSV, one row per minute of game time, for the simulator:
//   time_s,balance,income_per_s,earned_per_s,part_level,areas_open,upgrade_<card>...,ads_watched,
//   gears_on_board,lost
// income_per_s is the income the display shows at that moment; earned_per_s the money earned
// over the minute per second. part_level is the level the display shows (counted from 1); each
// upgrade card of the level has its own column, in card order; lost is 1 from the first time the
// board filled up on.
#include <cstdio>
#include <string>

#include "engine/result.h"

namespace engine {
class Scene;
}

namespace app {

class MinuteRows {
 public:
  MinuteRows() = default;
  ~MinuteRows();
  MinuteRows(const MinuteRows&) = delete;
  MinuteRows& operator=(const MinuteRows&) = delete;

  /// Creates (or empties) the file; the header is written with the first row, once the level exists.
  engine::Status Open(const std::string& path);
  /// Writes the row of the scene's state now; a failed write is an error naming the file.
  engine::Status Write(const engine::Scene& scene, bool lost);
  engine::Status Close();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool headerWritten_ = false;
  double lastEarned_ = 0, lastTime_ = 0;
};

}  // namespace app
