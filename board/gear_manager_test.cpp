/*
 * Runs the gear manager, and the trash bin, merge preview and join movement around it, on a small
 * board in a stepped scene. Each test builds the board from Row, puts gears on points by id, steps
 * the scene and reads back points, list and handles. Delays are pinned down by stepping to just
 * before and then just past the expected moment. Where a gear is expected to go, a handle is taken
 * beforehand, since its raw pointer may not be used afterwards.
 */
#include "board/gear_manager.h"

#include <gtest/gtest.h>

#include "board/gear.h"
#include "board/ghost_gear.h"
#include "board/placement_point.h"
#include "board/test_board.h"
#include "board/thrash_bin.h"
#include "engine/graphics/particle_burst.h"
#include "engine/log.h"
#include "parts/gear_part.h"
#include "parts/gear_part_point.h"

namespace {

using board_test::BoardJson;
using board_test::TestBoard;
using Levels = std::vector<int>;

// Six normal points in a row (no neighbours), a main point and a table point.
std::string Row() {
  // The tests address points by these ids: 1 to 6 are normal, 0 is the main point and 9 the table.
  std::vector<board_test::PointSpec> points;
  for (int id = 1; id <= 6; ++id) points.push_back({id, {}, "normal", 10.0f * id, 0});
  points.push_back({0, {}, "main", 0, 0});
  points.push_back({9, {}, "table", 0, -10});
  return BoardJson(points, true);
}

// A complete gear made unlisted, as the table makes its gears, standing on the point.
Gear* StandUnlisted(TestBoard& t, int id, int level) {
  // Passing false keeps the gear out of spawnedGears; the six parts of one level then make it
  // complete before it takes the point.
  Gear* gear = t.Gears().SpawnGear(&t.P(id).Object(), false);
  for (int i = 0; i < Gear::kMaxParts; ++i) gear->SpawnGearPartOnThis(level);
  t.P(id).Occupy(*gear, false);
  return gear;
}

TEST(GearManager, SellAllCompletedTakesEveryCompleteBoardGearListedOnesFirstButNotTheTables) {
  TestBoard t(Row());
  ASSERT_TRUE(t.Ok());
  // The parentheses matter: full3(6, 3) is six parts of level 3, while braces would give the two
  // levels 6 and 3.
  const Levels full3(6, 3), full1(6, 1);
  // A gear the table brought and the player put on the board is not listed; it sells all the same.
  Gear* fromTable = StandUnlisted(t, 1, 2);
  Gear* first = t.Stand(2, full3);
  // Neither this gear nor the next two on points 5 and 6 may sell: five parts are too few, six
  // parts of mixed levels are not complete, and two parts are too few again.
  t.Stand(3, {2, 2, 2, 2, 2});
  Gear* second = t.Stand(4, full1);
  t.Stand(5, {3, 3, 3, 3, 3, 4});
  t.Stand(6, {0, 0});
  // One still on the table stays there.
  StandUnlisted(t, 9, 2);
  const std::vector<Gear*> sold = t.Gears().SellAllCompleted();
  // The gear on point 1 is first in board order but comes last here, because it is not listed.
  EXPECT_EQ(sold, (std::vector<Gear*>{first, second, fromTable}));
  // Of the five listed gears two were sold; those on points 3, 5 and 6 remain.
  EXPECT_EQ(t.Gears().GetAllGears().size(), 3u);
  EXPECT_FALSE(t.P(1).IsFull());
  EXPECT_FALSE(t.P(2).IsFull());
  EXPECT_FALSE(t.P(4).IsFull());
  EXPECT_TRUE(t.P(9).IsFull());
  EXPECT_TRUE(first->IsAlive()) << "the caller plays the sell movement";
  EXPECT_TRUE(t.Gears().SellAllCompleted().empty()) << "each gear is taken once";

  int stars = 0;
  engine::ScopedSubscription counted = t.Gears().sendStarToProgress.ConnectScoped([&](glm::vec3) { ++stars; });
  for (Gear* g : sold) g->SellMovement();
  // The star leaves late in the sell movement: none by 0.5 seconds, all three by 0.7.
  t.scene.StepSeconds(0.5f);
  EXPECT_EQ(stars, 0);
  t.scene.StepSeconds(0.2f);
  EXPECT_EQ(stars, 3);
  counted.Disconnect();
  // A destroyed object lasts until its frame ends, so one more step is needed before counting.
  t.scene.Step(1);
  EXPECT_EQ(t.LiveGears().size(), 4u) << "three left on the board and the table gear";
}

TEST(GearManager, DestroyAllSparesTheMainGearAndTheTable) {
  TestBoard t(Row());
  ASSERT_TRUE(t.Ok());
  t.Stand(1, {0});
  t.Stand(2, {1, 1});
  // This gear is spared because it is unlisted. DestroyAll itself excludes only main points, so a
  // listed gear on a table point would go.
  Gear* table = t.Gears().SpawnGear(&t.P(9).Object(), false);
  table->SpawnGearPartOnThis(0);
  t.P(9).Occupy(*table, false);
  Gear* main = t.P(0).GetCurrentGear();
  t.Gears().DestroyAll();
  t.scene.Step(1);
  EXPECT_TRUE(t.Gears().GetAllGears().empty());
  EXPECT_FALSE(t.P(1).IsFull());
  EXPECT_FALSE(t.P(2).IsFull());
  EXPECT_TRUE(engine::Handle<Gear>(main).IsAlive());
  EXPECT_TRUE(t.P(9).IsFull());
  t.Gears().DestroyGear(nullptr);  // a gear that is gone: nothing
}

TEST(GearManager, ACompleteGearFromAJoinStaysHiddenFor450Milliseconds) {
  TestBoard t(Row());
  ASSERT_TRUE(t.Ok());
  Gear* joined = t.Gears().SpawnGearWithFullParts(&t.P(1).Object(), 4, true);
  Gear* granted = t.Gears().SpawnGearWithFullParts(&t.P(2).Object(), 4, false);
  ASSERT_NE(joined, nullptr);
  ASSERT_NE(granted, nullptr);
  EXPECT_TRUE(joined->IsComplete());
  EXPECT_EQ(joined->PartLevels(), Levels(6, 4));
  EXPECT_FALSE(joined->Object().ActiveSelf());
  EXPECT_TRUE(granted->Object().ActiveSelf());
  // 0.43 seconds is just short of the 450 milliseconds; the further 0.04 makes 0.47, just past
  // them.
  t.scene.StepSeconds(0.43f);
  EXPECT_FALSE(joined->Object().ActiveSelf());
  t.scene.StepSeconds(0.04f);
  EXPECT_TRUE(joined->Object().ActiveSelf());
}

TEST(GearManager, PartLevelsThatDoNotExistAreRefusedWithALogLine) {
  TestBoard t(Row());
  ASSERT_TRUE(t.Ok());
  engine::LogCapture log;
  EXPECT_EQ(t.Gears().SpawnGearWithFullParts(&t.P(1).Object(), 12, false), nullptr);
  EXPECT_EQ(t.Gears().SpawnGearWithFullParts(&t.P(1).Object(), -1, false), nullptr);
  EXPECT_EQ(t.Gears().SpawnGearWithParts(&t.P(1).Object(), {40, -3}), nullptr);
  Gear* gear = t.Gears().SpawnGearWithParts(&t.P(1).Object(), {2, 99, 2, 3, 3, 1, 1, 0});
  ASSERT_NE(gear, nullptr);
  EXPECT_EQ(gear->PartLevels(), (Levels{2, 2, 3, 3, 1, 1})) << "bad levels and a seventh part left out";
  // Levels 12, -1, 40, -3 and 99 give one line each. The seventh part's line says "part of level",
  // so it does not match this text.
  EXPECT_EQ(log.Count("part level"), 5) << log.Text();
  // These are the lines for 40, -3, 99 and the seventh part; the two refused complete gears are
  // worded differently.
  EXPECT_EQ(log.Count("left out"), 4) << log.Text();
  // The refused calls returned before spawning anything, so only the last gear is listed.
  EXPECT_EQ(t.Gears().GetAllGears().size(), 1u);
}

TEST(GearManager, SavedLevelsFlyOntoTheirGearInOrder) {
  TestBoard t(Row());
  ASSERT_TRUE(t.Ok());
  Gear* gear = t.Gears().SpawnGearWithParts(&t.P(1).Object(), {2, 2, 3});
  EXPECT_EQ(gear->PartLevels(), (Levels{2, 2, 3})) << "counted at once, while flying";
  for (const auto& p : gear->ownedGearParts) EXPECT_TRUE(p->IsFlying());
  t.scene.StepSeconds(0.52f);
  for (const auto& p : gear->ownedGearParts) {
    EXPECT_FALSE(p->IsFlying());
    // Once landed, a part hangs under its point and no longer directly under the gear it was
    // created on.
    EXPECT_EQ(p->Object().Parent(), &p->PartPoint->Object());
  }
}

TEST(GearManager, TheTrashBinDestroysAGearPutOnItWithAPuff) {
  TestBoard t(Row());
  ASSERT_TRUE(t.Ok());
  ThrashBin& bin = *t.board.thrashBin.Get();
  PlacementPoint& point = *bin.point.Get();
  Gear* gear = t.Make({1, 2}, &point.Object());
  const engine::Handle<Gear> handle(gear);
  point.Occupy(*gear, false);
  // Still there after 0.18 seconds and gone after 0.23, so the bin's delay lies between the two.
  t.scene.StepSeconds(0.18f);
  EXPECT_TRUE(handle.IsAlive());
  t.scene.StepSeconds(0.05f);
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_FALSE(point.IsFull());
  // The puff hangs under the point, so it is still there when the gear is gone.
  EXPECT_NE(point.Object().FindChild("Puff"), nullptr);
  EXPECT_NE(point.Object().FindChild("Puff")->GetComponent<engine::ParticleBurst>(), nullptr);
  EXPECT_TRUE(t.Gears().GetAllGears().empty());
  EXPECT_TRUE(t.PartCensus().empty());

  // The timer is kept while the bin is empty: a gear taken off early leaves its time to the next.
  Gear* lifted = t.Make({3}, &point.Object());
  point.Occupy(*lifted, false);
  t.scene.StepSeconds(0.12f);
  point.SetEmpty();
  t.scene.StepSeconds(1.0f);
  // The full second with an empty bin added nothing to the 0.12 already counted.
  EXPECT_NEAR(bin.timer, 0.12f, 0.02f);
  Gear* next = t.Make({3}, &point.Object());
  const engine::Handle<Gear> nextHandle(next);
  point.Occupy(*next, false);
  // 0.11 seconds alone would be too short, as the first gear outlived 0.18; with the 0.12 left
  // over it makes 0.23, which is enough.
  t.scene.StepSeconds(0.11f);
  EXPECT_FALSE(nextHandle.IsAlive());
  EXPECT_TRUE(engine::Handle<Gear>(lifted).IsAlive());
}

TEST(GearManager, TheMergePreviewStandsWhereItIsSentAndHides) {
  TestBoard t(Row());
  ASSERT_TRUE(t.Ok());
  GhostGear& ghost = *GhostGear::instance.Get();
  EXPECT_EQ(&ghost, t.board.ghostGear.Get());
  EXPECT_FALSE(ghost.IsShown());
  const glm::vec3 at = t.P(3).Object().Position();
  ghost.GetIntoPos(at);
  EXPECT_TRUE(ghost.IsShown());
  // No step runs between the call and this check, so the preview has to stand there at once and
  // not glide.
  EXPECT_EQ(ghost.root->Position(), at);
  ghost.Hide();
  EXPECT_FALSE(ghost.IsShown());
}

TEST(GearManager, AJoinedGearGrowsShrinksAndGoesThroughTheManager) {
  TestBoard t(Row());
  ASSERT_TRUE(t.Ok());
  Gear* gear = t.Stand(1, Levels(6, 2));
  const engine::Handle<Gear> handle(gear);
  gear->MergeMovement();
  // Checked before any step: the point must be free and the turning stopped as soon as the
  // movement starts, not when it ends.
  EXPECT_FALSE(t.P(1).IsFull());
  EXPECT_EQ(gear->GetCurrentPlacementPoint(), nullptr);
  EXPECT_FALSE(gear->canRotate);
  // At 0.3 seconds the gear is still larger than its normal size; by 0.55 it has shrunk and is
  // destroyed.
  t.scene.StepSeconds(0.3f);
  EXPECT_GT(gear->Object().LocalScale().x, 1.0f);
  t.scene.StepSeconds(0.25f);
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_TRUE(t.Gears().GetAllGears().empty());
}

}  // namespace
