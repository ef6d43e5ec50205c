/*
 * Starts, restarts and removes a board through handles that may have gone empty; a call whose
 * target is missing is skipped. The manager makes the level from the template name at the current
 * index and keeps only a handle to it, which its restart and exit moves then work on.
 */
#include "board/placement_point_level.h"

#include "board/gear_manager.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"

void PlacementPointLevel::Init() {
  if (PlacementPointManager* board = placementPointManager.Get()) board->Init();
}

void PlacementPointLevel::RestartThis() {
  // The gears go before the save, so the records are taken from the board without them.
  if (GearManager* gears = GearManager::instance.Get()) gears->DestroyAll();
  const PlacementPointManager* board = placementPointManager.Get();
  if (PlacementPointSaveHandler* save = board ? board->GetPlacementPointSaveHandler() : nullptr) {
    save->SaveEverythingInHere();
  }
}

void PlacementPointLevel::DestroyThis(float delay) { GetScene().DestroyAfter(Object(), delay); }

void PlacementPointLevelManager::SpawnCurrentPlacementPointLevel() {
  const int index = placementPointLevel ? placementPointLevel->Value() : 0;
  // With three names, indexes 0 to 2 pass.
  if (!templates || index < 0 || index >= static_cast<int>(placementPointLevels.size())) {
    engine::LogError("board levels: no board level ", index, " to create");
    return;
  }
  engine::Handle<engine::SceneObject> made =
      templates->Instantiate(GetScene(), placementPointLevels[static_cast<std::size_t>(index)]);
  engine::SceneObject* object = made.Get();
  currentPlacementPointLevel =
      engine::Handle<PlacementPointLevel>(object ? object->GetComponent<PlacementPointLevel>() : nullptr);
}

void PlacementPointLevelManager::MoveOldLevelToExit() {
  PlacementPointLevel* level = currentPlacementPointLevel.Get();
  if (!level) return;
  const engine::SceneObject* exit = exitPoint.Get();
  // Without an exit point the level stays at its own height and is still destroyed.
  const float height = exit ? exit->Position().y : level->Object().Position().y;
  GetScene().Tweens().TweenPositionAxis(level->Object(), 1, height, 0.25f);
  // Destruction is set 0.01 s after the 0.25 s tween ends, so the object outlives its movement.
  level->DestroyThis(0.26f);
}

void PlacementPointLevelManager::RestartCurrentLevel() {
  if (PlacementPointLevel* level = currentPlacementPointLevel.Get()) level->RestartThis();
}
