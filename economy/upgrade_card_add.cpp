/*
 * Counts the card as maxed, with its price as the text, unless canAdd exists and is true; a
 * purchase fires the refill event.
 */
#include "economy/upgrade_card_add.h"

#include "ui/extends.h"

bool UpgradeCardAdd::isCardMaxed() {
  if (canAdd && canAdd->Value()) {
    textOnCard = "Max";
    return UpgradeCard::isCardMaxed();
  }
  textOnCard = "$" + Orvik::Genericsystems::Extends::ToMoneyString(GetCurrentCost());
  return true;
}

void UpgradeCardAdd::OnSucces() {
  UpgradeCard::OnSucces();
  if (spawnGearsOnTable) spawnGearsOnTable->InvokeEvent();
}
