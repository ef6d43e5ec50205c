#include "board/placement_point_save_handler.h"

#include <algorithm>

#include "board/placement_point.h"
#include "engine/scene_object.h"

void PlacementPointSaveHandler::Init() {
  ++initCalls_;
  std::vector<PlacementPoint*> points;
  Object().GetComponentsInChildren(points, false);
  placementPoints.clear();
  for (PlacementPoint* p : points) placementPoints.emplace_back(p);
}

void PlacementPointSaveHandler::SavePlacementPoint(PlacementPoint& placementPoint) {
  savedIds_.push_back(placementPoint.ID());
}

void PlacementPointSaveHandler::SaveEverythingInHere() {
  for (const auto& h : placementPoints) {
    if (PlacementPoint* p = h.Get()) SavePlacementPoint(*p);
  }
}

int PlacementPointSaveHandler::SavesOf(std::int32_t id) const {
  return static_cast<int>(std::count(savedIds_.begin(), savedIds_.end(), id));
}
