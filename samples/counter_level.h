#pragma once
// A sample level that counts presses: each adds to the level score, held modifier keys add money,
// and the fifth wins. S steps the camera back, R shows the leaderboard.
#include <cstdint>

#include "core/cref_value.h"
#include "core/level_manager.h"

namespace Orvik::Samples {

class CounterLevel : public Orvik::Core::LevelManager {
 public:
  static constexpr std::int32_t kPressesToWin = 5;
  static constexpr std::int32_t kScorePerPress = 300;
  static constexpr std::uint64_t kShiftMoney = 100, kCtrlMoney = 999, kAltMoney = 10000;

  std::int32_t counter = 0;
  Orvik::Cref::CrefINT* playerInlevelScore = nullptr;
  Orvik::Cref::CrefEvent* revealLeadderBoard = nullptr;
  Orvik::Cref::CrefEvent* WinGameEvent = nullptr;
  Orvik::Cref::CrefEvent* LoseGameEvent = nullptr;
  Orvik::Cref::CrefEvent* EndLevelEvent = nullptr;
  Orvik::Cref::CrefULONG* playerMoney = nullptr;

  void OnFrame() override;

 private:
  void CountPress();
};

}  // namespace Orvik::Samples
