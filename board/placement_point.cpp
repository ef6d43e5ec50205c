/*
 * Runs one board slot: puts a gear on it, takes it off, saves it and passes the board's rotation
 * on to the gear. Main, saved and authored gears all go through Occupy, whose routine links gear
 * and point, registers the merge handler, saves, and then either asks for the lose check or has
 * the gear sorted first. currentGear and isFull are set together there and cleared together in
 * SetEmpty and TrashCanDestroyer. The routines keep handles and look them up again after a wait,
 * since the point or the gear may be gone by then.
 */
#include "board/placement_point.h"

#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/main_save_load.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "parts/gear_merge_handler.h"
#include "parts/merge_manager.h"

Gear* PlacementPoint::GetCurrentGear() const { return currentGear.Get(); }

void PlacementPoint::OnFirstFrame() {
  if (pointType != PlacementPointType::main) return;
  GearManager* manager = GearManager::instance.Get();
  if (!manager) {
    engine::LogError("placement point ", id, ": no gear manager; the main gear is not made and nothing turns");
    return;
  }
  if (Gear* gear = manager->SpawnMainGear(&Object())) Occupy(*gear, false);
}

bool PlacementPoint::IsFreeFor(const Gear* gear) const {
  // A reservation counts only while LiveGear still returns its gear; after that the point is open
  // to others again.
  const Gear* keptFor = LiveGear(reservedFor);
  return !isFull && (!keptFor || keptFor == gear);
}

void PlacementPoint::Occupy(Gear& newGear, bool checkNeigbours) {
  GetScene().StartAsync(
      OccupyRoutine(engine::Handle<PlacementPoint>(this), engine::Handle<Gear>(&newGear), checkNeigbours));
}

engine::Routine PlacementPoint::OccupyRoutine(engine::Handle<PlacementPoint> self, engine::Handle<Gear> gear,
                                              bool checkNeigbours) {
  PlacementPoint* point = self.Get();
  Gear* newGear = gear.Get();
  if (!point || !newGear) co_return;
  point->currentGear = gear;
  newGear->SetPlacementPoint(*point);
  if (MergeManager* merge = MergeManager::instance.Get()) {
    if (GearMergeHandler* handler = newGear->GetGearMergeHandler()) merge->AddHandler(*handler);
  }
  point->isFull = true;
  // The handler is given the point itself, so the gear and isFull have to be set before this.
  point->SaveThis();
  const engine::Handle<PlacementPointManager> board = PlacementPointManager::instance;
  if (!checkNeigbours) {
    if (PlacementPointManager* b = board.Get()) b->CheckLossWhenSettled();
  } else {
    // This hold is matched by one release: in SortThenCheckLoss when the sorting pass runs, or in
    // the branch below when the gear has left the point. A new path out of here needs a release
    // too, or the lose check stays held.
    if (PlacementPointManager* b = board.Get()) b->HoldLoseCheck();
    co_await engine::WaitMilliseconds{kMergeCheckDelayMs};
    point = self.Get();
    // The pass runs on the gear as it is now, and only while it still stands here.
    Gear* placed = LiveGear(gear);
    if (point && placed && placed->StandsOnPoint() && placed->GetCurrentPlacementPoint() == point) {
      // Started on its own and not awaited, so OnOccupy and the second save do not wait for the
      // sorting to end.
      point->GetScene().StartAsync(SortThenCheckLoss(board, gear));
    } else if (PlacementPointManager* b = board.Get()) {
      b->ReleaseLoseCheck();
    }
    // With the point gone there are no callbacks left to run, and the hold has been dealt with
    // above.
    if (!point) co_return;
  }
  point->OnOccupy.Invoke();
  // A second save, after the callbacks have run; unlike SaveThis it does not leave out main
  // points.
  point->SaveToHandler();
}

engine::Routine PlacementPoint::SortThenCheckLoss(engine::Handle<PlacementPointManager> board,
                                                  engine::Handle<Gear> gear) {
  // A pass that fails still ends here: the child's error is logged and this routine goes on.
  co_await MergeManager::CheckMergeable(gear);
  if (PlacementPointManager* b = board.Get()) b->ReleaseLoseCheck();
}

Gear* PlacementPoint::StandingGear() const {
  Gear* gear = isFull ? LiveGear(currentGear) : nullptr;
  return gear && gear->GetCurrentPlacementPoint() == this ? gear : nullptr;
}

void PlacementPoint::SetEmpty() {
  // A gear whose home is elsewhere goes on sorting there.
  if (Gear* gear = currentGear.Get(); gear && gear->GetCurrentPlacementPoint() == this) {
    if (MergeManager* merge = MergeManager::instance.Get()) {
      if (GearMergeHandler* handler = gear->GetGearMergeHandler()) merge->RemoveHandler(*handler);
    }
  }
  // Cleared before OnEmpty, so its listeners and the save after them find the point empty.
  currentGear = nullptr;
  isFull = false;
  OnEmpty.Invoke();
  SaveToHandler();
}

