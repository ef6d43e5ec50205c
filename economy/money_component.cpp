#include "economy/money_component.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/invariant_number.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace {

bool IsAmount(float amount) { return std::isfinite(amount) && amount >= 0; }

engine::Error Refuse(const char* operation, float amount) {
  std::string message = std::string("money: ") + operation + " of " + Orvik::Cref::FormatInvariant(amount) +
                        " refused: not a finite amount of 0 or more; the balance is unchanged";
  engine::LogError(message);
  return engine::Fail(std::move(message));
}

engine::Routine ResetMultiplier(engine::Handle<MoneyComponent> self, float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (MoneyComponent* m = self.Get()) m->multiplier = 1;
}

}  // namespace

std::uint64_t MoneyComponent::WholeMoney(float exact) {
  if (!(exact > 0)) return 0;
  // 2^64 is exact in float; anything from there up does not fit.
  if (exact >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(exact);
}

bool MoneyComponent::HasValues(const char* operation) const {
  if (money && money2) return true;
  engine::LogError("money: ", operation, " on \"", Object().Name(), "\", whose money values are not set");
  return false;
}

void MoneyComponent::OnCreate() {
  if (!HasValues("loading")) return;
  money2->LoadValue();
  const bool exactSaved = money2->SaveRef() != nullptr;
  if (!exactSaved || !IsAmount(money2->Value())) {
    // No usable exact balance (absent, or damaged and set aside, or not an amount): the whole one
    // saved beside it loses at most a fraction. With neither saved this is a first start.
    money->LoadValue();
    if (exactSaved || money->SaveRef()) {
      engine::LogWarning("money: the saved exact balance ",
                         exactSaved
                             ? Orvik::Cref::FormatInvariant(money2->Value()) + " is not a finite amount of 0 or more"
                             : std::string("is missing or damaged"),
                         "; continuing from the saved whole balance ", money->Value());
      money2->SetValue(static_cast<float>(money->Value()));
    }
  }
  // money follows money2, so a missing or damaged money file takes its balance from money2.
  money->SetValue(WholeMoney(money2->Value()));
}

engine::Status MoneyComponent::GainMoney(float amount) {
  if (!HasValues("a gain")) return engine::Fail("money: the money values are not set");
  if (!IsAmount(amount)) return Refuse("a gain", amount);
  float sum = money2->Value() + amount;
  if (!std::isfinite(sum)) sum = std::numeric_limits<float>::max();
  money2->SetValue(sum);
  money->SetValue(WholeMoney(money2->Value()));
  // Inactive, there is no frame to save it later.
  if (!IsActiveAndEnabled() || Time().realTime - _lastSave >= kSaveInterval) {
    SaveBoth();
  } else {
    _savePending = true;
  }
  return engine::Success();
}

engine::Status MoneyComponent::DecreaseMoney(float amount) {
  if (!HasValues("a spend")) return engine::Fail("money: the money values are not set");
  if (!IsAmount(amount)) return Refuse("a spend", amount);
  // Clamped before it is assigned, so no subscriber ever hears a negative balance.
  const float left = money2->Value() - amount;
  money2->SetValue(left < 0 ? 0.0f : left);
  money->SetValue(WholeMoney(money2->Value()));
  SaveBoth();
  return engine::Success();
}

void MoneyComponent::SaveBoth() {
  money2->SaveValue();
  money->SaveValue();
  _savePending = false;
  _lastSave = Time().realTime;
}

void MoneyComponent::SavePending() {
  if (_savePending && money && money2) SaveBoth();
}

void MoneyComponent::OnFrame() {
  if (_savePending && Time().realTime - _lastSave >= kSaveInterval) SavePending();
}

void MoneyComponent::OnFocusChanged(bool focused) {
  if (!focused) SavePending();
}

bool MoneyComponent::CheckMoneyIsSpendable(std::uint64_t price) const { return GetCurrentMoney() >= price; }

bool MoneyComponent::CheckAmountIsSpendable(float price) const {
  if (!IsAmount(price)) return false;
  return static_cast<double>(GetCurrentMoney()) >= static_cast<double>(price);
}

std::uint64_t MoneyComponent::GetCurrentMoney() const { return money ? money->Value() : 0; }

engine::Status MoneyComponent::ChangeMultiplier(float seconds) {
  StopRoutine(_resetRoutine);
  _resetRoutine = StartRoutine(ResetMultiplier(engine::Handle<MoneyComponent>(this), seconds));
  // Without its reset the boost would never end.
  if (!_resetRoutine) {
    std::string message = "money: no double income on \"" + Object().Name() + "\", which is inactive";
    engine::LogWarning(message);
    return engine::Fail(std::move(message));
  }
  multiplier = 2;
  _multiplierEnd = Time().time + seconds;
  return engine::Success();
}

std::optional<double> MoneyComponent::MultiplierEndTime() const {
  if (multiplier == 1 || !_resetRoutine) return std::nullopt;
  return _multiplierEnd;
}

void MoneyComponent::OnDisable() {
  // The reset routine stops with the object; ending the boost here keeps it from lasting forever.
  multiplier = 1;
  SavePending();
}
