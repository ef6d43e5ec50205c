#pragma once
// Every gear's merge logic: counts the gear's parts by level and gives single parts to another
// handler. Counts are as last counted: nothing recounts a handler when its gear receives a part.
//
// The counts live in a block shared with the sorting passes that read them, so a pass still reads
// a neighbour's last counts after that neighbour's gear is gone, as it would have without it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

class Gear;
class PlacementPoint;

/// Levels a handler can count: 0 .. 24.
inline constexpr int kCountedLevels = 25;

struct MergeCounts {
  std::array<std::int32_t, kCountedLevels> whatIHave{};
  std::int32_t partTypeCount = 0;
  std::int32_t Count(int level) const { return level >= 0 && level < kCountedLevels ? whatIHave[level] : 0; }
};

class GearMergeHandler : public engine::Component {
 public:
  /// Milliseconds every give waits after its move (or refusal).
  static constexpr int kGiveWaitMs = 50;

  struct MergePoint {
    float Point = 0;
    engine::Handle<GearMergeHandler> MergeHandler;
    std::int32_t level = -1;
  };

  engine::Handle<Gear> ownerGear;
  std::shared_ptr<MergeCounts> counts = std::make_shared<MergeCounts>();
  MergePoint mergePoint;
  bool isGiving = false;
  std::vector<engine::Handle<GearMergeHandler>> neighbourMergeHandlers;

  Gear* OwnerGear() const;
  const std::array<std::int32_t, kCountedLevels>& GetWhatIHave() const { return counts->whatIHave; }
  bool GetIsGiving() const { return isGiving; }
  std::int32_t PartTypeCount() const { return counts->partTypeCount; }
  /// The neighbours of the point the owner gear stands on (or last stood on).
  std::vector<engine::Handle<PlacementPoint>> GetNeigbours() const;

  /// Recounts the owner gear's parts by level.
  void UpdateWantAndHave();
  bool ContainsThisLevel(std::int32_t level) const { return counts->Count(level) > 0; }
  /// Gives at most one part of level to gearMergeHandler's gear, then waits 50 ms; ends at once
  /// when this gear holds no part of level.
  engine::Routine GivePart(GearMergeHandler& gearMergeHandler, std::int32_t level);
  void SetIsGiving() { isGiving = true; }
  void ResetIsGiving() { isGiving = false; }

  // The scoring pass: gives one part to the best neighbour. No flow of the game calls it.
  /// The distinct levels 0 .. 9 held, ascending.
  std::vector<std::int32_t> GetOwningLevels() const;
  float CalculatePointForLevel(std::int32_t level) const;
  void UpdateMergePoint();
  void CheckNeigbours();
};

/// One side of a give, held across waits: the handler may be gone by then, its last counts not.
struct MergeSide {
  engine::Handle<GearMergeHandler> handler;
  engine::Handle<Gear> gear;
  std::shared_ptr<MergeCounts> counts;
  /// The point the gear stood on when the pass read it.
  engine::Handle<PlacementPoint> point;

  static MergeSide Of(GearMergeHandler& handler);
  std::int32_t Count(int level) const { return counts ? counts->Count(level) : 0; }
  std::int32_t PartTypeCount() const { return counts ? counts->partTypeCount : 0; }
  /// The gear is there and complete.
  bool GearComplete() const;
  /// The gear, while it still stands on the point the pass read; nullptr otherwise.
  Gear* GearOnPoint() const;
};

/// One give, from giver to receiver. It goes ahead only while both gears still stand on the points
/// the pass read; otherwise it moves nothing, recounts nothing and waits like a refused give. A
/// giver that is gone, or holds no part of level, ends at once.
engine::Routine GiveOnePart(MergeSide giver, MergeSide receiver, std::int32_t level);
