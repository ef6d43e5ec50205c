#pragma once
// The Cref values the upgrade panel refers to. The panel's own (the add and rewarded card levels,
// the route, the waiting rewarded gear) come from the registry; the level's builder adds those the
// board, the table and the balance already hold.
#include "core/cref_brain.h"
#include "core/cref_value.h"

struct UpgradeValues {
  static constexpr const char* kAddUpgrade = "addUpgrade";
  static constexpr const char* kRewardedAddUpgrade = "rewardedAddUpgrade";
  static constexpr const char* kRouteUpgrade = "routeUpgrade";
  static constexpr const char* kRewardedAddPending = "rewardedAddPending";

  Orvik::Cref::CrefINT* addUpgrade = nullptr;          ///< card 0's level
  Orvik::Cref::CrefINT* incomeUpgrade = nullptr;       ///< card 1's level, which every gear's income reads
  Orvik::Cref::CrefINT* rewardedAddUpgrade = nullptr;  ///< card 2's level (never raised)
  Orvik::Cref::CrefINT* routeUpgrade = nullptr;
  Orvik::Cref::CrefINT* rewardedAddPending = nullptr;
  Orvik::Cref::CrefULONG* money = nullptr;
  Orvik::Cref::CrefINT* gearPartLevel = nullptr;
  Orvik::Cref::CrefBOOL* canAdd = nullptr;
  Orvik::Cref::CrefEvent* spawnGearsOnTable = nullptr;

  /// The panel's own values in brain; any it lacks (or all, without a brain) are values the panel
  /// keeps for the whole run, with a warning. The shared ones are left empty.
  static UpgradeValues From(const Orvik::Cref::CrefBrain* brain);
};
