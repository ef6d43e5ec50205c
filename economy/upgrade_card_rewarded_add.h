#pragma once
// The rewarded add card: costs no money. A press asks for a rewarded ad; once it has been watched
// the rewards handler calls OnSucces, which puts a complete gear of the offered level on the first
// free normal point of the board. The offer is drawn again every 12 s, so the level is the one
// shown at the press, not at the grant.
//
// A grant that finds the board full is kept in `rewardedAddPending` (its level; -1 for none, at
// most one, saved) and lands on the first normal point that frees, also after a restart. While one
// waits the card refuses to ask for another ad.
#include <cstdint>

#include "core/cref_value.h"
#include "economy/upgrade_card.h"
#include "engine/random.h"
#include "engine/routine.h"

class PlacementPoint;
class UI_ImageChanger;

class UpgradeCardRewardedAdd : public UpgradeCard {
 public:
  /// Seconds one offer stands.
  static constexpr float kOfferSeconds = 12;
  /// The value of rewardedAddPending when no grant waits.
  static constexpr std::int32_t kNoPending = -1;

  Orvik::Cref::CrefEvent* spawnGearsOnTable = nullptr;  ///< unused by this card
  Orvik::Cref::CrefINT* currentGearPartLevel = nullptr;
  Orvik::Cref::CrefBOOL* canAdd = nullptr;  ///< unused by this card
  engine::Handle<UI_ImageChanger> imageChanger;
  /// The offered gear level.
  std::int32_t tempIndex = 0;
  engine::RoutineHandle imageChangerCor;
  /// The level of a granted gear that found no free point; kNoPending for none. Loaded at creation.
  Orvik::Cref::CrefINT* rewardedAddPending = nullptr;
  /// The offer's draws.
  engine::Random random{1};

  void OnCreate() override;
  /// The base set-up, then the first offer.
  void OnFirstFrame() override;
  /// A panel shown again draws a new offer: its offer routine stopped when the panel was hidden.
  void OnEnable() override;
  /// Places a waiting grant once a point is free, and follows the board filling and emptying.
  void OnFrame() override;

  /// Draws a new offer, shows it and restarts the 12 s offer routine.
  void ImageChanger();
  void ChangeImage(std::int32_t index);
  /// True when the board has no free normal point (or no board).
  bool isCardMaxed() override;
  /// Asks for a rewarded ad for the offer shown, unless the board is full or a grant waits.
  void OnPressed() override;
  /// The ad was watched: the gear of the level pressed for on the first free normal point, or kept
  /// for the first point that frees. Never raises onSucces.
  void OnSucces() override;

  /// The level a grant now would bring: the one pressed for, else the offer.
  std::int32_t GrantLevel() const { return pressedLevel_ >= 0 ? pressedLevel_ : tempIndex; }
  bool HasPending() const { return rewardedAddPending && rewardedAddPending->Value() != kNoPending; }

  /// The first normal point that is free and placeable, or nullptr: a gift never lands on the table
  /// or the main point.
  static PlacementPoint* FirstFreePoint();

 private:
  void RollOffer();
  void SetPending(std::int32_t level);
  bool Place(std::int32_t level, PlacementPoint& point);
  static engine::Routine OfferRoutine(engine::Handle<UpgradeCardRewardedAdd> self);

  std::int32_t pressedLevel_ = -1;
  bool hadFreePoint_ = false;
  bool offering_ = false;  // the first offer has been made
};
