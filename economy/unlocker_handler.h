#pragma once
// The level's unlockers in their fixed order, whose index is the entry of the saved lists, and the
// relay of the advertised ones' reward. It opens the unlocker a tap hits.
#include <functional>
#include <vector>

#include "economy/unlocker_placement_point.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"

namespace engine {
class SceneObject;
}

class UnlockerHandler : public engine::Component {
 public:
  static engine::Handle<UnlockerHandler> instance;

  /// What the watched ad of an advertised area does; at most one, empty while none waits.
  std::function<void()> OnRewardTaken;
  std::vector<engine::Handle<UnlockerPlacementPoint>> unlockerPlacementPoints;
  std::vector<engine::Handle<UnlockerPlacementPoint>> multiplierPoints;

  /// Becomes the instance.
  void OnCreate() override;
  void OnDestroy() override;

  /// Fills absent saved lists from the authored states, pads short ones, saves, then brings every
  /// unlocker to its saved state; listens to the taps from then on.
  void Init();
  /// Writes the unlocker's state at its index and saves; an unlocker in no list is logged and
  /// nothing is written.
  void CloseAndSaveUnlockedPoint(const UnlockerPlacementPoint& point, UnlockerPlacementPoint::UnlockerType type);
  /// The next reward opens exactly this (earlier subscribers dropped).
  void SubscribeOnRewardTaken(std::function<void()> action);
  /// A rewarded ad for an area was watched: runs the pending reward once.
  void RewardUnlock();
  /// An advertised area waits for its ad.
  bool HasPendingReward() const { return static_cast<bool>(OnRewardTaken); }

 private:
  void OnTapped(engine::SceneObject& hit);

  engine::Subscription tapped_;
};
