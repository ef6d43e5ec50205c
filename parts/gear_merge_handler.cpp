/*
 * Moves single parts between neighbouring gears. CheckNeigbours recounts the gear and its usable
 * neighbours, UpdateMergePoint scores those neighbours, and GivePart starts the routine that moves
 * one part to the winner. The choice relies on fresh counts, so the recount has to come before the
 * scoring. A give works on two MergeSide snapshots, whose handles and shared counts stay usable if
 * a gear or handler goes away while the routine waits.
 */
#include "parts/gear_merge_handler.h"

#include <algorithm>

#include "board/gear.h"
#include "board/placement_point.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "parts/gear_part.h"
#include "parts/gear_part_point.h"

Gear* GearMergeHandler::OwnerGear() const { return ownerGear.Get(); }

// The point is fixed here, while counts is the handler's own block, so a later recount shows
// through the snapshot but a later move of the gear does not.
MergeSide MergeSide::Of(GearMergeHandler& handler) {
  const Gear* g = handler.ownerGear.Get();
  return MergeSide{engine::Handle<GearMergeHandler>(&handler), handler.ownerGear, handler.counts,
                   engine::Handle<PlacementPoint>(g ? g->GetCurrentPlacementPoint() : nullptr)};
}

bool MergeSide::GearComplete() const {
  const Gear* g = LiveGear(gear);
  return g && g->IsComplete();
}

Gear* MergeSide::GearOnPoint() const {
  Gear* g = LiveGear(gear);
  return g && point && g->StandsOnPoint() && g->GetCurrentPlacementPoint() == point.Get() ? g : nullptr;
}

std::vector<engine::Handle<PlacementPoint>> GearMergeHandler::GetNeigbours() const {
  const Gear* gear = ownerGear.Get();
  const PlacementPoint* point = gear ? gear->GetCurrentPlacementPoint() : nullptr;
  return point ? point->GetNeigbors() : std::vector<engine::Handle<PlacementPoint>>{};
}

void GearMergeHandler::UpdateWantAndHave() {
  // Writes into the shared block in place, so each MergeSide holding it sees the new numbers.
  // Parts of levels 1, 1 and 3 give whatIHave[1] = 2, whatIHave[3] = 1 and partTypeCount = 2. With
  // the owner gear gone, all counts end at zero.
  MergeCounts& c = *counts;
  c.whatIHave.fill(0);
  if (const Gear* gear = ownerGear.Get()) {
    for (const auto& h : gear->ownedGearParts) {
      const GearPart* part = h.Get();
      if (!part) continue;
      if (part->level < 0 || part->level >= kCountedLevels) {
        // Main-gear parts carry no level; anything else out here never entered the board.
        if (part->level >= 0) engine::LogError("merge: part level ", part->level, " is beyond the counted levels");
        continue;
      }
      ++c.whatIHave[static_cast<std::size_t>(part->level)];
    }
  }
  c.partTypeCount = static_cast<std::int32_t>(
      std::count_if(c.whatIHave.begin(), c.whatIHave.end(), [](std::int32_t n) { return n > 0; }));
}

engine::Routine GiveOnePart(MergeSide giver, MergeSide receiver, std::int32_t level) {
  Gear* giverGear = LiveGear(giver.gear);
  GearPart* part = giverGear ? giverGear->GetFirstGearPartWithLevel(level) : nullptr;
  if (!part) {
    if (GearMergeHandler* h = giver.handler.Get()) h->isGiving = false;
    co_return;
  }
  // A gear lifted, trashed, emptied or moved to another point since the pass read it takes no part
  // and gives none: its old neighbours are no longer its neighbours.
  Gear* receiverGear = receiver.GearOnPoint();
  GearMergeHandler* giverHandler = giver.GearOnPoint() ? giver.handler.Get() : nullptr;
  // receiver.Count reads the last count, not the gear itself, so a receiver that was not recounted
  // is judged by its old numbers.
  if (giverHandler && receiverGear && !receiverGear->IsPartsFull() && receiver.Count(level) > 0) {
    if (GearPartPoint* point = receiverGear->GetFirstEmptyPoint()) {
      giverHandler->isGiving = true;
      engine::LogDebug("merge: a part of level ", level, " goes from point ", giverGear->GetCurrentPlacementPoint()->id,
                       " to point ", receiverGear->GetCurrentPlacementPoint()->id);
      // The order matters: TakeOutFromFormerGear finds the old point and gear through the part's
      // own handles, so it runs before the new point is occupied, and MoveToNewGear expects the
      // point to be given already.
      part->TakeOutFromFormerGear();
      point->Occupy(*part);
      part->MoveToNewGear(*point);
    } else {
      giverHandler->isGiving = false;
    }
  }
  // Only a giver still on its point is recounted: standing elsewhere, it may be in a pass of its own
  // there that reads these counts.
  if (giverHandler) giverHandler->UpdateWantAndHave();
  co_await engine::WaitMilliseconds{GearMergeHandler::kGiveWaitMs};
  // The handler may have been destroyed during the wait, so it is looked up again through its
  // handle.
  if (GearMergeHandler* h = giver.handler.Get()) h->isGiving = false;
}

