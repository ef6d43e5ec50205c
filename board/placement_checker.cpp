/*
 * Works out what a dragged gear would do if it were dropped now. CheckForPlacement casts one ray
 * and leaves at most one of two results, a free point or a gear to merge with, which the getters
 * hand out. CanJoinGears holds the merge rule, and the ghost gear is the preview of a merge.
 */
#include "board/placement_checker.h"

#include <glm/geometric.hpp>

#include "board/gear.h"
#include "board/ghost_gear.h"
#include "board/placement_point.h"
#include "board/raycast_controller.h"
#include "engine/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"
#include "parts/gear_part.h"
#include "parts/gear_part_manager.h"

bool CanJoinGears(const Gear& dragged, const Gear& target) {
  if (&dragged == &target || !dragged.IsComplete() || !target.IsComplete()) return false;
  const PlacementPoint* point = target.GetCurrentPlacementPoint();
  if (!point || point->GetPointType() == PlacementPointType::main) return false;
  const GearPart* a = dragged.GetGearPartsOnThis().front().Get();
  const GearPart* b = target.GetGearPartsOnThis().front().Get();
  // The highest level has nothing above it to become: with 8 levels, 0 to 7, two gears of level 6
  // can join and two of level 7 cannot.
  return a && b && a->level == b->level && a->level < CurrentPartLevelCount() - 1;
}

PlacementPoint* PlacementChecker::GetLastHoveredPlacementPoint() const { return lastHoveredPoint.Get(); }
Gear* PlacementChecker::GetLastHoveredMergeTarget() const { return mergeTarget.Get(); }

void PlacementChecker::ClearResults() {
  lastHoveredPoint = nullptr;
  mergeTarget = nullptr;
  if (GhostGear* ghost = GhostGear::instance.Get()) ghost->Hide();
}

void PlacementChecker::CheckForPlacement(Gear& currentGear) {
  const engine::Camera* cam = RaycastController::MainCamera(GetScene());
  const glm::vec3 from = Object().Position();
  const glm::vec3 offset = cam ? from - cam->Object().Position() : glm::vec3(0);
  const float distance = glm::length(offset);
  // Without a camera, or with the checker almost on top of it, there is no direction to normalise,
  // and dividing by a length near 0 would give a useless one.
  tempdirection = distance > 1e-5f ? offset / distance : glm::vec3(0);
  PlacementPoint* candidate = nullptr;
  const auto hit = GetScene().Physics().Raycast(engine::Ray{from, tempdirection}, kProbeLength, layerMask);
  if (PlacementPoint* p = hit && hit->collider ? hit->collider->Object().GetComponent<PlacementPoint>() : nullptr) {
    // The tutorial's blocked points leave the last result standing.
    if (!p->Interactable()) return;
    if (p->IsFull()) {
      Gear* there = LiveGear(p->currentGear);
      if (there && CanJoinGears(currentGear, *there)) {
        mergeTarget = engine::Handle<Gear>(there);
        if (GhostGear* ghost = GhostGear::instance.Get()) ghost->GetIntoPos(there->Object().Position());
        lastHoveredPoint = nullptr;
        return;
      }
      // A full point whose gear cannot be joined leaves the candidate null, so both results are
      // cleared below.
      p->PlayPunchRotate();
    } else if (p->IsPlaceable() && p->IsFreeFor(&currentGear)) {
      p->RevealHoverObject();
      candidate = p;
    }
  }
  lastHoveredPoint = engine::Handle<PlacementPoint>(candidate);
  if (GhostGear* ghost = GhostGear::instance.Get()) ghost->Hide();
  mergeTarget = nullptr;
}
