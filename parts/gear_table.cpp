/*
 * Fills the table's points with new gears and tracks which of them still belong to the table.
 * SpawnNewGears first clears its own gears, then for each free point chooses part levels, spawns a
 * gear, attaches the parts and saves the point. spawnedGears decides ownership: a gear leaves that
 * list once it is placed, and later refills then spare it. CheckIfFull keeps canAdd in step with
 * the points.
 */
#include "parts/gear_table.h"

#include <algorithm>

#include "board/draggable.h"
#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "parts/gear_table_spawn_list.h"

engine::Handle<GearTable> GearTable::instance;

void GearTable::OnCreate() {
  instance = engine::Handle<GearTable>(this);
  for (GearTableSpawnList* list : gearTableSpawnListsToLoadRemoteData) {
    if (list) list->LoadRemoteData();
  }
}

void GearTable::Init() {
  if (tutorial && tutorial->Value()) {
    if (canAdd) canAdd->SetValue(true);
  } else {
    SpawnNewGears();
  }
  // The checks are attached after the first fill, which ends with its own CheckIfFull. They hold a
  // handle and not a plain pointer, because the points may outlive the table.
  const engine::Handle<GearTable> self(this);
  for (const auto& h : spawnPoints) {
    PlacementPoint* point = h.Get();
    if (!point) continue;
    auto check = [self] {
      if (GearTable* table = self.Get()) table->CheckIfFull();
    };
    point->OnOccupy.Add(check);
    point->OnEmpty.Add(check);
  }
}

bool GearTable::isAnyPointFull() const {
  return std::any_of(spawnPoints.begin(), spawnPoints.end(), [](const auto& h) {
    const PlacementPoint* p = h.Get();
    return p && p->IsFull();
  });
}

PlacementPoint* GearTable::GetFirstEmptyPoint() const {
  for (const auto& h : spawnPoints) {
    PlacementPoint* p = h.Get();
    if (p && p->IsFreeFor(nullptr)) return p;
  }
  return nullptr;
}

void GearTable::CheckIfFull() {
  // One full point is enough to turn canAdd off; it turns on again only when no point is full.
  if (canAdd) canAdd->SetValue(!isAnyPointFull());
}

bool GearTable::IsOwnGear(const Gear& gear) const {
  const engine::Handle<Gear> h(&gear);
  return std::find(spawnedGears.begin(), spawnedGears.end(), h) != spawnedGears.end();
}

void GearTable::RemoveAllSpawnedGears() {
  for (const auto& h : spawnPoints) {
    PlacementPoint* point = h.Get();
    if (!point) continue;
    if (Gear* gear = LiveGear(point->currentGear)) {
      // The player's gear keeps its place; one whose home is elsewhere now only leaves the point.
      if (!IsOwnGear(*gear) && point->StandingGear() == gear) continue;
      if (IsOwnGear(*gear)) RemoveFromSpawnGearsListWithDestroy(*gear);
    }
    // The point is freed at once although the gear itself is destroyed only after kRemoveDelay, so
    // the fill that follows can use it.
    point->SetEmpty();
  }
}

void GearTable::RemoveFromSpawnGearsList(Gear& toRemove) {
  const engine::Handle<Gear> h(&toRemove);
  // Also sweeps out handles whose gears are already gone.
  std::erase_if(spawnedGears, [&h](const engine::Handle<Gear>& g) { return g == h || !g; });
  // Drops every callback on onPlaced, so the table hears nothing of the gear's later placements.
  toRemove.onPlaced.Clear();
}

void GearTable::RemoveFromSpawnGearsListWithDestroy(Gear& toRemove) {
  RemoveFromSpawnGearsList(toRemove);
  toRemove.DestroyInTime(kRemoveDelay);
}

