#include "game/ravelock_level_manager.h"

#include "board/drag_handler.h"
#include "board/gear_manager.h"
#include "board/main_save_load.h"
#include "board/multiplier_gear_manager.h"
#include "board/placement_point_manager.h"
#include "core/owed_saves.h"
#include "economy/income_text_updater.h"
#include "economy/money_component.h"
#include "economy/unlocker_handler.h"
#include "economy/unlocker_save_load.h"
#include "engine/log.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_progress_handler.h"
#include "parts/gear_table.h"
#include "parts/merge_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/ui_major.h"

namespace {

struct InitStep {
  const char* name;
  // Returns false when the system the step initialises is not in this level.
  bool (*run)(RavelockLevelManager&);
};

// Runs init on the level's system when the level has it.
template <typename T, typename Init>
bool With(const engine::Handle<T>& system, Init init) {
  T* s = system.Get();
  if (s) init(*s);
  return s != nullptr;
}

}  // namespace

void RavelockLevelManager::InitLevel() {
  // The one place that fixes the order; systems join it as they are built.
  static const InitStep kSteps[] = {
      {"UnlockerSaveLoad.Load",
       [](RavelockLevelManager&) {
         UnlockerSaveLoad::Load();
         return true;
       }},
      {"MainSaveLoad.Load",
       [](RavelockLevelManager&) {
         MainSaveLoad::Load();
         return true;
       }},
      {"LevelManager.instance",
       [](RavelockLevelManager& m) {
         m.LevelManager::InitLevel();
         return true;
       }},
      {"PlayerController.Init",
       [](RavelockLevelManager& m) {
         PlayerController* p = m.playerController.Get();
         if (p) p->Init();
         return p != nullptr;
       }},
      {"MergeManager.Init",
       [](RavelockLevelManager& m) { return With(m.mergeManager, [](MergeManager& s) { s.Init(); }); }},
      {"GearManager.instance",
       [](RavelockLevelManager& m) {
         return With(m.gearManager, [](GearManager& s) { GearManager::instance = engine::Handle<GearManager>(&s); });
       }},
      {"GearPartManager.Init",
       [](RavelockLevelManager& m) { return With(m.gearPartManager, [](GearPartManager& s) { s.Init(); }); }},
      {"MultiplierGearManager.instance",
       [](RavelockLevelManager& m) {
         return With(m.multiplierGearManager, [](MultiplierGearManager& s) {
           MultiplierGearManager::instance = engine::Handle<MultiplierGearManager>(&s);
         });
       }},
      {"PlacementPointManager.Init",
       [](RavelockLevelManager& m) {
         return With(m.placementPointManager, [](PlacementPointManager& s) { s.Init(); });
       }},
      {"GearTable.Init", [](RavelockLevelManager& m) { return With(m.gearTable, [](GearTable& s) { s.Init(); }); }},
      // The progress is the scene's to start, once per level and before the HUD reads the bar.
      {"GearProgressHandler.Init",
       [](RavelockLevelManager& m) { return With(m.gearProgressHandler, [](GearProgressHandler& s) { s.Init(); }); }},
      {"UI_Major.Init", [](RavelockLevelManager&) { return With(UI_Major::instance, [](UI_Major& s) { s.Init(); }); }},
      {"IncomeTextUpdater.Init",
       [](RavelockLevelManager&) { return With(IncomeTextUpdater::instance, [](IncomeTextUpdater& s) { s.Init(); }); }},
      {"UnlockerHandler.Init",
       [](RavelockLevelManager& m) { return With(m.unlockerHandler, [](UnlockerHandler& s) { s.Init(); }); }},
      {"TutorialManager.Init",
       [](RavelockLevelManager& m) { return With(m.tutorialManager, [](TutorialManager& s) { s.Init(); }); }},
  };
  initTrace_.clear();
  for (const InitStep& step : kSteps) {
    const bool ran = step.run(*this);
    initTrace_.push_back(ran ? step.name : std::string(step.name) + " (absent)");
    if (!ran) engine::LogDebug("level init: ", step.name, " skipped, not in this level");
  }
}

void RavelockLevelManager::PrepareForQuit() {
  // A lifted gear is off its point; back on it before the balance is written, so the last saves
  // of the run hold the whole board.
  const PlayerController* player = playerController.Get();
  if (DragHandler* drag = player ? player->dragHandler.Get() : nullptr) drag->ReturnDraggedGear();
  if (MoneyComponent* money = player ? player->GetMoneyComp() : nullptr) money->SavePending();
  // The last chance to make good the saves a full disk refused.
  if (const std::size_t owed = owed_saves::RetryOwedSaves(); owed > 0)
    engine::LogError(owed, " save file(s) could not be written before quitting; they hold an earlier state");
}

void RavelockLevelManager::PrepareActiveLevelForQuit() {
  if (auto* level = dynamic_cast<RavelockLevelManager*>(Orvik::Core::LevelManager::instance.Get())) {
    level->PrepareForQuit();
  }
}
