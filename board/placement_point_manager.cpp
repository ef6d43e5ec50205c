#include "board/placement_point_manager.h"

#include "board/gear.h"
#include "board/placement_point.h"
#include "board/placement_point_save_handler.h"
#include "engine/log.h"
#include "engine/scene_object.h"

engine::Handle<PlacementPointManager> PlacementPointManager::instance;

PlacementPointSaveHandler* PlacementPointManager::GetPlacementPointSaveHandler() const { return saveHandler.Get(); }

void PlacementPointManager::Init() {
  instance = engine::Handle<PlacementPointManager>(this);
  PlacementPointSaveHandler* handler = saveHandler.Get();
  if (!handler)
    engine::LogError("board \"", Object().Name(), "\" has no save handler; it is neither restored nor saved");
  // Before the save is replayed: a board that starts as authored stores its authored gears.
  for (const auto& h : placementPoints) {
    PlacementPoint* point = h.Get();
    if (point && !point->authoredGear.empty() && (!handler || handler->TakesAuthoredGear(point->ID()))) {
      point->PlaceAuthoredGear();
    }
  }
  if (handler) handler->Init();
}

PlacementPoint* PlacementPointManager::GetRandomPlacementPoint() const {
  for (const auto& h : placementPoints) {
    PlacementPoint* point = h.Get();
    if (point && point->IsFreeFor(nullptr) && point->IsPlaceable()) return point;
  }
  return nullptr;
}

PlacementPoint* PlacementPointManager::FirstFreeNormalPoint() const {
  for (const auto& h : placementPoints) {
    PlacementPoint* point = h.Get();
    if (point && point->GetPointType() == PlacementPointType::normal && point->IsFreeFor(nullptr) &&
        point->IsPlaceable()) {
      return point;
    }
  }
  return nullptr;
}

bool PlacementPointManager::IsAllFull() {
  for (const auto& h : placementPoints) {
    const PlacementPoint* point = h.Get();
    if (!point) continue;
    // The main gear is neither a free point nor a gear the player can join or sell, so it does not
    // keep the game going; counted, a complete main gear would make the game impossible to lose.
    if (point->GetPointType() == PlacementPointType::main) continue;
    if (point->IsFull()) {
      const Gear* gear = point->GetCurrentGear();
      if (gear && gear->IsComplete()) return false;
    } else {
      return false;
    }
  }
  if (loseEvent) loseEvent->InvokeEvent();
  return true;
}

void PlacementPointManager::ReleaseLoseCheck() {
  if (sortingPlacements_ > 0) --sortingPlacements_;
  CheckLossWhenSettled();
}

void PlacementPointManager::CheckLossWhenSettled() {
  if (sortingPlacements_ == 0) IsAllFull();
}

void PlacementPointManager::SetAutoID() {
  std::int32_t i = 0;
  for (const auto& h : placementPoints) {
    if (PlacementPoint* point = h.Get()) point->id = i;
    ++i;
  }
}
