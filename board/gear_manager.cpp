/*
 * Makes gears from templates, seats parts on them and takes gears off the board again. The
 * functions that fill a gear check the part levels against GearPartManager before they spawn, so a
 * refused request leaves no empty gear behind. The list holds handles that can outlive their gear,
 * so selling and destroying resolve them through LiveGear first. Removal empties the point, then
 * unlists the gear, then destroys it; selling stops after the first two and hands the live gears
 * to the caller.
 */
#include "board/gear_manager.h"

#include <algorithm>

#include "board/gear.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "parts/gear_part.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_part_point.h"

engine::Handle<GearManager> GearManager::instance;

Gear* GearManager::Instantiate(const std::string& templateName, engine::SceneObject* parent) {
  if (!templates) {
    engine::LogError("gear manager: no templates to make \"", templateName, "\" from");
    return nullptr;
  }
  engine::Handle<engine::SceneObject> made = templates->Instantiate(GetScene(), templateName, parent);
  engine::SceneObject* object = made.Get();
  Gear* gear = object ? object->GetComponent<Gear>() : nullptr;
  // An object without a Gear would stay in the scene with no one to remove it, so it is destroyed
  // here. When the template made no object at all, nullptr is returned without this log line.
  if (object && !gear) {
    engine::LogError("gear manager: template \"", templateName, "\" made no gear");
    GetScene().Destroy(*object);
  }
  return gear;
}

Gear* GearManager::SpawnGear(engine::SceneObject* parent, bool addToList) {
  if (gearsToSpawn.empty()) {
    engine::LogError("gear manager: no gear template");
    return nullptr;
  }
  Gear* gear = Instantiate(gearsToSpawn.front(), parent);
  // A gear kept off the list is out of reach for DestroyAll, which walks only spawnedGears;
  // SellAllCompleted still finds it through its point.
  if (gear && addToList) spawnedGears.emplace_back(gear);
  return gear;
}

Gear* GearManager::SpawnMainGear(engine::SceneObject* parent) { return Instantiate(mainGearTemplate, parent); }

Gear* GearManager::SpawnGearWithFullParts(engine::SceneObject* parent, std::int32_t partLevel, bool ismerge) {
  const GearPartManager* parts = GearPartManager::instance.Get();
  if (!parts || !parts->IsPartLevel(partLevel)) {
    engine::LogError("gear manager: no complete gear of part level ", partLevel, " (levels are 0 to ",
                     CurrentPartLevelCount() - 1, ")");
    return nullptr;
  }
  Gear* gear = SpawnGear(parent, true);
  if (!gear) return nullptr;
  // Six equal levels make the gear complete: partLevel 4 gives 4, 4, 4, 4, 4, 4.
  SnapParts(*gear, *parts, std::vector<std::int32_t>(Gear::kMaxParts, partLevel));
  // Hidden before the signal, so a listener of mergeHasDone meets a listed, filled gear that is
  // not yet active. Without ismerge it is shown again within this same call.
  gear->Object().SetActive(false);
  if (tutorialBool && tutorialBool->Value()) mergeHasDone.Emit();
  if (ismerge) {
    RevealGear(*gear, kMergeRevealMs);
  } else {
    gear->Object().SetActive(true);
  }
  return gear;
}

void GearManager::SnapParts(Gear& gear, const GearPartManager& parts, const std::vector<std::int32_t>& levels) {
  for (std::int32_t level : levels) {
    GearPart* part = parts.CreateGearPart(level, &gear.Object());
    GearPartPoint* point = gear.GetFirstEmptyPoint();
    if (!part || !point) break;
    // Occupied before the next round asks for the first empty point, so that two parts do not get
    // the same one.
    point->Occupy(*part);
    gear.AddGearPart(*part);
    part->SnapToNewGear(*point);
  }
}

Gear* GearManager::SpawnGearInPlace(engine::SceneObject* parent, const std::vector<std::int32_t>& partLevels) {
  const GearPartManager* parts = GearPartManager::instance.Get();
  const std::vector<std::int32_t> levels = UsableLevels(partLevels);
  if (!parts || levels.empty()) return nullptr;
  Gear* gear = SpawnGear(parent, true);
  if (gear) SnapParts(*gear, *parts, levels);
  return gear;
}

std::vector<std::int32_t> GearManager::UsableLevels(const std::vector<std::int32_t>& partLevels) {
  const GearPartManager* parts = GearPartManager::instance.Get();
  std::vector<std::int32_t> levels;
  for (std::int32_t level : partLevels) {
    // The level is checked before the count, so a level that does not exist uses up no place. From
    // 2, 99, 2, 3, 3, 1, 1, 0 the 99 is dropped, six levels are kept and the last 0 is left out as
    // a seventh part.
    if (!parts || !parts->IsPartLevel(level)) {
      engine::LogError("gear manager: part level ", level, " left out of a gear (levels are 0 to ",
                       CurrentPartLevelCount() - 1, ")");
    } else if (static_cast<int>(levels.size()) == Gear::kMaxParts) {
      engine::LogError("gear manager: a gear holds six parts; part of level ", level, " left out");
    } else {
      levels.push_back(level);
    }
  }
  return levels;
}

