/*
 * Starts a level by running a fixed list of named steps in order and recording the outcome of
 * each. A step that reports false is traced as absent and the rest still run.
 */
#include "core/ravelock_level_manager.h"

#include "engine/log.h"

namespace {

struct InitStep {
  const char* name;
  // Returns false when the system the step initialises is not in this level.
  bool (*run)(RavelockLevelManager&);
};

// Stands in the list for a system with nothing to run, which keeps its place in the order visible
// in the trace.
bool Unavailable(RavelockLevelManager&) { return false; }

}  // namespace

void RavelockLevelManager::InitLevel() {
  // The one place that fixes the order; systems join it as they are built.
  static const InitStep kSteps[] = {
      {"UnlockerSaveLoad.Load", Unavailable},
      {"MainSaveLoad.Load", Unavailable},
      {"LevelManager.instance",
       [](RavelockLevelManager& m) {
         // The qualified name calls the base version; a plain InitLevel() would dispatch back to
         // this override and recurse.
         m.LevelManager::InitLevel();
         return true;
       }},
      {"PlayerController.Init",
       [](RavelockLevelManager& m) {
         PlayerController* p = m.playerController.Get();
         if (p) p->Init();
         return p != nullptr;
       }},
      {"MergeManager.Init", Unavailable},
      {"GearManager.instance", Unavailable},
      {"GearPartManager.Init", Unavailable},
      {"MultiplierGearManager.instance", Unavailable},
      {"PlacementPointManager.Init", Unavailable},
      {"GearTable.Init", Unavailable},
      {"UI_Major.Init", Unavailable},
      {"IncomeTextUpdater.Init", Unavailable},
      {"UnlockerHandler.Init", Unavailable},
      {"TutorialManager.Init", Unavailable},
  };
  // Cleared so that the trace describes only the latest run.
  initTrace_.clear();
  for (const InitStep& step : kSteps) {
    const bool ran = step.run(*this);
    initTrace_.push_back(ran ? step.name : std::string(step.name) + " (absent)");
    if (!ran) engine::LogDebug("level init: ", step.name, " skipped, not in this level");
  }
}
