#pragma once
// Carries out a watched rewarded ad's reward: the three timed boosts through their owners' own
// grants, for the time RewardInfo gives, and the three gifts (a complete gear, the advertised
// area, the rewarded card's gear). Every grant reports whether it granted and never throws.
#include <optional>

#include "ads/reward_info.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/result.h"

namespace OrvikAds {

class RewardsHandler : public engine::Component {
 public:
  static engine::Handle<RewardsHandler> Instance;

  /// Becomes the instance.
  void OnCreate() override;
  void OnDestroy() override;

  /// Income x2 for DoubleIncomeTimer seconds; a grant while one runs restarts the full time.
  engine::Status DoubleIncome();
  /// Rotation x3 for DoubleSpeedTimer seconds; likewise.
  engine::Status DoubleSpeed();
  /// Automatic tapping for AutoClickTimer seconds; likewise.
  engine::Status Autoclick();
  /// A complete gear of the handler's maxLevelInScene on the first free normal point; nothing
  /// when the normal points are all taken (table points never take a gift).
  engine::Status GearOffer();
  /// Opens the advertised area that asked for the ad; nothing when none waits.
  engine::Status UnlockRow();
  /// The rewarded card (index 2) places its gear, or keeps it until a point frees.
  engine::Status RewardAdd();

  /// Game time at which the timed boost of `type` ends; nothing while it is off (or not timed).
  static std::optional<double> BoostEndTime(RewardInfo::RewardAdTypes type);
};

}  // namespace OrvikAds
