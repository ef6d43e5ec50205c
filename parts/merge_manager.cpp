/*
 * Sorts parts between a placed gear and its neighbours, and keeps a registry of merge handlers.
 * CheckMergeable collects the gears as MergeSide values, lists the levels the placed gear carries,
 * and hands over to SingleLevel for one level or SeveralLevels for more. Both move parts through
 * Gives, which awaits one give after another. Other routines can run during those waits, so the
 * counts are read again before each new round of gives.
 */
#include "parts/merge_manager.h"

#include <algorithm>

#include "board/gear.h"
#include "board/placement_point.h"
#include "parts/gear_merge_handler.h"

engine::Handle<MergeManager> MergeManager::instance;

// Handles compare by the handler they name, so adding the same one twice leaves a single entry.
void MergeManager::AddHandler(GearMergeHandler& handler) {
  const engine::Handle<GearMergeHandler> h(&handler);
  if (std::find(mergeHandlers.begin(), mergeHandlers.end(), h) == mergeHandlers.end()) mergeHandlers.push_back(h);
}

void MergeManager::RemoveHandler(const GearMergeHandler& handler) {
  const engine::Handle<GearMergeHandler> h(&handler);
  std::erase(mergeHandlers, h);
  // Entries of handlers destroyed meanwhile go too.
  std::erase_if(mergeHandlers, [](const auto& e) { return !e; });
}

namespace {

// X gives level L to Y, n times: n read once, each give awaited to its end.
engine::Routine Gives(MergeSide giver, MergeSide receiver, std::int32_t level, std::int32_t times) {
  for (std::int32_t i = 0; i < times; ++i) co_await GiveOnePart(giver, receiver, level);
}

engine::Routine SingleLevel(MergeSide H, std::vector<MergeSide> gathered, std::int32_t L) {
  std::vector<MergeSide> sharedNeighboorHandler;
  for (const MergeSide& n : gathered) {
    if (n.Count(L) >= 1) sharedNeighboorHandler.push_back(n);
  }
  // Summed before the first give and then left alone, while the counts in the conditions below are
  // read afresh for each neighbour.
  std::int32_t partsTotalTypeCount = H.Count(L);
  for (const MergeSide& n : sharedNeighboorHandler) partsTotalTypeCount += n.Count(L);

  for (const MergeSide& handler : sharedNeighboorHandler) {
    if (handler.Count(L) == 0 || handler.GearComplete()) continue;
    if (handler.PartTypeCount() == 1) {
      // With 4 + 1 + 1 the total is 6 and 4 + 1 fits in 5, so the neighbour gives. With 4 + 2 and
      // no other sharer the sum is over 5, and the placed gear gives its four instead. With 3 + 2
      // + 2 the second neighbour meets a gear of 5 and still gives: one part fits, the other is
      // refused.
      if (partsTotalTypeCount >= 6 && H.Count(L) + handler.Count(L) <= 5) {
        co_await Gives(handler, H, L, handler.Count(L));
      } else if (sharedNeighboorHandler.size() < 2) {
        co_await Gives(H, handler, L, H.Count(L));
      } else {
        co_await Gives(handler, H, L, handler.Count(L));
      }
    } else {
      co_await Gives(handler, H, L, handler.Count(L));
    }
  }
}

engine::Routine SeveralLevels(MergeSide H, std::vector<MergeSide> gathered, std::vector<std::int32_t> partTypeIndexer) {
  std::vector<MergeSide> sharedNeighboorHandler;
  // Neighbours are served by the lowest level they share: for levels 0 and 1, one holding a 0
  // comes before one holding only 1s.
  for (std::int32_t level : partTypeIndexer) {
    for (const MergeSide& n : gathered) {
      if (n.Count(level) < 1) continue;
      const bool listed = std::any_of(sharedNeighboorHandler.begin(), sharedNeighboorHandler.end(),
                                      [&](const MergeSide& s) { return s.counts == n.counts; });
      if (!listed) sharedNeighboorHandler.push_back(n);
    }
  }
  const std::int32_t L0 = partTypeIndexer[0];
  for (const MergeSide& handler : sharedNeighboorHandler) {
    if (handler.PartTypeCount() == 1) {
      std::int32_t M = 0;
      while (M < kCountedLevels && handler.Count(M) <= 0) ++M;
      // A complete neighbour refuses every part, and each refusal still waits.
      co_await Gives(H, handler, M, H.Count(M));
    } else if (handler.GearComplete()) {
      continue;
    } else {
      std::int32_t partsTotalTypeCount = handler.Count(L0);
      co_await Gives(handler, H, L0, partsTotalTypeCount);
      // Take {1, 2} placed beside {1, 1, 1, 1, 1, 2}: four 1s fit and the fifth is refused, then
      // the placed gear hands over its 2, and the room this frees takes the last 1 below.
      for (std::size_t k = 1; k < partTypeIndexer.size(); ++k) {
        const std::int32_t Lk = partTypeIndexer[k];
        if (H.Count(Lk) >= 1 && handler.Count(Lk) > 0) co_await Gives(H, handler, Lk, H.Count(Lk));
      }
      // What did not fit while the placed gear was full.
      co_await Gives(handler, H, L0, handler.Count(L0));
    }
  }
}

}  // namespace

engine::Routine MergeManager::CheckMergeable(engine::Handle<Gear> gear) {
  Gear* placed = LiveGear(gear);
  // Off its point the gear has no neighbours to sort with.
  if (!placed || placed->IsComplete() || !placed->StandsOnPoint()) co_return;
  GearMergeHandler* occupyingGearMergeHandler = placed->GetGearMergeHandler();
  if (!occupyingGearMergeHandler) co_return;
  occupyingGearMergeHandler->UpdateWantAndHave();
  const MergeSide H = MergeSide::Of(*occupyingGearMergeHandler);

  std::vector<MergeSide> gathered;
  for (const auto& p : occupyingGearMergeHandler->GetNeigbours()) {
    const PlacementPoint* point = p.Get();
    if (!point || point->GetPointType() == PlacementPointType::main) continue;
    Gear* neighbour = LiveGear(point->currentGear);
    if (!neighbour || !neighbour->GetGearMergeHandler()) continue;
    gathered.push_back(MergeSide::Of(*neighbour->GetGearMergeHandler()));
  }
  // A complete neighbour keeps the counts it had.
  for (const MergeSide& n : gathered) {
    Gear* g = LiveGear(n.gear);
    GearMergeHandler* h = n.handler.Get();
    if (g && h && !g->IsComplete()) h->UpdateWantAndHave();
  }
  if (gathered.empty()) co_return;

  std::vector<std::int32_t> partTypeIndexer;
  // Runs upwards, so entry 0, the level that SeveralLevels gathers on the placed gear, is the
  // lowest one it carries.
  for (int l = 0; l < kCountedLevels; ++l) {
    if (H.Count(l) > 0) partTypeIndexer.push_back(l);
  }
  if (partTypeIndexer.empty()) co_return;
  if (partTypeIndexer.size() == 1) {
    co_await SingleLevel(H, std::move(gathered), partTypeIndexer[0]);
  } else {
    co_await SeveralLevels(H, std::move(gathered), std::move(partTypeIndexer));
  }
}
