#pragma once
// Optional board levels: a board made from a template of its own, which can be restarted and
// moved away. The game's level builds its one board directly and does not use these.
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/template_registry.h"

class PlacementPointManager;

class PlacementPointLevel : public engine::Component {
 public:
  engine::Handle<PlacementPointManager> placementPointManager;
  engine::Handle<engine::Component> gearController;

  void Init();
  /// Removes every gear but the main gear and saves every point.
  void RestartThis();
  void DestroyThis(float delay);
  void Reveal() {}
  void Hide() {}
};

class PlacementPointLevelManager : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> exitPoint;
  engine::Handle<engine::SceneObject> enterPoint;
  std::vector<std::string> placementPointLevels;  ///< board-level template names
  Orvik::Cref::CrefINT* placementPointLevel = nullptr;
  engine::Handle<PlacementPointLevel> currentPlacementPointLevel;
  const engine::TemplateRegistry* templates = nullptr;

  void SpawnCurrentPlacementPointLevel();
  /// Sends the board level up to the exit point and destroys it.
  void MoveOldLevelToExit();
  void RestartCurrentLevel();
};
