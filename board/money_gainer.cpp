/*
 * Multiplies a gear's earnings by the player's money multiplier, shows the result as floating text
 * and pays it into the account. The text and the running total come before the account check, so
 * they include money that no account receives.
 */
#include "board/money_gainer.h"

#include "board/gear_manager.h"
#include "board/player_controller.h"
#include "economy/money_component.h"
#include "engine/log.h"
#include "engine/scene_object.h"

void MoneyGainer::GainMoney(float amount) {
  const PlayerController* player = PlayerController::instance.Get();
  MoneyComponent* account = player ? player->GetMoneyComp() : nullptr;
  // Without an account the factor is 1, so 12 is shown and counted as 12.
  const float m = account ? account->GetMultiplier() : 1.0f;
  const float money = m * amount;
  if (GearManager* gears = GearManager::instance.Get()) {
    const engine::SceneObject* at = spawnPos.Get();
    gears->showFloatingText.Emit(at ? at->Position() : Object().Position(), money);
  }
  paid_ += money;
  // A refused amount is logged by the money component and leaves the balance as it was.
  if (account) {
    // Re-arms the error for the next time the account is missing.
    reportedNoAccount_ = false;
    (void)account->GainMoney(money);
  } else if (!reportedNoAccount_) {
    reportedNoAccount_ = true;
    engine::LogError("money: ", money, " paid by a gear with no player account; gears earn nothing until there is one");
  }
}