// A plain function, not a coroutine: both snapshots are taken at the call, and neither reference
// has to outlive it.
engine::Routine GearMergeHandler::GivePart(GearMergeHandler& gearMergeHandler, std::int32_t level) {
  return GiveOnePart(MergeSide::Of(*this), MergeSide::Of(gearMergeHandler), level);
}

std::vector<std::int32_t> GearMergeHandler::GetOwningLevels() const {
  // Each level marks its own slot, which removes duplicates and sorts without a sort call: levels
  // 3, 1, 1 fill slots 1 and 3 and return {1, 3}. Levels from 10 up are left out, although
  // UpdateWantAndHave counts them.
  std::vector<std::int32_t> slots(10, -1);
  if (const Gear* gear = ownerGear.Get()) {
    for (const auto& h : gear->ownedGearParts) {
      const GearPart* part = h.Get();
      if (!part || part->level < 0 || part->level >= 10) continue;
      slots[static_cast<std::size_t>(part->level)] = part->level;
    }
  }
  std::erase(slots, -1);
  return slots;
}

float GearMergeHandler::CalculatePointForLevel(std::int32_t level) const {
  float score = 0;
  const Gear* gear = ownerGear.Get();
  if (!gear) return score;
  for (const auto& h : gear->partPoints) {
    const GearPartPoint* point = h.Get();
    if (!point) continue;
    const GearPart* part = point->GetCurrentPart();
    // Either sign of emptiness makes the point count as free. With six points, two parts of the
    // level and four free points score 2 * 2 + 4 = 8.
    if (!point->isOccupied || !part) {
      score += 1;
    } else if (part->level == level) {
      score += 2;
    } else {
      score -= 0.5f;
    }
  }
  return score;
}

void GearMergeHandler::UpdateMergePoint() {
  engine::LogDebug("updating merge point");
  mergePoint = MergePoint{};
  std::vector<std::int32_t> levels = GetOwningLevels();
  // Highest level first: a later candidate must score strictly more, so a tie stays with the
  // higher level and, within a level, with the earlier neighbour.
  std::reverse(levels.begin(), levels.end());
  for (std::int32_t level : levels) {
    for (const auto& h : neighbourMergeHandlers) {
      GearMergeHandler* n = h.Get();
      const Gear* g = n ? LiveGear(n->ownerGear) : nullptr;
      if (!g) continue;
      const float score = n->CalculatePointForLevel(level);
      // Free points alone can give a good score, hence the check for the level: a gear with one
      // level 2 part and five free points scores 4.5 for level 1, yet can't be chosen for it.
      if (score > mergePoint.Point && !g->IsComplete() && !n->isGiving && n->ContainsThisLevel(level)) {
        engine::LogDebug("daha iyi bir yer bulundu");
        mergePoint = MergePoint{score, h, level};
      }
    }
  }
  if (GearMergeHandler* target = mergePoint.MergeHandler.Get()) {
    GetScene().StartAsync(GivePart(*target, mergePoint.level));
  }
}

void GearMergeHandler::CheckNeigbours() {
  UpdateWantAndHave();
  neighbourMergeHandlers.clear();
  for (const auto& p : GetNeigbours()) {
    const PlacementPoint* point = p.Get();
    if (!point || !point->IsFull() || point->GetPointType() == PlacementPointType::main) continue;
    Gear* gear = LiveGear(point->currentGear);
    if (!gear || gear->IsComplete() || !gear->GetGearMergeHandler()) continue;
    GearMergeHandler* handler = gear->GetGearMergeHandler();
    neighbourMergeHandlers.emplace_back(handler);
    handler->UpdateWantAndHave();
  }
  // With no usable neighbour, mergePoint keeps the result of the previous pass.
  if (!neighbourMergeHandlers.empty()) UpdateMergePoint();
}
