#pragma once
// The probe under a dragged gear: finds the free point it would be put on, or the complete gear of
// equal level it would be joined with, and shows the highlight or the merge preview.
#include <cstdint>
#include <glm/vec3.hpp>

#include "board/board_layers.h"
#include "engine/component.h"
#include "engine/handle.h"

class Gear;
class PlacementPoint;

class PlacementChecker : public engine::Component {
 public:
  /// World units the probe reaches from the checker.
  static constexpr float kProbeLength = 10;

  std::uint32_t layerMask = 1u << kPlacementPointLayer;
  engine::Handle<PlacementPoint> lastHoveredPoint;
  engine::Handle<Gear> mergeTarget;
  glm::vec3 tempdirection{0};

  PlacementPoint* GetLastHoveredPlacementPoint() const;
  Gear* GetLastHoveredMergeTarget() const;

  /// One probe from the checker, away from the main camera, for the gear being dragged.
  void CheckForPlacement(Gear& currentGear);
  /// Forgets both results and hides the preview (every lift starts afresh).
  void ClearResults();
};

/// Two complete gears of one level below the highest, the target on a board point: a join makes
/// one gear of the next level.
bool CanJoinGears(const Gear& dragged, const Gear& target);
