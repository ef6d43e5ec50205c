#pragma once
// The player's balance. `money2` is the exact balance (fractions included) that gains and spends
// act on; `money` is its whole-number part, what prices are compared with and what the money
// label shows. Both persist as Cref values. `multiplier` is 2 while a double-income grant runs.
//
// The balance is always a finite amount of 0 or more: gains and spends of a negative or
// non-finite amount are refused, a spend larger than the balance leaves 0, and a gain past the
// largest float stops there.
//
// Saving: a spend saves both values at once. Gains, which come every second from every turning
// gear, save at once when the last save is kSaveInterval real seconds old, and otherwise mark the
// balance for a save that follows as soon as that interval is over; the balance is also saved when
// the window loses focus and when the component goes (level destroyed, game quit). A crash loses at
// most the gains of the last kSaveInterval seconds.
#include <cstdint>
#include <optional>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/result.h"
#include "engine/routine.h"

class MoneyComponent : public engine::Component {
 public:
  Orvik::Cref::CrefULONG* money = nullptr;
  Orvik::Cref::CrefFLOAT* money2 = nullptr;
  float multiplier = 1;

  /// Real seconds between two saves of gains.
  static constexpr float kSaveInterval = 0.5f;

  /// Loads money2 and makes money its whole-number part. A saved money2 that is not a finite
  /// amount of 0 or more is logged and replaced by the saved whole-number money.
  void OnCreate() override;
  /// Ends a running double income (its reset stops with the object) and saves a pending gain.
  void OnDisable() override;
  /// Saves a pending gain once its interval is over.
  void OnFrame() override;
  /// Saves a pending gain when the window loses focus.
  void OnFocusChanged(bool focused) override;

  /// Adds to money2 (in float arithmetic, so tiny gains on a huge balance are lost); both values
  /// are saved at once or within kSaveInterval (see above). Callers pass the gain already
  /// multiplied by `multiplier`. A negative or non-finite amount changes nothing and is logged and
  /// returned as the error.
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
  /// Doubles income for `seconds` of game time. A grant while one runs restarts the full
  /// duration. Refused (and logged) on an inactive object, whose reset could never run.
  engine::Status ChangeMultiplier(float seconds);
  /// Game time at which the running double income ends; nothing while none runs.
  std::optional<double> MultiplierEndTime() const;

  /// The whole-number part of an exact balance: truncated toward zero, 0 for anything but a
  /// positive finite amount, the largest ULONG above it.
  static std::uint64_t WholeMoney(float exact);

  /// Saves a pending gain now; nothing when none waits.
  void SavePending();
  /// A gain waits to be saved.
  bool HasPendingSave() const { return _savePending; }

 private:
  bool HasValues(const char* operation) const;
  void SaveBoth();

  engine::RoutineHandle _resetRoutine;
  double _multiplierEnd = 0;
  bool _savePending = false;
  double _lastSave = -1e300;  // real time of the last save
};
