#pragma once
// Pays a gear's money into the player's balance (PlayerController::instance -> moneyComponent),
// with a floating text over the gear.
#include <functional>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"

class MoneyGainer : public engine::Component {
 public:
  /// Shows the floating money text over a paying gear; set by the HUD.
  static std::function<void(glm::vec3 at, float money)> showFloatingText;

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
