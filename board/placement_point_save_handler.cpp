#include "board/placement_point_save_handler.h"

#include <algorithm>
#include <optional>
#include <set>

#include "board/main_save_load.h"
#include "board/placement_point.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace {

nrbf::List<std::int32_t> PartsOf(const PlacementPoint& point) {
  // Built one by one, as a fresh list on the platform would be, so the bytes match its formatter.
  nrbf::List<std::int32_t> parts;
  for (std::int32_t level : point.GetGearPartsOnThis()) parts.Add(level);
  return parts;
}

nrbf::List<PlacementReferences>* Records() {
  MainSaveLoad* save = MainSaveLoad::instance.get();
  return save && save->PlacementReferences ? &*save->PlacementReferences : nullptr;
}

// The index of the first record of the point with this id.
std::optional<std::size_t> IndexOf(const nrbf::List<PlacementReferences>& records, std::int32_t id) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].ID == id) return i;
  }
  return std::nullopt;
}

}  // namespace

PlacementReferences PlacementPointSaveHandler::RecordOf(const PlacementPoint& point) {
  // The main point's record keeps only its id: the main gear is made anew at every start, and its
  // parts, of level -1, are no gear to put back.
  if (point.GetPointType() == PlacementPointType::main) return PlacementReferences(false, {}, point.ID());
  // A gear the point still refers to but whose home is elsewhere is saved there, not twice.
  if (!point.StandingGear()) return PlacementReferences(false, {}, point.ID());
  return PlacementReferences(true, PartsOf(point), point.ID());
}

void PlacementPointSaveHandler::Init() {
  ++initCalls_;
  std::vector<PlacementPoint*> points;
  Object().GetComponentsInChildren(points, false);
  placementPoints.clear();
  std::set<std::int32_t> ids;
  for (PlacementPoint* p : points) {
    placementPoints.emplace_back(p);
    if (!ids.insert(p->ID()).second) {
      engine::LogError("board save: two points have the id ", p->ID(), "; only the first keeps its gear across starts");
    }
  }

  if (!MainSaveLoad::LoadedHere()) MainSaveLoad::Load();
  MainSaveLoad& save = *MainSaveLoad::instance;
  if (StartsAsAuthored()) {
    nrbf::List<PlacementReferences> fresh;
    for (const PlacementPoint* p : points) fresh.Add(RecordOf(*p));
    save.PlacementReferences = std::move(fresh);
    Write();
  }

  bool added = false;
  for (PlacementPoint* p : points) {
    nrbf::List<PlacementReferences>& records = *save.PlacementReferences;
    const std::optional<std::size_t> i = IndexOf(records, p->ID());
    if (!i) {
      // A point the save has not seen yet (the board grew): it starts as it stands.
      records.Add(RecordOf(*p));
      added = true;
      continue;
    }
    // Copied: the replay saves the point, which rewrites records in place.
    const PlacementReferences record = records[*i];
    if (record.gearParts.empty()) continue;
    if (p->IsFull()) {
      engine::LogWarning("board save: point ", p->ID(), " already holds a gear; its saved gear is not added");
      continue;
    }
    p->LoadSave(record);
  }
  if (added) Write();
}

bool PlacementPointSaveHandler::StartsAsAuthored() const { return !Records() || (tutorial && tutorial->Value()); }

bool PlacementPointSaveHandler::TakesAuthoredGear(std::int32_t id) {
  if (!MainSaveLoad::LoadedHere()) MainSaveLoad::Load();
  const nrbf::List<PlacementReferences>* records = Records();
  return StartsAsAuthored() || !IndexOf(*records, id);
}

void PlacementPointSaveHandler::SavePlacementPoint(PlacementPoint& placementPoint) {
  ++saveCalls_;
  if (savedIds_.size() >= kSaveLogLimit) savedIds_.erase(savedIds_.begin(), savedIds_.begin() + kSaveLogLimit / 2);
  savedIds_.push_back(placementPoint.ID());

  nrbf::List<PlacementReferences>* records = Records();
  if (!records) {
    engine::LogDebug("board save: point ", placementPoint.ID(), " not saved, no board save is loaded");
    return;
  }
  const std::optional<std::size_t> i = IndexOf(*records, placementPoint.ID());
  if (!i) return;  // not one of the board's points (the trash bin's, say)
  // Written in place, as the platform assigns to the record's fields: the list itself is unchanged.
  PlacementReferences& record = records->ItemsForDecoding()[*i];
  PlacementReferences now = RecordOf(placementPoint);
  if (!writeOwed_ && record.isFull == now.isFull && record.gearParts.Items() == now.gearParts.Items()) return;
  record.gearParts = std::move(now.gearParts);
  record.isFull = now.isFull;
  Write();
}

void PlacementPointSaveHandler::SaveEverythingInHere() {
  for (const auto& h : placementPoints) {
    if (PlacementPoint* p = h.Get()) SavePlacementPoint(*p);
  }
}

void PlacementPointSaveHandler::Write() {
  engine::Scene& scene = GetScene();
  if (!scene.InFrame()) {
    WriteNow();
    return;
  }
  if (writeQueued_) return;
  writeQueued_ = true;
  scene.AtEndOfFrame([self = engine::Handle<PlacementPointSaveHandler>(this)] {
    if (PlacementPointSaveHandler* h = self.Get(); h && h->writeQueued_) h->WriteNow();
  });
}

void PlacementPointSaveHandler::OnDestroy() {
  // Going before the frame ends: its queued write cannot wait.
  if (writeQueued_) WriteNow();
}

void PlacementPointSaveHandler::WriteNow() {
  writeQueued_ = false;
  const engine::Status written = MainSaveLoad::Save();
  writeOwed_ = !written.Ok();
  if (written) ++fileWrites_;
}

int PlacementPointSaveHandler::SavesOf(std::int32_t id) const {
  return static_cast<int>(std::count(savedIds_.begin(), savedIds_.end(), id));
}

void PlacementPointSaveHandler::ClearSaveLog() {
  savedIds_.clear();
  saveCalls_ = 0;
}
