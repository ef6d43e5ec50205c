/*
 * Runs the scoring pass on small boards, one per table row, and checks both the choice and its
 * effect. Each row stands gears on points, may mark one neighbour as giving, and calls
 * CheckNeigbours on the gear at point 0. The chosen point, level and score are compared first,
 * then the parts on each point once the board has settled.
 */
#include "parts/gear_merge_handler.h"

#include <gtest/gtest.h>

#include <map>

#include "board/gear.h"
#include "board/placement_point.h"
#include "board/test_board.h"

namespace {

using board_test::TestBoard;
using Levels = std::vector<int>;

// The scoring pass of the gear on point 0: a free part point scores 1, a part of the level 2 and
// any other part -0.5; the best neighbour and level take one part.
TEST(ScoringPass, TableOfNeighbours) {
  struct Case {
    const char* name;
    int neighbours;
    std::map<int, Levels> before;  // point id -> levels; point 0 runs the pass
    int giving;                    // a neighbour whose give is under way, or 0
    int target;                    // the chosen neighbour's point, or -1
    int level;
    float score;
    std::map<int, Levels> after;
  };
  // The scores follow from six part points per gear: {1, 1} gives 2 * 2 + 4 = 8 for level 1, and
  // {1, 3} gives 2 - 0.5 + 4 = 5.5 for either level. {1, 4, 4, 4, 4, 4} gives 2 - 2.5 = -0.5,
  // which can't beat the starting score of 0.
  const Case cases[] = {
      {"one neighbour with the level", 1, {{0, {1, 1}}, {1, {1, 1}}}, 0, 1, 1, 8, {{0, {1}}, {1, {1, 1, 1}}}},
      {"equal scores: the first neighbour in the list",
       2,
       {{0, {1, 1}}, {1, {1}}, {2, {1}}},
       0,
       1,
       1,
       7,
       {{0, {1}}, {1, {1, 1}}, {2, {1}}}},
      {"equal scores at two levels: the highest level, tried first",
       1,
       {{0, {1, 3}}, {1, {1, 3}}},
       0,
       1,
       3,
       5.5f,
       {{0, {1}}, {1, {1, 3, 3}}}},
      {"a better score at a lower level wins",
       2,
       {{0, {1, 3}}, {1, {3}}, {2, {1, 1}}},
       0,
       2,
       1,
       8,
       {{0, {3}}, {1, {3}}, {2, {1, 1, 1}}}},
      {"a later neighbour with a better score wins",
       2,
       {{0, {2, 2}}, {1, {2, 5, 5}}, {2, {2, 2}}},
       0,
       2,
       2,
       8,
       {{0, {2}}, {1, {2, 5, 5}}, {2, {2, 2, 2}}}},
      {"a complete neighbour is left out",
       2,
       {{0, {2, 4}}, {1, {2, 2, 2, 2, 2, 2}}, {2, {2, 5}}},
       0,
       2,
       2,
       5.5f,
       {{0, {4}}, {1, {2, 2, 2, 2, 2, 2}}, {2, {2, 5, 2}}}},
      {"a giving neighbour is passed over",
       2,
       {{0, {1, 1}}, {1, {1, 1}}, {2, {1}}},
       1,
       2,
       1,
       7,
       {{0, {1}}, {1, {1, 1}}, {2, {1, 1}}}},
      {"a score below zero never wins",
       1,
       {{0, {1}}, {1, {1, 4, 4, 4, 4, 4}}},
       0,
       -1,
       -1,
       0,
       {{0, {1}}, {1, {1, 4, 4, 4, 4, 4}}}},
      {"no neighbour holds a level of the gear", 1, {{0, {1}}, {1, {2}}}, 0, -1, -1, 0, {{0, {1}}, {1, {2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard t(board_test::StarJson(c.neighbours));
    // A failed ASSERT leaves the whole test, so later rows don't run; a failed EXPECT lets them go
    // on.
    ASSERT_TRUE(t.Ok());
    for (const auto& [id, levels] : c.before) t.Stand(id, levels);
    // Must be set before CheckNeigbours, which reads the flag while it chooses.
    if (c.giving) t.P(c.giving).GetCurrentGear()->GetGearMergeHandler()->SetIsGiving();
    GearMergeHandler& handler = *t.P(0).GetCurrentGear()->GetGearMergeHandler();
    handler.CheckNeigbours();
    const GearMergeHandler* chosen = handler.mergePoint.MergeHandler.Get();
    EXPECT_EQ(chosen ? chosen->OwnerGear()->GetCurrentPlacementPoint()->id : -1, c.target);
    // A pass without a winner leaves the fresh MergePoint: no handler, level -1 and score 0.
    EXPECT_EQ(handler.mergePoint.level, c.level);
    EXPECT_FLOAT_EQ(handler.mergePoint.Point, c.score);
    t.Settle(1);
    // The comparison includes order: a received part is expected at the end of the list, as in {2,
    // 5, 2}.
    for (const auto& [id, levels] : c.after) EXPECT_EQ(t.Levels(id), levels) << "point " << id;
  }
}

}  // namespace