void PlacementPoint::TrashCanDestroyer() {
  if (Gear* gear = currentGear.Get()) gear->DestroySelf();
  currentGear = nullptr;
  isFull = false;
}

void PlacementPoint::SaveThis() {
  if (pointType == PlacementPointType::normal) SaveToHandler();
}

void PlacementPoint::SaveToHandler() {
  // Without a manager or a save handler the save is skipped and nothing is logged.
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  if (PlacementPointSaveHandler* handler = board ? board->GetPlacementPointSaveHandler() : nullptr) {
    handler->SavePlacementPoint(*this);
  }
}

void PlacementPoint::LoadSave(const PlacementReferences& record) {
  // A main point takes its id from the record too, but its gear comes from OnFirstFrame.
  id = record.ID;
  if (pointType == PlacementPointType::main) return;
  GearManager* manager = GearManager::instance.Get();
  if (!manager) return;
  const std::vector<std::int32_t> levels(record.gearParts.begin(), record.gearParts.end());
  Gear* gear = manager->SpawnGearWithParts(&Object(), levels);
  if (!gear) return;
  // Passing false means that restoring a board starts no sorting pass for each gear.
  Occupy(*gear, false);
  gear->canRotate = true;
}

void PlacementPoint::PlaceAuthoredGear() {
  if (authoredGear.empty()) return;
  GearManager* manager = GearManager::instance.Get();
  Gear* gear = manager ? manager->SpawnGearInPlace(&Object(), authoredGear) : nullptr;
  if (!gear) {
    engine::LogError("placement point ", id, ": its authored gear could not be made");
    return;
  }
  Occupy(*gear, false);
  gear->canRotate = true;
}

std::vector<std::int32_t> PlacementPoint::GetGearPartsOnThis() const {
  const Gear* gear = currentGear.Get();
  return gear ? gear->PartLevels() : std::vector<std::int32_t>{};
}

void PlacementPoint::RevealHoverObject() {
  if (!interactable) return;
  if (engine::SceneObject* hover = hoverObject.Get()) hover->SetActive(true);
  // Restarting the timer extends the highlight: calls at 0 and 0.06 s keep it on until about 0.16
  // s.
  if (hoverCorRef) StopRoutine(hoverCorRef);
  hoverCorRef = StartRoutine(HoverTimer(engine::Handle<PlacementPoint>(this)));
}

engine::Routine PlacementPoint::HoverTimer(engine::Handle<PlacementPoint> self) {
  co_await engine::WaitSeconds{0.1f};
  PlacementPoint* point = self.Get();
  if (!point) co_return;
  if (engine::SceneObject* hover = point->hoverObject.Get()) hover->SetActive(false);
  // Forgets the routine that is just ending, so the next reveal does not try to stop it.
  point->hoverCorRef = {};
}

void PlacementPoint::PlayPunchRotate() {
  // Only the first call of a hover punches the gear. Later calls just restart the 0.1 s timer, so
  // a second punch needs 0.1 s without a call.
  if (!isCheckedTemp) {
    isCheckedTemp = true;
    if (Gear* gear = currentGear.Get()) gear->PunchRotate();
  }
  if (hoverCorFullRef) StopRoutine(hoverCorFullRef);
  hoverCorFullRef = StartRoutine(PunchTimer(engine::Handle<PlacementPoint>(this)));
}

engine::Routine PlacementPoint::PunchTimer(engine::Handle<PlacementPoint> self) {
  co_await engine::WaitSeconds{0.1f};
  PlacementPoint* point = self.Get();
  if (!point) co_return;
  point->isCheckedTemp = false;
  point->hoverCorFullRef = {};
}

void PlacementPoint::CheckHaveConnectionToMain() {
  if (!isFull) return;
  if (Gear* gear = LiveGear(currentGear)) gear->CheckHaveConnectionToMain();
}

void PlacementPoint::CallRotate(float rotate) {
  Gear* gear = LiveGear(currentGear);
  if (!gear) return;
  // A main point turns its gear without asking isFull, a normal one only when full, and other
  // types turn nothing. With rotate 30 and rotateMultiply -1 the gear is given -30, the opposite
  // direction.
  if (pointType == PlacementPointType::main) {
    gear->RotateMain(rotate * rotateMultiply);
  } else if (pointType == PlacementPointType::normal && isFull) {
    gear->RotateThis(rotate * rotateMultiply);
  }
}

void PlacementPoint::CallResetRotateBool() {
  if (!isFull) return;
  if (Gear* gear = currentGear.Get()) gear->isAlreadyRotated = false;
}
