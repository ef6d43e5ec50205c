#pragma once
// The game's level: initialises the board and every gameplay system in one fixed order, each
// step relying on the ones before it.
#include <string>
#include <vector>

#include "board/player_controller.h"
#include "core/level_manager.h"

class GearManager;
class GearPartManager;
class GearProgressHandler;
class GearTable;
class MergeManager;
class MultiplierGearManager;
class PlacementPointManager;
class TutorialManager;
class UnlockerHandler;

class RavelockLevelManager : public Orvik::Core::LevelManager {
 public:
  engine::Handle<PlayerController> playerController;
  engine::Handle<MergeManager> mergeManager;
  engine::Handle<GearManager> gearManager;
  engine::Handle<GearPartManager> gearPartManager;
  engine::Handle<MultiplierGearManager> multiplierGearManager;
  engine::Handle<PlacementPointManager> placementPointManager;
  engine::Handle<GearTable> gearTable;
  engine::Handle<GearProgressHandler> gearProgressHandler;
  engine::Handle<UnlockerHandler> unlockerHandler;
  engine::Handle<TutorialManager> tutorialManager;

  void InitLevel() override;

  /// Before the game quits: puts a lifted gear back on its point and writes the pending saves.
  void PrepareForQuit();
  /// PrepareForQuit on the level in use, if it is this game's level.
  static void PrepareActiveLevelForQuit();

  /// The steps InitLevel went through, in order; a step whose system is missing ends in " (absent)".
  const std::vector<std::string>& InitTrace() const { return initTrace_; }

 private:
  std::vector<std::string> initTrace_;
};
