#pragma once
// Keeps the board in "/MainSaveLoad.dat": one record per point, found by the point's id, rewritten
// and saved whenever a point changes, and replayed when the level starts.
//
// Records are matched to points by id, never by position, so a board that gained, lost or
// reordered points still puts every saved gear back on its own point; a point without a record
// gets one, and records of points that are not on the board now are kept as they were. A save
// that changes nothing in the record does not touch the file; every other one rewrites it
// crash-safely: at once outside a frame, and once at the very end of a frame for all the changes
// of that frame (a sorting pass changes several points in one frame).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"

class PlacementPoint;
class PlacementPointManager;
struct PlacementReferences;

class PlacementPointSaveHandler : public engine::Component {
 public:
  /// Save asks kept for SavedIds; older ones are dropped so a long game does not grow the log.
  static constexpr std::size_t kSaveLogLimit = 4096;

  engine::Handle<PlacementPointManager> placementPointManager;
  Orvik::Cref::CrefBOOL* tutorial = nullptr;
  std::vector<engine::Handle<PlacementPoint>> placementPoints;

  /// Collects the active points on this object and below, in hierarchy order, and rebuilds the
  /// saved board on them. While the tutorial runs the saved board is replaced by the board as it
  /// stands. Loads the board save first when the level's start-up has not loaded it for this
  /// data folder.
  void Init();
  /// Rewrites the point's record from the point and saves the file; a point without a record
  /// changes nothing.
  void SavePlacementPoint(PlacementPoint& placementPoint);
  /// SavePlacementPoint for every collected point, in order.
  void SaveEverythingInHere();
  /// Whether a gear authored on the point stands there at this start: the board starts as authored
  /// (no saved board yet, or the tutorial not finished), or the save has no record of the point
  /// (the board grew). Anywhere else the save says what the point holds. Loads the board save first
  /// as Init does.
  bool TakesAuthoredGear(std::int32_t id);

  /// A new record of the point as it stands now.
  static PlacementReferences RecordOf(const PlacementPoint& point);

  int InitCalls() const { return initCalls_; }
  /// Saves asked for since the last ClearSaveLog.
  int SaveCalls() const { return saveCalls_; }
  /// The ids of the points saved, in the order the saves were asked for (the latest kSaveLogLimit).
  const std::vector<std::int32_t>& SavedIds() const { return savedIds_; }
  int SavesOf(std::int32_t id) const;
  void ClearSaveLog();
  /// Times the file was written by this handler.
  int FileWrites() const { return fileWrites_; }

  void OnDestroy() override;

 private:
  /// Writes the file now outside a frame, else once at the end of the frame.
  void Write();
  void WriteNow();
  /// The loaded board save is replaced by the board as it stands.
  bool StartsAsAuthored() const;

  int initCalls_ = 0;
  int saveCalls_ = 0;
  int fileWrites_ = 0;
  // The last write failed: the record on disk is older than the one in memory, so the next save
  // writes even when its own record has not changed.
  bool writeOwed_ = false;
  bool writeQueued_ = false;  // a write at the end of this frame is queued
  std::vector<std::int32_t> savedIds_;
};
