#pragma once
// Builds the board of a level from its assets: the managers, the points with their discs and
// highlights, the gear and part templates, the merge preview, the trash bin, the multiplier gears,
// the locked areas with their handler, and the rotation driver with the tap speed-up.
#include <memory>
#include <vector>

#include "core/cref_brain.h"
#include "core/cref_value.h"
#include "engine/handle.h"
#include "engine/scene.h"

struct BoardAssets;
class GearController;
class GearManager;
class GearPartManager;
class GearRotator;
class GhostGear;
class MergeManager;
class MultiplierGear;
class MultiplierGearManager;
class PlacementPoint;
class PlacementPointManager;
class PlacementPointSaveHandler;
class RotationSpeedHandler;
class ThrashBin;
class UnlockerHandler;
class UnlockerPlacementPoint;

/// The Cref values the board's components refer to.
struct BoardValues {
  static constexpr const char* kGearPartLevel = "gearPartLevel";
  static constexpr const char* kLoseEvent = "loseEvent";
  static constexpr const char* kTutorial = "tutorial";
  static constexpr const char* kIncomeUpgrade = "incomeUpgrade";
  static constexpr const char* kBoardSpeed = "boardSpeed";
  /// Degrees per second of a board speed the board keeps itself.
  static constexpr float kDefaultBoardSpeed = 60;

  Orvik::Cref::CrefINT* gearPartLevel = nullptr;
  Orvik::Cref::CrefEvent* loseEvent = nullptr;
  Orvik::Cref::CrefBOOL* tutorial = nullptr;
  Orvik::Cref::CrefINT* incomeUpgrade = nullptr;
  /// The board speed in degrees per second, shared by the rotation driver and the tap speed-up.
  Orvik::Cref::CrefFLOAT* boardSpeed = nullptr;

  /// The values of those ids in brain. Any it lacks (or all, without a brain) are values the board
  /// keeps for the whole run, with a warning.
  static BoardValues From(const Orvik::Cref::CrefBrain* brain);
};

struct Board {
  engine::Handle<engine::SceneObject> root;
  engine::Handle<MergeManager> mergeManager;
  engine::Handle<GearManager> gearManager;
  engine::Handle<GearPartManager> gearPartManager;
  engine::Handle<MultiplierGearManager> multiplierGearManager;
  engine::Handle<PlacementPointManager> placementPointManager;
  engine::Handle<PlacementPointSaveHandler> saveHandler;
  engine::Handle<GhostGear> ghostGear;
  engine::Handle<ThrashBin> thrashBin;
  engine::Handle<GearRotator> gearRotator;
  engine::Handle<GearController> gearController;
  engine::Handle<RotationSpeedHandler> rotationSpeedHandler;
  std::vector<engine::Handle<MultiplierGear>> multiplierGears;
  std::vector<engine::Handle<PlacementPoint>> points;  ///< in the board's order
  engine::Handle<UnlockerHandler> unlockerHandler;
  std::vector<engine::Handle<UnlockerPlacementPoint>> unlockers;  ///< in the content's order

  /// The point with this id, or nullptr.
  PlacementPoint* Point(std::int32_t id) const;
};

/// Builds the board under parent. The managers are not initialised: the level start-up does that
/// (MergeManager, GearManager, GearPartManager, MultiplierGearManager, PlacementPointManager,
/// UnlockerHandler).
Board BuildBoard(engine::Scene& scene, engine::SceneObject* parent, std::shared_ptr<const BoardAssets> assets,
                 const BoardValues& values);

/// Initialises the board's managers in the level's order, for boards built outside a level.
void InitBoard(const Board& board);
