// The sell-all button in the game, pressed through the real input path: the complete gears the
// player made this run from the table's gears are sold, each with its star on the progress bar.
#include <gtest/gtest.h>

#include "engine/platform/scratch_folder.h"
#include "engine/ui/layout.h"
#include "tests/persistence_game_run.h"
#include "ui/ui_sell_all.h"

namespace {

using namespace persistence_test;

const Levels kSix0(6, 0);

TEST(SellAllPlay, CompleteGearsMadeFromThisRunsTableGearsSellAndEachSendsOneStar) {
  engine::ScratchFolder data;
  GameRun run(data.Path());
  ASSERT_TRUE(run.Ok());
  StarsReachTheBar bar(run.scene);
  run.Seconds(0.5f);
  // A new player's table: four, two and six parts of level 0.
  ASSERT_EQ(run.TableGears(), (BoardLevels{{100, Levels(4, 0)}, {101, Levels(2, 0)}, {102, kSix0}}));
  run.DragGear(102, 6);  // complete as it came
  run.Seconds(1);
  run.DragGear(100, 8);
  run.Seconds(1);
  run.DragGear(101, 13);  // its two parts join the four next door
  run.Seconds(2);
  ASSERT_EQ(run.BoardGears(), (BoardLevels{{6, kSix0}, {8, kSix0}}));

  UI_SellAll* sell = run.scene.FindComponent<UI_SellAll>();
  ASSERT_NE(sell, nullptr);
  ASSERT_TRUE(sell->Object().ActiveInHierarchy());
  run.Down(engine::ui::ScreenRectOf(sell->Object()).Center());
  run.Up();
  EXPECT_EQ(sell->LastSold(), 2);
  run.Seconds(0.4f + 0.2f + 1.0f + 0.6f);  // rise, shrink, star flight, the bar's check
  EXPECT_TRUE(run.BoardGears().empty());
  EXPECT_EQ(bar.stars, 2);
  EXPECT_EQ(run.Progress().GetCurrentProgress(), 2) << "one unit of progress per gear sold";
  EXPECT_EQ(run.SavedRecords(data.Path()), run.LiveRecords()) << "the sale is saved";
}

}  // namespace
