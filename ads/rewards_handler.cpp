/*
 * Turns a watched ad's reward into calls on the level's own managers. Each grant looks its owner
 * up through a static instance at the moment of the call and returns a failed status when the
 * owner is absent, so the handler keeps no boost state itself. BoostEndTime asks the same owners
 * for their end times, which is how the countdown on a button follows what was really granted. It
 * is static and works without a RewardsHandler in the scene.
 */
#include "ads/rewards_handler.h"

#include <string>

#include "ads/orvik_ads_handler.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/gear_rotator.h"
#include "board/input_handler.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/player_controller.h"
#include "economy/money_component.h"
#include "economy/unlocker_handler.h"
#include "economy/upgrade_card.h"
#include "economy/upgrade_manager.h"
#include "engine/log.h"

namespace OrvikAds {
namespace {

using T = RewardInfo::RewardAdTypes;

// Logs the failure and returns the same text, so a grant can report a missing owner in one
// statement. The message is moved into the result last, after the log has read it.
engine::Error Missing(const char* what, const char* reward) {
  std::string message = std::string("rewards: no ") + what + " in the level; the " + reward + " reward is not granted";
  engine::LogError(message);
  return engine::Fail(std::move(message));
}

// The three durations are fixed at start-up and always there.
float Seconds(T type) { return *RewardInfo::GetTimer(type); }

// Null both when there is no player and when the player has no money component; callers treat the
// two alike.
MoneyComponent* Money() {
  const PlayerController* player = PlayerController::instance.Get();
  return player ? player->GetMoneyComp() : nullptr;
}

}  // namespace

engine::Handle<RewardsHandler> RewardsHandler::Instance;

void RewardsHandler::OnCreate() { Instance = engine::Handle<RewardsHandler>(this); }

void RewardsHandler::OnDestroy() {
  // A newer handler may already have become the instance; clearing it without this check would
  // drop that one.
  if (Instance.Get() == this) Instance = {};
}

engine::Status RewardsHandler::DoubleIncome() {
  MoneyComponent* money = Money();
  if (!money) return Missing("player money", "double-income");
  return money->ChangeMultiplier(Seconds(T::DoubleIncome));
}

engine::Status RewardsHandler::DoubleSpeed() {
  GearRotator* rotator = GearRotator::instance.Get();
  if (!rotator) return Missing("gear rotator", "double-speed");
  return rotator->ChangeMultiplier(Seconds(T::DoubleSpeed));
}

engine::Status RewardsHandler::Autoclick() {
  InputHandler* input = InputHandler::instance.Get();
  if (!input) return Missing("input handler", "auto-click");
  return input->EnableAutoClick(Seconds(T::AutoClick));
}

engine::Status RewardsHandler::GearOffer() {
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  GearManager* gears = GearManager::instance.Get();
  if (!board || !gears) return Missing("board", "gear-offer");
  // The point is sought before the gear is spawned, so a full board leaves no gear without a
  // place. A full board is normal play and is logged as information, not as an error.
  PlacementPoint* point = board->FirstFreeNormalPoint();
  if (!point) {
    engine::LogInfo("rewards: no free board point for the offered gear; nothing is granted");
    return engine::Fail("rewards: no free board point for the offered gear");
  }
  const OrvikAdsHandler* ads = OrvikAdsHandler::Instance.Get();
  // Without an ads handler the gear falls back to level 0.
  const std::int32_t level = ads ? ads->MaxLevelInScene() : 0;
  Gear* gear = gears->SpawnGearWithFullParts(&point->Object(), level, true);
  if (!gear) {
    std::string message = "rewards: no gear of level " + std::to_string(level) + " could be made; nothing is granted";
    engine::LogError(message);
    return engine::Fail(std::move(message));
  }
  point->Occupy(*gear, false);
  gear->MoveToPlacementPoint();
  return engine::Success();
}

engine::Status RewardsHandler::UnlockRow() {
  UnlockerHandler* unlockers = UnlockerHandler::instance.Get();
  if (!unlockers) return Missing("unlocker handler", "row-unlock");
  // RewardUnlock's outcome is not looked at here, so this check is what tells a grant from a
  // request with nothing waiting.
  if (!unlockers->HasPendingReward()) {
    engine::LogInfo("rewards: no advertised area waits for its ad; nothing opens");
    return engine::Fail("rewards: no advertised area waits for its ad");
  }
  unlockers->RewardUnlock();
  return engine::Success();
}

engine::Status RewardsHandler::RewardAdd() {
  const UpgradeManager* upgrades = UpgradeManager::instance.Get();
  UpgradeCard* card = upgrades ? upgrades->GetCard(2) : nullptr;
  if (!card) return Missing("rewarded card", "rewarded-card");
  // Success means the card was told; whether its gear was placed at once is not reported.
  card->OnSucces();
  return engine::Success();
}

std::optional<double> RewardsHandler::BoostEndTime(RewardInfo::RewardAdTypes type) {
  switch (type) {
    case T::DoubleIncome:
      // An absent owner leaves the switch and ends as no end time, the same answer an untimed type
      // gets.
      if (const MoneyComponent* money = Money()) return money->MultiplierEndTime();
      break;
    case T::DoubleSpeed:
      if (const GearRotator* rotator = GearRotator::instance.Get()) return rotator->MultiplierEndTime();
      break;
    case T::AutoClick:
      if (const InputHandler* input = InputHandler::instance.Get()) return input->AutoClickEndTime();
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace OrvikAds
