#pragma once
// The gear table: a row of table points beside the board where new gears arrive, three at a
// fill, their part levels drawn from the spawn lists of the current level. While a gear stands on
// the table it cannot be refilled; `canAdd` tells when it is empty.
//
// The table removes only the gears it put there itself and that have not been on the board since.
// Any other gear standing on a table point (one the player put there, or one the board save
// rebuilt at start-up) stays, and a fill puts its new gears on the free table points only, so
// neither a refill nor a restart takes a gear from the player.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"

class Gear;
class GearTableSpawnList;
struct GearTableAssets;
class PlacementPoint;

class GearTable : public engine::Component {
 public:
  /// Gears one fill brings.
  static constexpr int kGearsPerFill = 3;
  /// Seconds of a new gear's slide onto its point, and the delay before a removed gear goes.
  static constexpr float kSlideSeconds = 0.25f;
  static constexpr float kRemoveDelay = 0.25f;

  struct GearTables {
    std::vector<GearTableSpawnList*> GearTableSpawnLists;
  };

  static engine::Handle<GearTable> instance;

  std::vector<engine::Handle<PlacementPoint>> spawnPoints;
  std::vector<GearTables> gearTableSpawnLists;  ///< index = level; higher levels use the last
  std::vector<GearTableSpawnList*> gearTableSpawnListsToLoadRemoteData;
  Orvik::Cref::CrefINT* currentLevel = nullptr;
  engine::Handle<engine::SceneObject> spawnPoint;
  Orvik::Cref::CrefBOOL* canAdd = nullptr;
  Orvik::Cref::CrefBOOL* tutorial = nullptr;
  std::vector<engine::Handle<Gear>> spawnedGears;
  /// The refill signal (the add card raises it); a listener beside the table answers it.
  Orvik::Cref::CrefEvent* spawnGearsOnTable = nullptr;
  /// Keeps the spawn lists alive while the table refers to them.
  std::shared_ptr<const GearTableAssets> assets;

  /// Becomes the instance and lets the spawn lists take remote data.
  void OnCreate() override;

  /// Fills the table (not during the tutorial) and follows its points to keep `canAdd` right.
  void Init();
  /// Removes the table's own gears and puts up to three new ones on the free table points.
  void SpawnNewGears();
  bool isAnyPointFull() const;
  /// The first table point without a gear, or nullptr.
  PlacementPoint* GetFirstEmptyPoint() const;
  void CheckIfFull();
  /// Removes the table's own gears still on its points (after 0.25 s) and frees those points.
  void RemoveAllSpawnedGears();
  void RemoveFromSpawnGearsList(Gear& toRemove);
  void RemoveFromSpawnGearsListWithDestroy(Gear& toRemove);

  /// The spawn lists of a level: the last level's above the last; the first level's below 0.
  const GearTables* TablesFor(std::int32_t level) const;
  /// The part levels of gear n of a fill at the current level.
  std::vector<std::int32_t> ChoosePartLevels(int n);
  /// The gear is one the table put on its point and has not left it for the board.
  bool IsOwnGear(const Gear& gear) const;
};
