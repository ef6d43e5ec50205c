/*
 * Ties the areas of a level to two saved lists of flags, one for areas over points and one for
 * areas over multipliers, matched by index. Init sees that a record is loaded, makes both lists
 * long enough, saves them, hands each area its entry and then listens for taps. A tap is passed to
 * the area's UnlockMe, and an area that opens reports back so that its flag is written and saved.
 * An advertised area first leaves a callback here, which runs when the reward arrives.
 */
#include "economy/unlocker_handler.h"

#include <string>
#include <utility>

#include "board/raycast_controller.h"
#include "economy/unlocker_save_load.h"
#include "engine/log.h"
#include "engine/scene_object.h"

engine::Handle<UnlockerHandler> UnlockerHandler::instance;

namespace {

using Unlockers = std::vector<engine::Handle<UnlockerPlacementPoint>>;

// The saved list holds entry i for unlocker i. An absent list is made from the authored states and
// a short one (a save from before areas were added) padded with them; the entries of areas that
// are no longer in the level stay in the file, unread.
void MatchList(std::optional<nrbf::List<bool>>& list, const Unlockers& unlockers, const char* name) {
  const bool absent = !list;
  if (absent) list.emplace();
  const std::size_t had = list->size();
  // Starting at the old size leaves saved entries untouched: {false} for three areas authored
  // locked becomes {false, true, true}.
  for (std::size_t i = had; i < unlockers.size(); ++i) {
    const UnlockerPlacementPoint* u = unlockers[i].Get();
    // An empty handle still gets an entry; skipping it would shift the index of the areas after
    // it.
    list->Add(u ? u->isUnlockable : true);
  }
  if (!absent && had < unlockers.size()) {
    engine::LogWarning("unlocker save: ", name, " held ", had, " entries for ", unlockers.size(),
                       " areas; the new areas start as authored");
  } else if (had > unlockers.size()) {
    engine::LogWarning("unlocker save: ", name, " holds ", had, " entries for ", unlockers.size(),
                       " areas; the extra entries are kept and not read");
  }
}

void InitAll(const Unlockers& unlockers, const nrbf::List<bool>& states) {
  for (std::size_t i = 0; i < unlockers.size(); ++i) {
    // Items()[i] is in range because MatchList has already grown this list to at least the number
    // of areas.
    if (UnlockerPlacementPoint* u = unlockers[i].Get()) u->Init(states.Items()[i]);
  }
}

}  // namespace

void UnlockerHandler::OnCreate() { instance = engine::Handle<UnlockerHandler>(this); }

void UnlockerHandler::OnDestroy() {
  // A handler that has since taken over as the instance is left in place.
  if (instance.Get() == this) instance = {};
}

void UnlockerHandler::Init() {
  if (!UnlockerSaveLoad::instance) UnlockerSaveLoad::Load();
  UnlockerSaveLoadRecord& record = *UnlockerSaveLoad::instance;
  MatchList(record.multiplierUnlockers, multiplierPoints, "multiplierUnlockers");
  MatchList(record.placementPointUnlockers, unlockerPlacementPoints, "placementPointUnlockers");
  (void)UnlockerSaveLoad::Save();
  InitAll(unlockerPlacementPoints, *record.placementPointUnlockers);
  InitAll(multiplierPoints, *record.multiplierUnlockers);
  if (RaycastController* rays = RaycastController::instance.Get()) {
    // Drops the connection of an earlier Init before making the new one.
    tapped_.Disconnect();
    tapped_ = rays->unlockerTapped.Connect(this, [this](engine::SceneObject& hit) { OnTapped(hit); });
  } else if (!unlockerPlacementPoints.empty() || !multiplierPoints.empty()) {
    engine::LogWarning("unlocker handler: no ray controller in this level; areas cannot be tapped");
  }
}

void UnlockerHandler::OnTapped(engine::SceneObject& hit) {
  if (UnlockerPlacementPoint* u = hit.GetComponent<UnlockerPlacementPoint>()) u->UnlockMe();
}

void UnlockerHandler::CloseAndSaveUnlockedPoint(const UnlockerPlacementPoint& point,
                                                UnlockerPlacementPoint::UnlockerType type) {
  const bool multiplier = type == UnlockerPlacementPoint::UnlockerType::multiplierPoint;
  const Unlockers& unlockers = multiplier ? multiplierPoints : unlockerPlacementPoints;
  const char* name = multiplier ? "multiplierUnlockers" : "placementPointUnlockers";
  // Areas are told apart by address; an index equal to the size means that the area was not found.
  std::size_t index = 0;
  while (index < unlockers.size() && unlockers[index].Get() != &point) ++index;
  std::optional<nrbf::List<bool>>* list = nullptr;
  if (UnlockerSaveLoad::instance)
    list = multiplier ? &UnlockerSaveLoad::instance->multiplierUnlockers
                      : &UnlockerSaveLoad::instance->placementPointUnlockers;
  // The order matters: the list pointer and then the optional are tested before size() reads
  // through them.
  if (index == unlockers.size() || !list || !*list || index >= (*list)->size()) {
    engine::LogError("unlocker save: area \"", point.Object().Name(), "\" has no entry in ", name,
                     "; its opening is not saved");
    return;
  }
  (*list)->Set(index, point.isUnlockable);
  (void)UnlockerSaveLoad::Save();
}

void UnlockerHandler::SubscribeOnRewardTaken(std::function<void()> action) { OnRewardTaken = std::move(action); }

void UnlockerHandler::RewardUnlock() {
  // Cleared before it runs: what it does may subscribe the next reward.
  std::function<void()> reward = std::exchange(OnRewardTaken, nullptr);
  // Calling an empty std::function would throw, so a reward with nothing pending is ignored.
  if (reward) reward();
}