const GearTable::GearTables* GearTable::TablesFor(std::int32_t level) const {
  if (gearTableSpawnLists.empty()) return nullptr;
  const auto last = static_cast<std::int32_t>(gearTableSpawnLists.size()) - 1;
  // Levels past the last entry reuse it: with 3 entries, level 7 takes index 2. The check for an
  // empty vector has to come first, since the upper bound would be -1.
  return &gearTableSpawnLists[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

// An empty result means that no gear should be brought for this turn.
std::vector<std::int32_t> GearTable::ChoosePartLevels(int n) {
  const std::int32_t level = currentLevel ? currentLevel->Value() : 0;
  const GearTables* tables = TablesFor(level);
  const std::vector<GearTableSpawnList*>* assets = tables ? &tables->GearTableSpawnLists : nullptr;
  if (!assets || assets->empty()) {
    engine::LogError("gear table: no spawn lists for level ", level, "; no gear brought");
    return {};
  }
  engine::Random& random = GetScene().Rng();
  if (level <= 0) {
    // The tutorial's table: gear n carries the n-th list of the first asset, with no chance.
    const GearTableSpawnList* asset = assets->front();
    if (!asset || asset->spawnList.empty()) {
      engine::LogError("gear table: the first spawn list of level 0 is empty; no gear brought");
      return {};
    }
    // Wraps around when there are too few lists: with 2 lists, gear 2 takes list 0.
    const std::size_t at = static_cast<std::size_t>(n) % asset->spawnList.size();
    if (at != static_cast<std::size_t>(n)) {
      engine::LogWarning("gear table: level 0 has ", asset->spawnList.size(), " lists for gear ", n, "; it takes list ",
                         at);
    }
    return asset->spawnList[at].partsToSpawn;
  }
  // The upper bounds leave the last entry out, as the authored tables expect: with one entry the
  // index is 0, with three it is 0 or 1.
  const int i = random.Range(0, static_cast<int>(assets->size()) - 1);
  const GearTableSpawnList* asset = (*assets)[static_cast<std::size_t>(i)];
  if (!asset || asset->spawnList.empty()) {
    engine::LogError("gear table: spawn list ", i, " of level ", level, " is empty; no gear brought");
    return {};
  }
  const int j = random.Range(0, static_cast<int>(asset->spawnList.size()) - 1);
  return asset->spawnList[static_cast<std::size_t>(j)].partsToSpawn;
}

void GearTable::SpawnNewGears() {
  RemoveAllSpawnedGears();
  GearManager* manager = GearManager::instance.Get();
  if (!manager) {
    engine::LogError("gear table: no gear manager; the table stays empty");
    CheckIfFull();
    return;
  }
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  PlacementPointSaveHandler* save = board ? board->GetPlacementPointSaveHandler() : nullptr;
  const engine::Handle<GearTable> self(this);
  for (int n = 0; n < kGearsPerFill; ++n) {
    // Asked again on each turn, because the gear of the turn before now occupies its point.
    PlacementPoint* point = GetFirstEmptyPoint();
    if (!point) break;  // the player's gears hold the rest of the table
    const std::vector<std::int32_t> levels = ChoosePartLevels(n);
    // Nothing has been placed yet, so the same point stays free for the next turn.
    if (levels.empty()) continue;
    Gear* gear = manager->SpawnGear(spawnPoint.Get(), false);
    if (!gear) break;
    point->Occupy(*gear, true);
    if (Draggable* draggable = gear->GetDraggable()) draggable->SetStartPoint(&point->Object());
    gear->MoveToPlacementPoint();
    for (std::int32_t level : levels) gear->SpawnGearPartOnThis(level);
    // Part levels that do not exist add no part, so a gear with at least one valid level is kept.
    // Without any, the gear has to leave the point before it is destroyed, or the point would stay
    // taken.
    if (gear->PartCount() == 0) {
      engine::LogError("gear table: none of the part levels of gear ", n, " exists; no gear brought");
      gear->LeavePoint();
      gear->DestroySelf();
      continue;
    }
    // Listed only after the part check, so a rejected gear never counts as the table's own.
    spawnedGears.emplace_back(gear);
    const engine::Handle<Gear> placed(gear);
    // Both handles are resolved when the gear is placed, as the table or the gear may be gone by
    // then.
    gear->onPlaced.Add([self, placed] {
      GearTable* table = self.Get();
      if (!table) return;
      table->CheckIfFull();
      // On the board it is the player's gear: the table never removes it again.
      if (Gear* g = placed.Get()) table->RemoveFromSpawnGearsList(*g);
    });
    GetScene().Tweens().TweenLocalPosition(gear->Object(), glm::vec3(0), kSlideSeconds);
    // A table point saves itself only at the end of its placement, 200 ms on; save it now with
    // its parts, so a restart in between finds the gear as it is.
    if (save) save->SavePlacementPoint(*point);
  }
  // Also needed when the loop placed nothing or stopped early, so that canAdd matches the points.
  CheckIfFull();
}
