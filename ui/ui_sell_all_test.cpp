/*
 * Presses the real sell-all button by name on a small board and follows the result through to the
 * progress bar. The cases cover a sale of two gears, a complete gear held in the hand, and a press
 * with nothing to sell. Each waits for the stars to land before it reads the progress, since a
 * gear counts on its star's arrival and not on the press.
 */
#include "ui/ui_sell_all.h"

#include <gtest/gtest.h>

#include "board/draggable.h"
#include "board/placement_point_save_handler.h"
#include "board/test_board.h"
#include "engine/physics/collider.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/label.h"
#include "ui/hud_test_rig.h"
#include "ui/ui_gear_part_progress.h"

namespace {

// A row of four points, the display over it.
struct SellRig {
  board_test::TestBoard board{
      board_test::BoardJson({{0, {1}}, {1, {0, 2}, "normal", 3}, {2, {1, 3}, "normal", 6}, {3, {2}, "normal", 9}})};
  // Uses the board's scene, so it must be declared after the board.
  hud_test::HudRig hud{board.scene, {10}, nullptr};

  SellRig() { hud.Start(); }
  PlacementPointSaveHandler& Save() const { return *board.board.saveHandler.Get(); }
  engine::ui::ClickResult Press() { return engine::ui::ClickByName(board.scene, kSellAllButton); }
};

TEST(UI_SellAll, SellsTheCompleteGearsSendsAStarEachAndSavesTheBoard) {
  SellRig r;
  ASSERT_TRUE(r.board.Ok());
  Gear* a = r.board.Stand(0, {2, 2, 2, 2, 2, 2});
  // Three parts fill the point without completing a gear, so this one must survive the sale.
  r.board.Stand(1, {1, 1, 2});
  Gear* b = r.board.Stand(3, {0, 0, 0, 0, 0, 0});
  // Drops any saves logged while the gears were set up, so what follows comes from the press.
  r.Save().ClearSaveLog();
  ASSERT_EQ(r.Press(), engine::ui::ClickResult::Clicked);
  EXPECT_EQ(r.hud.hud.sellAll->LastSold(), 2);
  EXPECT_FALSE(r.board.P(0).IsFull());
  EXPECT_TRUE(r.board.P(1).IsFull());
  EXPECT_FALSE(r.board.P(3).IsFull());
  // Every point is saved once more after the sale, in the board's order.
  const std::vector<std::int32_t>& saved = r.Save().SavedIds();
  // The sale itself may save points too, so only the last four entries are compared with the full
  // pass over the board.
  ASSERT_GE(saved.size(), 4u);
  EXPECT_EQ(std::vector<std::int32_t>(saved.end() - 4, saved.end()), (std::vector<std::int32_t>{0, 1, 2, 3}));
  // On their way out they can no longer be picked up.
  for (Gear* g : {a, b}) {
    const engine::Collider* body = g->draggableCollider.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->Enabled());
  }
  // The stages add up to 1.6 s, and the extra 0.1 s absorbs frame rounding.
  r.board.scene.StepSeconds(0.4f + 0.2f + 1.0f + 0.1f);  // rise, shrink, star flight
  EXPECT_EQ(r.hud.progress.Value(), 2);
  EXPECT_EQ(r.hud.hud.gearPartProgress->progressText->GetText(), "2/10");
}

// Two complete gears, one of them lifted: the sale must take the standing one and leave the other
// alive.
TEST(UI_SellAll, ALiftedCompleteGearStaysAndOnlyTheSoldOnesCount) {
  SellRig r;
  ASSERT_TRUE(r.board.Ok());
  r.board.Stand(0, {2, 2, 2, 2, 2, 2});
  Gear* lifted = r.board.Stand(3, {4, 4, 4, 4, 4, 4});
  lifted->GetDraggable()->Interact();  // in the player's hand
  ASSERT_FALSE(lifted->StandsOnPoint());
  ASSERT_EQ(r.Press(), engine::ui::ClickResult::Clicked);
  EXPECT_EQ(r.hud.hud.sellAll->LastSold(), 1);
  // Longer than the 1.6 s a sold gear needs to count, so a wrongly sold second gear would show up
  // as 2.
  r.board.scene.StepSeconds(2);
  EXPECT_EQ(r.hud.progress.Value(), 1);
  EXPECT_TRUE(LiveGear(engine::Handle<Gear>(lifted)));
}

TEST(UI_SellAll, WithNoCompleteGearTheBoardIsStillSaved) {
  SellRig r;
  ASSERT_TRUE(r.board.Ok());
  r.board.Stand(2, {1, 1, 1});
  r.Save().ClearSaveLog();
  ASSERT_EQ(r.Press(), engine::ui::ClickResult::Clicked);
  EXPECT_EQ(r.hud.hud.sellAll->LastSold(), 0);
  // With nothing sold, the log holds the full pass alone, so it is compared exactly.
  EXPECT_EQ(r.Save().SavedIds(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(r.board.P(2).IsFull());
  r.board.scene.StepSeconds(2);
  // The wait gives a star sent by mistake the time to arrive and count.
  EXPECT_EQ(r.hud.progress.Value(), 0);
}

}  // namespace
