#pragma once
// The add card: refills the gear table, and can be bought only while the table is empty. While a
// gear stands on the table it shows its price greyed and refuses.
#include "core/cref_value.h"
#include "economy/upgrade_card.h"

class UpgradeCardAdd : public UpgradeCard {
 public:
  /// The table's refill signal.
  Orvik::Cref::CrefEvent* spawnGearsOnTable = nullptr;
  /// The table's "empty" value; the card's look follows it (through a listener).
  Orvik::Cref::CrefBOOL* canAdd = nullptr;

  bool isCardMaxed() override;
  /// onSucces, then the table refills.
  void OnSucces() override;
};
