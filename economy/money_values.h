#pragma once
// The Cref values of the player's balance, as a level's builder finds them in the registry.
#include "core/cref_brain.h"
#include "core/cref_value.h"

/// The balance's values: the whole-number money and the exact money2 (see MoneyComponent).
struct MoneyValues {
  static constexpr const char* kMoney = "money";
  static constexpr const char* kMoney2 = "money2";

  Orvik::Cref::CrefULONG* money = nullptr;
  Orvik::Cref::CrefFLOAT* money2 = nullptr;

  /// The values of those ids in brain. Any it lacks (or all, without a brain) are values the level
  /// keeps for the whole run, with a warning.
  static MoneyValues From(const Orvik::Cref::CrefBrain* brain);
};
