#pragma once
// The player's balance. `money2` is the exact balance (fractions included) that gains and spends
// act on; `money` is its whole-number part, what prices are compared with and what the money
// label shows. Both persist as Cref values. `multiplier` is 2 while a double-income grant runs.
//
// The balance is always a finite amount of 0 or more: gains and spends of a negative or
// non-finite amount are refused, a spend larger than the balance leaves 0, and a gain past the
// largest float stops there.
#include <cstdint>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/result.h"
#include "engine/routine.h"

class MoneyComponent : public engine::Component {
 public:
  Orvik::Cref::CrefULONG* money = nullptr;
  Orvik::Cref::CrefFLOAT* money2 = nullptr;
  float multiplier = 1;

  /// Seconds one double-income grant lasts.
  static constexpr float kDoubleIncomeTimer = 30;

  /// Loads money2 and makes money its whole-number part. A saved money2 that is not a finite
  /// amount of 0 or more is logged and replaced by the saved whole-number money.
  void OnCreate() override;
  /// Ends a running double income: its reset stops with the object.
  void OnDisable() override;

  /// Adds to money2 (in float arithmetic, so tiny gains on a huge balance are lost) and saves
  /// both values. Callers pass the gain already multiplied by `multiplier`. A negative or
  /// non-finite amount changes nothing and is logged and returned as the error.
  engine::Status GainMoney(float amount);
  /// Takes a price off money2, leaving 0 when it is larger than the balance (one assignment,
  /// never negative), and saves both values. Does not check affordability; a negative or non-finite amount is refused.
  engine::Status DecreaseMoney(float amount);
  /// money >= price.
  bool CheckMoneyIsSpendable(std::uint64_t price) const;
  /// The same for a float price; false for a negative or non-finite one.
  bool CheckAmountIsSpendable(float price) const;
  std::uint64_t GetCurrentMoney() const;
  float GetMultiplier() const { return multiplier; }
  /// Doubles income for kDoubleIncomeTimer seconds of game time. A grant while one runs
  /// restarts the full duration.
  void ChangeMultiplier();

  /// The whole-number part of an exact balance: truncated toward zero, 0 for anything but a
  /// positive finite amount, the largest ULONG above it.
  static std::uint64_t WholeMoney(float exact);

 private:
  bool HasValues(const char* operation) const;

  engine::RoutineHandle _resetRoutine;
};
