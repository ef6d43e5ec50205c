/*
 * Counts sold gears towards the next part level and saves the level and the count as they change.
 * IncreaseProgress accepts a count or holds it back, StartCheck keeps one delayed check waiting,
 * and CheckProgress raises the level and feeds the held-back counts in again. The number of levels
 * comes from the part manager's instance when there is one, so that should be set before Init
 * runs.
 */
#include "parts/gear_progress_handler.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_unlock_progress.h"

engine::Handle<GearProgressHandler> GearProgressHandler::instance;

void GearProgressHandler::OnCreate() {
  if (gearUnlockProgress) gearUnlockProgress->LoadRemoteData();
}

std::int32_t GearProgressHandler::Level() const { return gearPartLevel ? gearPartLevel->Value() : 0; }
std::int32_t GearProgressHandler::Progress() const { return gearPartProgress ? gearPartProgress->Value() : 0; }

void GearProgressHandler::Init() {
  instance = engine::Handle<GearProgressHandler>(this);
  if (gearPartLevel) gearPartLevel->LoadValue();
  if (gearPartProgress) gearPartProgress->LoadValue();
  // A damaged or hand-edited value file must not index the counts from below.
  if (gearPartLevel && gearPartLevel->Value() < 0) {
    engine::LogWarning("progress: stored part level ", gearPartLevel->Value(), " is below 0; starting from level 0");
    gearPartLevel->SetValue(0);
    gearPartLevel->SaveValue();
  }
  if (gearPartProgress && gearPartProgress->Value() < 0) {
    engine::LogWarning("progress: stored count ", gearPartProgress->Value(), " is below 0; starting from 0");
    gearPartProgress->SetValue(0);
    gearPartProgress->SaveValue();
  }
  const std::size_t counts = gearUnlockProgress ? gearUnlockProgress->requiredCountForUnlock.size() : 0;
  if (counts < static_cast<std::size_t>(LevelCount())) {
    engine::LogWarning("progress: ", counts, " unlock counts for ", LevelCount(),
                       " part levels; the levels without one need the last count");
  }
  // Runs after loading and mending, since it reads both values. It rises one level at most and
  // restarts the count at 0, whatever the stored surplus.
  CheckProgress();
}

std::int32_t GearProgressHandler::LevelCount() const {
  if (const GearPartManager* parts = GearPartManager::instance.Get()) return parts->LevelCount();
  // With neither source there are 0 levels; IsAtLastLevel then holds even for level 0, and no
  // progress is made.
  return gearUnlockProgress ? static_cast<std::int32_t>(gearUnlockProgress->requiredCountForUnlock.size()) : 0;
}

// Level L puts parts up to L on the table, so the last level has nothing left to unlock.
bool GearProgressHandler::IsAtLastLevel() const { return Level() >= LevelCount() - 1; }

// With counts {3, 5}, level 0 needs 3, level 1 needs 5, and level 40 still reads the 5.
std::int32_t GearProgressHandler::GetCurrentMaxProgress() const {
  const std::vector<std::int32_t>* counts = gearUnlockProgress ? &gearUnlockProgress->requiredCountForUnlock : nullptr;
  if (!counts || counts->empty()) return 1;
  const std::size_t last = counts->size() - 1;
  const std::size_t level = static_cast<std::size_t>(std::max(Level(), 0));
  // A count below 1 would leave the fill undefined and level up on every check.
  return std::max((*counts)[std::min(level, last)], 1);
}

std::int32_t GearProgressHandler::GetCurrentProgress() const { return Progress(); }

float GearProgressHandler::GetCurrentProgressPercent() const {
  // Tested first, because the count left at the last level may be 0 and would show an empty bar.
  if (IsAtLastLevel()) return 1.0f;
  const float fill = static_cast<float>(Progress()) / static_cast<float>(GetCurrentMaxProgress());
  return std::clamp(fill, 0.0f, 1.0f);
}

std::int32_t GearProgressHandler::GetGearPartLevel() const { return Level(); }

bool GearProgressHandler::IsCheckPending() const {
  return checkLevelCor && GetScene().Routines().IsRunning(checkLevelCor);
}

void GearProgressHandler::IncreaseProgress(std::int32_t amount) {
  if (amount <= 0 || !gearPartProgress) return;
  if (IsAtLastLevel()) return;
  // On a bar of 3 holding 2, one more makes 3 and is accepted; the next would make 4 and is held
  // back. An amount that does not fit is held back whole, not split.
  if (Progress() + amount > GetCurrentMaxProgress()) {
    temporariyClamper += amount;
    // Held back for the next bar. Normally the count that filled this one has a check waiting;
    // one that was already over the count (its level changed under it) needs its own, or it
    // would never level up.
    if (!IsCheckPending()) StartCheck();
    return;
  }
  gearPartProgress->SetValue(Progress() + amount);
  gearPartProgress->SaveValue();
  if (onGearProgressChange) onGearProgressChange->InvokeEvent();
  StartCheck();
}

void GearProgressHandler::StartCheck() {
  // Replacing the waiting routine is what measures the delay from the last accepted count.
  if (checkLevelCor) StopRoutine(checkLevelCor);
  checkLevelCor = StartRoutine(CheckLater(engine::Handle<GearProgressHandler>(this)));
}

engine::Routine GearProgressHandler::CheckLater(engine::Handle<GearProgressHandler> self) {
  co_await engine::WaitSeconds{kLevelCheckDelay};
  GearProgressHandler* handler = self.Get();
  if (!handler) co_return;
  // Cleared before the check, which may feed counts back through IncreaseProgress and StartCheck.
  // With the old handle still set, StartCheck would stop the very routine that is running.
  handler->checkLevelCor = {};
  handler->CheckProgress();
}

void GearProgressHandler::CheckProgress() {
  if (!gearPartLevel || !gearPartProgress) return;
  if (IsAtLastLevel()) return;
  if (Progress() < GetCurrentMaxProgress()) return;
  gearPartLevel->SetValue(Level() + 1);
  gearPartLevel->SaveValue();
  gearPartProgress->SetValue(0);
  gearPartProgress->SaveValue();
  // Both values are set and saved before the event and the signal, so listeners see the new level
  // with a count of 0.
  if (onGearProgressChange) onGearProgressChange->InvokeEvent();
  partLevelUnlocked.Emit(Level());
  if (temporariyClamper > 0) {
    const std::int32_t n = temporariyClamper;
    // Emptied before the loop because IncreaseProgress adds back what does not fit: with 4 held
    // and a next bar of 2, two are accepted and two are held again. At the last level they are
    // dropped.
    temporariyClamper = 0;
    for (std::int32_t i = 0; i < n; ++i) IncreaseProgress(1);
  }
}
