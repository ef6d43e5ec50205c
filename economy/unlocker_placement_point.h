#pragma once
// A locked area over a group of points or over a multiplier gear. A tap pays its price (or, when
// it is advertised, offers a rewarded ad); opening it bursts the lid away, frees its points and
// records the change through the handler. Locked: lid and badge shown, collider on, points not
// placeable. Open: lid hidden, collider off, points placeable. It never locks again.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/graphics/particle_burst.h"
#include "engine/handle.h"

class MultiplierGear;
class PlacementPoint;
class UI_FloatingText;
namespace engine {
class Collider;
namespace ui {
class Label;
}
}  // namespace engine

class UnlockerPlacementPoint : public engine::Component {
 public:
  enum class UnlockerType { placementPoint = 0, multiplierPoint = 1 };

  static constexpr const char* kNotEnoughMoney = "Not Enough money!";

  /// Still locked; the authored value is the state of a new game.
  bool isUnlockable = true;
  /// Opened by a rewarded ad instead of money.
  bool isAdvertable = false;
  std::uint64_t openPrice = 0;
  engine::Handle<engine::SceneObject> root;
  /// The badge the press and refusal animations shake.
  engine::Handle<engine::SceneObject> priceRoot;
  engine::Handle<engine::SceneObject> freeImage;
  engine::Handle<engine::SceneObject> priceImage;
  engine::Handle<engine::Collider> collider;
  engine::Handle<engine::ui::Label> priceText;
  UnlockerType type = UnlockerType::placementPoint;
  engine::Handle<MultiplierGear> multiplierGear;
  std::vector<engine::Handle<PlacementPoint>> hidingPlacementPoint;
  engine::ParticleBurstDef unlockBlast;
  /// The refusal text on screen for this area, if any.
  engine::Handle<UI_FloatingText> temptext;

  /// Shows the badge and locks the points, or opens at once without a burst.
  void Init(bool isUnlockable);
  /// The tap: pays, or offers the rewarded ad and waits for RewardUnlock.
  void UnlockMe();
  /// Pays and opens, or refuses with the shake and the notice when money is short.
  void BuyUnlocker();
  /// The reward of the ad: opens without paying.
  void RewardedUnlocker();
  void BuyAndCloseUnlocker();
  /// Frees the points and switches the collider off; the lid goes at once at start-up, otherwise
  /// with a burst and a shrink.
  void CloseUnlocker(bool isInit);
  void PressAnim();
  void CantPressAnim();

  /// Seconds the lid takes to shrink away.
  static constexpr float kCloseSeconds = 0.4f;
};
