#include "economy/money_values.h"

#include "core/cref_fallback.h"

MoneyValues MoneyValues::From(const Orvik::Cref::CrefBrain* brain) {
  // The balance still saves and loads under its id, but nothing that walks the registry sees it.
  const Orvik::Cref::ValueAsker level{"level", "the player's money is kept outside the registry"};
  MoneyValues v;
  v.money = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefULONG>(brain, kMoney, level, std::uint64_t{0});
  v.money2 = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefFLOAT>(brain, kMoney2, level, 0.0f);
  return v;
}
