#pragma once
// Pays a gear's money into the player's balance (PlayerController::instance -> moneyComponent),
// with a floating text over the gear: GearManager::instance->showFloatingText, since there is one
// gainer per gear and the manager owns the gears.
#include "engine/component.h"
#include "engine/handle.h"

class MoneyGainer : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> spawnPos;

  /// Pays amount x the player's money multiplier. Without a player's money component the money
  /// is counted here and goes nowhere, with one log line per gear until an account is there again.
  void GainMoney(float amount);

  /// Everything paid through this gainer, after the multiplier.
  double PaidSoFar() const { return paid_; }

 private:
  double paid_ = 0;
  // Told once, not at every payment, until an account is there again.
  bool reportedNoAccount_ = false;
};
