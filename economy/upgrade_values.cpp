/*
 * Looks up the panel's four own values by name and gives a starting value for the ones the
 * registry lacks.
 */
#include "economy/upgrade_values.h"

#include "core/cref_fallback.h"
#include "economy/upgrade_card_rewarded_add.h"

UpgradeValues UpgradeValues::From(const Orvik::Cref::CrefBrain* brain) {
  using Orvik::Cref::CrefINT;
  using Orvik::Cref::FindOrOwnValue;
  UpgradeValues v;
  v.addUpgrade = FindOrOwnValue<CrefINT>(brain, kAddUpgrade, "upgrade panel", 0);
  v.rewardedAddUpgrade = FindOrOwnValue<CrefINT>(brain, kRewardedAddUpgrade, "upgrade panel", 0);
  v.routeUpgrade = FindOrOwnValue<CrefINT>(brain, kRouteUpgrade, "upgrade panel", 0);
  // Starts at kNoPending where the others start at 0, so a fresh value means no gear is waiting.
  v.rewardedAddPending =
      FindOrOwnValue<CrefINT>(brain, kRewardedAddPending, "upgrade panel", UpgradeCardRewardedAdd::kNoPending);
  return v;
}
