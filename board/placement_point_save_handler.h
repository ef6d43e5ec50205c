#pragma once
// Where the board's points save themselves. The board save itself ("/MainSaveLoad.dat") is not
// written yet: this collects the points and counts the saves asked of it, so the callers' saving
// can be checked, and is where the save and the rebuild of the board go.
#include <cstdint>
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"

class PlacementPoint;
class PlacementPointManager;

class PlacementPointSaveHandler : public engine::Component {
 public:
  engine::Handle<PlacementPointManager> placementPointManager;
  Orvik::Cref::CrefBOOL* tutorial = nullptr;
  std::vector<engine::Handle<PlacementPoint>> placementPoints;

  /// Collects the active points on this object and below, in hierarchy order.
  void Init();
  /// Saves one point's record (counted only, for now).
  void SavePlacementPoint(PlacementPoint& placementPoint);
  /// SavePlacementPoint for every collected point, in order.
  void SaveEverythingInHere();

  int InitCalls() const { return initCalls_; }
  int SaveCalls() const { return static_cast<int>(savedIds_.size()); }
  /// The ids of the points saved, in the order the saves were asked for.
  const std::vector<std::int32_t>& SavedIds() const { return savedIds_; }
  int SavesOf(std::int32_t id) const;
  void ClearSaveLog() { savedIds_.clear(); }

 private:
  int initCalls_ = 0;
  std::vector<std::int32_t> savedIds_;
};