Gear* GearManager::SpawnGearWithParts(engine::SceneObject* parent, const std::vector<std::int32_t>& partLevels) {
  const GearPartManager* parts = GearPartManager::instance.Get();
  const std::vector<std::int32_t> levels = UsableLevels(partLevels);
  // Also covers a missing GearPartManager: UsableLevels then drops every level, so past this line
  // parts is not null and the loop may use it unchecked.
  if (levels.empty()) return nullptr;
  Gear* gear = SpawnGear(parent, true);
  if (!gear) return nullptr;
  for (std::int32_t level : levels) {
    GearPart* part = parts->CreateGearPart(level, &gear->Object());
    GearPartPoint* point = gear->GetFirstEmptyPoint();
    if (!part || !point) break;
    point->Occupy(*part);
    // Takes the place of the AddGearPart and SnapToNewGear calls in SnapParts: the part flies to
    // its point instead of starting there.
    part->MoveToNewGear(*point);
  }
  return gear;
}

void GearManager::RevealGear(Gear& gear, int msDelay) {
  GetScene().StartAsync(RevealRoutine(engine::Handle<Gear>(&gear), msDelay));
}

// Takes a handle by value, because the gear may be joined, sold or destroyed during the wait; a
// gear that is gone by then is left alone.
engine::Routine GearManager::RevealRoutine(engine::Handle<Gear> gear, int msDelay) {
  co_await engine::WaitMilliseconds{msDelay};
  if (Gear* g = LiveGear(gear)) g->Object().SetActive(true);
}

std::vector<Gear*> GearManager::SellAllCompleted() {
  // Every complete gear on a normal point of the board goes, however it came there (a table gear
  // placed this run is not listed): the listed ones first, in list order, then the rest in board
  // order. A table point, the main point and the bin keep theirs.
  std::vector<engine::Handle<Gear>> onBoard;
  if (const PlacementPointManager* board = PlacementPointManager::instance.Get()) {
    for (const auto& p : board->GetPlacementPoints()) {
      const PlacementPoint* point = p.Get();
      if (point && point->GetPointType() == PlacementPointType::normal && LiveGear(point->currentGear)) {
        onBoard.push_back(point->currentGear);
      }
    }
  }
  // With onBoard holding U, A, B and spawnedGears holding B, A, the result is B, A, U. The search
  // in the second loop keeps a listed gear from entering twice.
  std::vector<engine::Handle<Gear>> gears;
  for (const auto& h : spawnedGears) {
    if (std::ranges::find(onBoard, h) != onBoard.end()) gears.push_back(h);
  }
  for (const auto& h : onBoard) {
    if (std::ranges::find(gears, h) == gears.end()) gears.push_back(h);
  }
  std::vector<Gear*> sold;
  for (const auto& h : gears) {
    Gear* gear = LiveGear(h);
    // Lifted, mid-join or gone (emptying a point runs callbacks): selling it too would send a
    // star for a gear that stays, or none.
    if (!gear || !gear->IsComplete() || !gear->StandsOnPoint()) continue;
    gear->LeavePoint();
    // The loop walks the local vector gears, so erasing from spawnedGears here disturbs no
    // iteration.
    std::erase(spawnedGears, h);
    // Nothing may pick it up on its way out: dropped again, its point would hold a gear that goes.
    if (engine::Collider* body = gear->draggableCollider.Get()) body->SetEnabled(false);
    gear->DisableAllPartColliders();
    gear->canRotate = false;
    sold.push_back(gear);
  }
  return sold;
}

void GearManager::DestroyAll() {
  // Works on a copy, because DestroyGear erases from spawnedGears during the walk.
  const std::vector<engine::Handle<Gear>> gears = spawnedGears;
  for (const auto& h : gears) {
    Gear* gear = LiveGear(h);
    const PlacementPoint* point = gear ? gear->GetCurrentPlacementPoint() : nullptr;
    // A gear without a point, such as one in the middle of a join, is skipped as well.
    if (point && point->GetPointType() != PlacementPointType::main) DestroyGear(gear);
  }
}

void GearManager::DestroyGear(Gear* gear) {
  // The object lives on to the end of the frame after DestroySelf, so IsDestroyed is asked too; a
  // second call in the same frame does nothing.
  if (!gear || !gear->IsAlive() || gear->IsDestroyed()) return;
  gear->LeavePoint();
  Forget(*gear);
  gear->DestroySelf();
}

void GearManager::Forget(const Gear& gear) {
  const engine::Handle<Gear> h(&gear);
  // Handles that test false are dropped in the same pass. Forgetting a gear that was never listed
  // is harmless.
  std::erase_if(spawnedGears, [&h](const engine::Handle<Gear>& e) { return e == h || !e; });
}
