/*
 * Checks the order of a whole game start with the real level manager: values are reset and then
 * loaded, the post-start event fires, and only the first frame creates the level. Callbacks write
 * into one shared log, so comparing that log with a fixed list proves the order across systems.
 * InitTrace then proves the order inside the level.
 */
#include "game/ravelock_level_manager.h"

#include <gtest/gtest.h>

#include "board/player_controller.h"
#include "core/game_start_fixture.h"
#include "core/save_load_system.h"
#include "engine/scene.h"

namespace Orvik::Core {
namespace {

using namespace game_start_test;
using Cref::CrefSubscriber;

// The game's start with the game's level manager and a player in every level.
class RavelockGameStart : public GameStart {
 protected:
  // Sets only the player handle, so the steps for systems reached through the other handles must
  // report themselves absent.
  void AddLevel(engine::Scene& scene, engine::SceneObject& root) override {
    auto& level = root.AddComponent<RavelockLevelManager>();
    engine::SceneObject& player = scene.CreateObject("Player", &root);
    level.playerController = engine::Handle<PlayerController>(&player.AddComponent<PlayerController>());
  }
};

// Holds plain pointers to the test's log and values; it must stay alive while the events bound to
// it can still fire.
struct StartWatcher {
  Log* log;
  CrefINT* probe;
  CrefEvent* post;
  void OnProbe() { log->push_back("probe=" + probe->ToString()); }
  void OnPost() {
    log->push_back(std::string("post-start, level ") + (LevelManager::instance ? "exists" : "none") + ", core save " +
                   (fs::exists(SaveLoadSystem::FilePath()) ? "on disk" : "missing"));
  }
};

TEST_F(RavelockGameStart, StartUpThenLevelOnTheFirstFrameInTheirFixedOrder) {
  {
    // Puts 9 on disk through a temporary value of the same name, which is gone before the start
    // under test reads the save.
    CrefINT saved("probe", 0);
    saved.SetValue(9);
    saved.SaveValue();
  }
  StartWatcher watcher{&log_, &Int("probe"), brain_.Find<CrefEvent>("PostGameAwake")};
  Int("probe").AddEvent(CrefSubscriber::Bind(&watcher, &StartWatcher::OnProbe));
  watcher.post->AddEvent(CrefSubscriber::Bind(&watcher, &StartWatcher::OnPost));
  Int("probe").SetValue(123);  // Init must bring the default back first
  log_.clear();

  engine::Scene scene;
  GameManager& game = Build(scene, {"A"});
  log_.push_back("creation done");
  EXPECT_EQ(scene.GetClock().targetFrameRate, 60);
  scene.Step(1);

  // 123 is reset to the default 0, then the saved 9 is loaded. What stands before "creation done"
  // ran inside Build, so the level belongs to the first step.
  EXPECT_EQ(log_, (Log{"probe=0", "probe=9", "post-start, level none, core save on disk", "creation done",
                       "level A created"}));
  auto* level = dynamic_cast<RavelockLevelManager*>(GameManager::activeLevel.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(LevelManager::instance.Get(), level);
  EXPECT_EQ(GameManager::instance.Get(), &game);
  EXPECT_EQ(PlayerController::instance.Get(), level->playerController.Get());
  // A skipped step still leaves its entry, so the full order is checked even with most systems
  // missing.
  EXPECT_EQ(level->InitTrace(),
            (std::vector<std::string>{
                "UnlockerSaveLoad.Load", "MainSaveLoad.Load", "LevelManager.instance", "PlayerController.Init",
                "MergeManager.Init (absent)", "GearManager.instance (absent)", "GearPartManager.Init (absent)",
                "MultiplierGearManager.instance (absent)", "PlacementPointManager.Init (absent)",
                "GearTable.Init (absent)", "GearProgressHandler.Init (absent)", "UI_Major.Init (absent)",
                "IncomeTextUpdater.Init (absent)", "UnlockerHandler.Init (absent)", "TutorialManager.Init (absent)"}));
}

}  // namespace
}  // namespace Orvik::Core
