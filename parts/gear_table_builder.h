#pragma once
// Builds a level's gear table and part-level progress on the table points of its board, wired to
// their Cref values. Nothing is initialised: the level's start-up does that in its fixed order.
#include <memory>

#include "board/board_builder.h"
#include "core/cref_brain.h"
#include "core/cref_value.h"
#include "engine/handle.h"
#include "engine/scene.h"

class GearProgressHandler;
class GearTable;
struct GearTableAssets;

/// The Cref values the table and the progress refer to. The table's level is the part level, so
/// the spawn lists follow the part level as it rises.
struct GearTableValues {
  static constexpr const char* kCanAdd = "canAdd";
  static constexpr const char* kSpawnGearsOnTable = "spawnGearsOnTable";
  static constexpr const char* kGearPartProgress = "gearPartProgress";
  static constexpr const char* kOnGearProgressChange = "onGearProgressChange";

  Orvik::Cref::CrefINT* gearPartLevel = nullptr;
  Orvik::Cref::CrefBOOL* tutorial = nullptr;
  Orvik::Cref::CrefBOOL* canAdd = nullptr;
  Orvik::Cref::CrefEvent* spawnGearsOnTable = nullptr;
  Orvik::Cref::CrefINT* gearPartProgress = nullptr;
  Orvik::Cref::CrefEvent* onGearProgressChange = nullptr;

  /// The values of those ids in brain, sharing the part level and the tutorial flag with the
  /// board's. Any the brain lacks (or all, without a brain) are values kept for the whole run,
  /// with a warning.
  static GearTableValues From(const Orvik::Cref::CrefBrain* brain, const BoardValues& board);
};

struct GearTableLevel {
  engine::Handle<GearTable> gearTable;
  engine::Handle<GearProgressHandler> gearProgressHandler;
};

/// Builds the table on the board's table points (in the board's order) and the progress handler,
/// under parent.
GearTableLevel BuildGearTable(engine::Scene& scene, engine::SceneObject* parent, const Board& board,
                              std::shared_ptr<const GearTableAssets> assets, const GearTableValues& values);
