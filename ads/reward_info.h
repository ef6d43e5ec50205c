#pragma once
// The six boosts a watched rewarded ad can grant, and how long the timed ones last.
#include <cstdint>
#include <string>

#include "engine/result.h"

namespace OrvikAds {

struct RewardInfo {
  enum class RewardAdTypes : std::int32_t {
    Default = 0,       // nothing configured
    DoubleIncome = 1,  // income x2 for DoubleIncomeTimer seconds
    DoubleSpeed = 2,   // rotation x3 for DoubleSpeedTimer seconds
    AutoClick = 3,     // automatic tapping for AutoClickTimer seconds
    GearOffer = 4,     // a complete gear of the offered level on a free point
    RowUnlock = 5,     // the pending advertised area opens
    RewardedAdd = 6,   // the rewarded gear card's gear is placed
  };

  RewardAdTypes myReward = RewardAdTypes::Default;

  static constexpr float DoubleIncomeTimer = 30;
  static constexpr float DoubleSpeedTimer = 30;
  static constexpr float AutoClickTimer = 75;

  /// The seconds a timed boost lasts; an out-of-range error for the types that last no time.
  static engine::Result<float> GetTimer(RewardAdTypes type);
  /// True for the three boosts that last a while.
  static bool IsTimed(RewardAdTypes type);
  /// The member's name ("DoubleIncome"); an unknown value prints as its number.
  static std::string TypeName(RewardAdTypes type);

  friend bool operator==(const RewardInfo&, const RewardInfo&) = default;
};

}  // namespace OrvikAds
