/*
 * Runs the fail panel inside a test display, first alone and then with a real board. The first
 * test raises the lose event by hand and follows both fades in time; the second fills a board
 * until it raises the event itself, then clears it through the panel's button.
 */
#include "ui/ui_fail.h"

#include <gtest/gtest.h>

#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "board/test_board.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/group.h"
#include "ui/hud_test_rig.h"

namespace {

using engine::ui::ClickByName;
using engine::ui::ClickResult;
using hud_test::LoneHud;

UI_Fail& Fail(const hud_test::HudRig& r) { return *r.hud.fail.Get(); }

TEST(UI_Fail, TheLoseEventOpensItAndKeepPlayingClosesIt) {
  LoneHud h;
  h.rig.Start();
  EXPECT_FALSE(Fail(h.rig).IsOpen());
  h.rig.lose.InvokeEvent();
  EXPECT_TRUE(Fail(h.rig).IsOpen());
  EXPECT_EQ(Fail(h.rig).group->GetOpacity(), 0.0f);
  h.scene.StepSeconds(0.25f);
  // Halfway through the 0.5 s fade-in; the wide tolerance leaves the easing curve open.
  EXPECT_NEAR(Fail(h.rig).group->GetOpacity(), 0.5f, 0.3f);
  h.scene.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(Fail(h.rig).group->GetOpacity(), 1.0f);
  EXPECT_EQ(ClickByName(h.scene, kFailCloseButton), ClickResult::Clicked);
  // The 0.2 s fade-out keeps the panel open at 0.1 s and has closed it by 0.21 s.
  h.scene.StepSeconds(0.1f);
  EXPECT_TRUE(Fail(h.rig).IsOpen());
  h.scene.StepSeconds(0.11f);
  EXPECT_FALSE(Fail(h.rig).IsOpen());
  // Raised again, it opens again.
  h.rig.lose.InvokeEvent();
  EXPECT_TRUE(Fail(h.rig).IsOpen());
}

TEST(UI_Fail, AFullBoardOpensItAndClearingTheBoardLeavesOnlyTheMainGear) {
  board_test::TestBoard board(board_test::BoardJson({{0, {1}}, {1, {0, 2}, "normal", 3}, {2, {1}, "main", 6}}));
  ASSERT_TRUE(board.Ok());
  hud_test::HudRig rig(board.scene, {10});
  // Joins board and display: the board raises the same event the panel listens to.
  board.board.placementPointManager->loseEvent = &rig.lose;
  rig.Start();
  board.Stand(0, {1, 1, 2});
  board.Stand(1, {3});
  board.board.placementPointManager->IsAllFull();
  // Longer than the 0.5 s fade-in, so the panel is fully shown before the click.
  board.scene.StepSeconds(0.6f);
  ASSERT_TRUE(Fail(rig).IsOpen());

  EXPECT_EQ(ClickByName(board.scene, kFailClearButton), ClickResult::Clicked);
  board.scene.StepSeconds(0.3f);
  EXPECT_FALSE(Fail(rig).IsOpen());
  EXPECT_FALSE(board.P(0).IsFull());
  EXPECT_FALSE(board.P(1).IsFull());
  // The main gear's point stays full although LiveGears is empty, so that list leaves the main
  // gear out.
  EXPECT_TRUE(board.P(2).IsFull());
  EXPECT_TRUE(board.LiveGears().empty());
  const PlacementPointSaveHandler& save = *board.board.saveHandler.Get();
  EXPECT_GE(save.SavesOf(0), 1);
  EXPECT_GE(save.SavesOf(1), 1);
}

}  // namespace
