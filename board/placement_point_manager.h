#pragma once
// The board in use: its points in a fixed order, the lose check and the save handler.
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"

class PlacementPoint;
class PlacementPointSaveHandler;

class PlacementPointManager : public engine::Component {
 public:
  static engine::Handle<PlacementPointManager> instance;

  std::vector<engine::Handle<PlacementPoint>> placementPoints;
  Orvik::Cref::CrefEvent* loseEvent = nullptr;
  engine::Handle<PlacementPointSaveHandler> saveHandler;

  const std::vector<engine::Handle<PlacementPoint>>& GetPlacementPoints() const { return placementPoints; }
  PlacementPointSaveHandler* GetPlacementPointSaveHandler() const;

  /// Becomes the board in use and lets the save handler rebuild the saved board.
  void Init();
  /// The earliest free, unlocked point in list order, or nullptr; a point kept for a lifted gear
  /// is not free.
  PlacementPoint* GetRandomPlacementPoint() const;
  /// The same among the normal points only: where a gift lands, never on the table or the main point.
  PlacementPoint* FirstFreeNormalPoint() const;
  /// The lose check: true (and loseEvent raised) when no point is free and no gear is complete.
  bool IsAllFull();
  /// A checking placement holds the lose check until its sorting pass has ended: the pass may
  /// complete a gear or free a point.
  void HoldLoseCheck() { ++sortingPlacements_; }
  /// Ends a hold; the last one runs the lose check on the settled board.
  void ReleaseLoseCheck();
  /// The lose check now, unless a placement is still sorting (the end of its pass runs it).
  void CheckLossWhenSettled();
  /// Gives every point its list index as id.
  void SetAutoID();

 private:
  int sortingPlacements_ = 0;
};
