/*
 * Checks which board points the tutorial picks and how BuildTutorial sorts the rest. The first
 * test runs ChooseTutorialPoints over a table of small boards; the second builds the whole
 * tutorial and reads the manager's lists, then builds on a board that has no fitting points and
 * looks for the logged error.
 */
#include "tutorial/tutorial_builder.h"

#include <gtest/gtest.h>

#include "board/placement_point.h"
#include "board/test_board.h"
#include "engine/log.h"
#include "tutorial/tutorial_manager.h"

namespace {

using board_test::BoardJson;
using board_test::PointSpec;
using board_test::TestBoard;

// Keeps the order of the handles, so the comparisons also check which step a point belongs to.
std::vector<std::int32_t> Ids(const std::vector<engine::Handle<PlacementPoint>>& points) {
  std::vector<std::int32_t> ids;
  for (const auto& h : points) ids.push_back(h->ID());
  return ids;
}

TEST(TutorialBuilder, TheBoardPointsTouchTheMainPointAndEachOtherInTurn) {
  struct Case {
    const char* name;
    std::string boardJson;  // empty: the game's board
    std::vector<std::int32_t> chosen;
  };
  // The last two boards must give an empty result: in one, point 1 has no open neighbour to serve
  // as the middle; in the other, 1, 2 and 3 touch each other but there is no main point to start
  // from.
  const Case cases[] = {
      // The open core of the game's board; the points in areas are not open.
      {"the game's board", "", {7, 6, 11}},
      {"a corner between two of the main point's neighbours",
       BoardJson({{0, {1, 2}, "main"}, {1, {0, 3}}, {2, {0, 3}, "normal", 2, 0}, {3, {1, 2}, "normal", 1, 1}}),
       {1, 3, 2}},
      {"neighbours of the main point with nothing between them",
       BoardJson({{0, {1, 2}, "main"}, {1, {0}}, {2, {0}, "normal", 2, 0}}),
       {}},
      {"no main point", BoardJson({{1, {2, 3}}, {2, {1, 3}, "normal", 1, 0}, {3, {1, 2}, "normal", 2, 0}}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard t(c.boardJson);
    // A failed assertion leaves the whole test, so the search does not run on a board that failed
    // to build.
    ASSERT_TRUE(t.Ok());
    EXPECT_EQ(ChooseTutorialPoints(t.board), c.chosen);
  }
}

TEST(TutorialBuilder, EveryOtherOpenPointIsBlockedAndABoardWithoutPointsIsReported) {
  {
    TestBoard t;
    const TutorialManager& tutorial =
        *BuildTutorial(t.scene, nullptr, t.board, TutorialValues::From(nullptr, BoardValues::From(nullptr))).Get();
    EXPECT_EQ(Ids(tutorial.placementPointsOnGameplay), (std::vector<std::int32_t>{7, 6, 11}));
    // With the three chosen points these five make up the open points of this board.
    EXPECT_EQ(Ids(tutorial.placementPoitnsNeedToDisable), (std::vector<std::int32_t>{8, 13, 16, 17, 18}));
    EXPECT_EQ(Ids(tutorial.placementPointsOnTable), (std::vector<std::int32_t>{100, 101, 102}));
    EXPECT_NE(tutorial.canvasObject.Get(), nullptr);
    EXPECT_NE(tutorial.touchIndicator, nullptr);
  }
  TestBoard t(BoardJson({{0, {1}, "main"}, {1, {0}}}));
  // Must exist before BuildTutorial, which logs the error while it builds.
  engine::LogCapture log;
  BuildTutorial(t.scene, nullptr, t.board, TutorialValues::From(nullptr, BoardValues::From(nullptr)));
  EXPECT_TRUE(log.Contains("no three open points beside the main point")) << log.Text();
}

}  // namespace
