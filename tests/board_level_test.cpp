// The game's own level: built from its template and content, it initialises the board in the
// level's fixed order and the main gear appears on its first frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/rotation_speed_handler.h"
#include "core/game_manager.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/platform/scratch_folder.h"
#include "game/game_content.h"
#include "game/game_scene.h"
#include "game/ravelock_level_manager.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_progress_handler.h"
#include "parts/merge_manager.h"
#include "ui/ui_major.h"

namespace {

// The game's scene from the game's content in a data folder of its own, one frame in.
class BoardLevel : public ::testing::Test {
 protected:
  // A fatal assertion here returns from SetUp and the test body is then skipped, so the tests can
  // rely on content_ being set and the scene having run one frame.
  void SetUp() override {
    ::setenv("RAVELOCK_CONTENT", RAVELOCK_CONTENT_DIR, 1);
    // The data path is set before the content loads and the scene is built, so both already see
    // this test's own folder rather than one left by an earlier run.
    engine::SetPersistentDataPath(data_.Path().string());
    auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
    ASSERT_TRUE(resources.Ok()) << resources.ErrorMessage();
    auto content = GameContent::Load(*resources);
    ASSERT_TRUE(content.Ok()) << content.ErrorMessage();
    content_ = std::move(*content);
    BuildGameScene(scene, *content_);
    scene.Step(1);  // the level is built on the game manager's first frame
  }

  // Members are destroyed in reverse order: the scene first, then the content it points into, then
  // the folder. Moving scene above content_ would leave it holding dangling values during its
  // teardown.
  engine::ScratchFolder data_;
  std::unique_ptr<GameContent> content_;  // outlives the scene: the scene's values live in it
  engine::Scene scene;
};

TEST_F(BoardLevel, TheLevelTemplateBuildsAndInitialisesTheBoardInOrder) {
  // The cast gives null both when no level is active and when the active one is of another type,
  // so the assertion below covers both cases.
  auto* level = dynamic_cast<RavelockLevelManager*>(Orvik::Core::GameManager::activeLevel.Get());
  ASSERT_NE(level, nullptr);
  const std::vector<std::string> expected{
      "UnlockerSaveLoad.Load",     "MainSaveLoad.Load",    "LevelManager.instance", "PlayerController.Init",
      "MergeManager.Init",         "GearManager.instance", "GearPartManager.Init",  "MultiplierGearManager.instance",
      "PlacementPointManager.Init"};
  std::vector<std::string> trace = level->InitTrace();
  // Works on a copy with the suffix cut off, so "MainSaveLoad.Load (absent)" compares as
  // "MainSaveLoad.Load": a step keeps its place in the order even when its object is absent.
  for (std::string& step : trace) {
    if (auto at = step.find(" (absent)"); at != std::string::npos) step.erase(at);
  }
  // Must be fatal: the next line advances an iterator by the nine expected steps, which a shorter
  // trace could not hold.
  ASSERT_GE(trace.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + expected.size()), expected);
  // Searches the uncut trace, where an entry still ending in " (absent)" does not match, so these
  // steps must really have run. UnlockerHandler.Init lies outside the ordered prefix and is
  // checked for presence alone.
  for (const char* board : {"MergeManager.Init", "GearManager.instance", "GearPartManager.Init",
                            "MultiplierGearManager.instance", "PlacementPointManager.Init", "UnlockerHandler.Init"}) {
    EXPECT_NE(std::find(level->InitTrace().begin(), level->InitTrace().end(), board), level->InitTrace().end())
        << board << " ran";
  }
  EXPECT_EQ(MergeManager::instance.Get(), level->mergeManager.Get());
  EXPECT_EQ(GearManager::instance.Get(), level->gearManager.Get());
  EXPECT_EQ(GearPartManager::instance.Get(), level->gearPartManager.Get());
  const PlacementPointManager& board = *PlacementPointManager::instance.Get();
  EXPECT_EQ(&board, level->placementPointManager.Get());
  EXPECT_GE(board.GetPlacementPoints().size(), 20u);

  // Two more frames, three in all with the one from SetUp, before the gears are looked at.
  scene.Step(2);
  int mains = 0;
  for (const auto& p : board.GetPlacementPoints()) {
    if (p->GetPointType() != PlacementPointType::main) continue;
    ++mains;
    ASSERT_NE(p->GetCurrentGear(), nullptr);
    EXPECT_EQ(p->GetCurrentGear()->PartCount(), 6);
  }
  // Also keeps the loop from passing without checking anything when no point is of the main type.
  EXPECT_EQ(mains, 1);
  EXPECT_FALSE(board.GetRandomPlacementPoint() == nullptr);
}

TEST_F(BoardLevel, AfterTheStartUpTheDisplayListensToTheBoardAndTheProgressUntilItIsGone) {
  auto* level = dynamic_cast<RavelockLevelManager*>(Orvik::Core::GameManager::activeLevel.Get());
  ASSERT_NE(level, nullptr);
  GearManager& gears = *level->gearManager.Get();
  RotationSpeedHandler* speed = RotationSpeedHandler::instance.Get();
  GearProgressHandler* progress = level->gearProgressHandler.Get();
  UI_Major* hud = UI_Major::instance.Get();
  ASSERT_TRUE(speed && progress && hud);
  // Reads the four events afresh on each call, so the same lambda serves before and after the
  // display is destroyed. The position in the vector tells which event differs.
  const auto listened = [&] {
    return std::vector<bool>{gears.sendStarToProgress.HasListeners(), gears.showFloatingText.HasListeners(),
                             speed->hideTapHint.HasListeners(), progress->partLevelUnlocked.HasListeners()};
  };
  // The starting state matters: without it, four false values at the end would also fit a display
  // that had never subscribed.
  EXPECT_EQ(listened(), std::vector<bool>(4, true));
  scene.Destroy(hud->Object());
  // The frame after Destroy lets the removal take effect before the listeners are read; hud must
  // not be used from here on.
  scene.Step(1);
  EXPECT_EQ(listened(), std::vector<bool>(4, false));
}

}  // namespace
