/*
 * Maps a reward type to its duration and its printable name; the lookups depend on the type alone,
 * and GetTimer builds its error text with TypeName.
 */
#include "ads/reward_info.h"

namespace OrvikAds {

// Has to name the same types GetTimer answers for: a type added to one and not the other would
// count as timed without a duration, or the reverse.
bool RewardInfo::IsTimed(RewardAdTypes type) {
  return type == RewardAdTypes::DoubleIncome || type == RewardAdTypes::DoubleSpeed || type == RewardAdTypes::AutoClick;
}

engine::Result<float> RewardInfo::GetTimer(RewardAdTypes type) {
  switch (type) {
    case RewardAdTypes::DoubleIncome:
      return DoubleIncomeTimer;
    case RewardAdTypes::DoubleSpeed:
      return DoubleSpeedTimer;
    case RewardAdTypes::AutoClick:
      return AutoClickTimer;
    default:
      break;
  }
  return engine::Fail("GetTimer: " + TypeName(type) +
                      " is out of range: only DoubleIncome, DoubleSpeed and AutoClick last a time");
}

std::string RewardInfo::TypeName(RewardAdTypes type) {
  switch (type) {
    case RewardAdTypes::Default:
      return "Default";
    case RewardAdTypes::DoubleIncome:
      return "DoubleIncome";
    case RewardAdTypes::DoubleSpeed:
      return "DoubleSpeed";
    case RewardAdTypes::AutoClick:
      return "AutoClick";
    case RewardAdTypes::GearOffer:
      return "GearOffer";
    case RewardAdTypes::RowUnlock:
      return "RowUnlock";
    case RewardAdTypes::RewardedAdd:
      return "RewardedAdd";
  }
  // Reached by a value outside the enum, such as one cast from a plain number.
  return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace OrvikAds
