/*
 * Tests multiplier gears on a small board with one main point and two normal ones. The first test
 * follows a gear from hidden to revealed and back, checking money, marks, scale and turning; the
 * second puts a lock in the way; the third feeds bad definitions to the board reader and compares
 * the messages. The scene is stepped between a change and its checks, because the gear reads its
 * points and its lock once a frame.
 */
#include "board/multiplier_gear.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/board_content.h"
#include "board/gear.h"
#include "board/money_gainer.h"
#include "board/test_board.h"
#include "economy/unlocker_placement_point.h"
#include "engine/ui/label.h"

namespace {

using board_test::TestBoard;

// Main 0, then 1 and 2 in a line; a multiplier of 3 serves 1 and 2 and is turned by 1's gear.
std::string MultiplierBoard() {
  return R"({"points": [
    {"id": 0, "type": "main", "at": [0, 0], "neighbours": [1]},
    {"id": 1, "at": [2, 0], "rotateMultiply": -1, "neighbours": [0, 2], "canRotateMultiplier": true},
    {"id": 2, "at": [4, 0], "neighbours": [1]}],
    "multipliers": [{"at": [3, 3], "multiplier": 3, "points": [1, 2]}]})";
}

TEST(MultiplierGear, MultipliesTheGearsOfItsPointsExactlyWhileEveryOneHoldsAGear) {
  TestBoard t(MultiplierBoard());
  ASSERT_TRUE(t.Ok());
  ASSERT_EQ(t.board.multiplierGears.size(), 1u);
  MultiplierGear& m = *t.board.multiplierGears.front().Get();
  EXPECT_EQ(m.text->GetText(), "x3");
  Gear* a = t.Stand(1, {0, 1, 0, 1, 0, 1});
  t.scene.Step(5);
  // Point 2 is still empty, so the factor of 3 is not applied and the six parts earn their plain
  // 12.
  EXPECT_FALSE(m.isRevealed);
  EXPECT_FLOAT_EQ(a->MoneyForOneRound(), 12);

  Gear* b = t.Stand(2, {2, 2, 2, 2, 2, 2});
  // One check reveals the gear and the next one marks the points, hence more than one step.
  t.scene.Step(2);
  EXPECT_TRUE(m.isRevealed);
  EXPECT_TRUE(t.P(1).HaveConnectionToMultiplier && t.P(2).HaveConnectionToMultiplier);
  EXPECT_FLOAT_EQ(a->MoneyForOneRound(), 3 * 12.0f);
  EXPECT_FLOAT_EQ(b->MoneyForOneRound(), 3 * 48.0f);
  t.scene.StepSeconds(7);  // a round at the resting speed
  EXPECT_FLOAT_EQ(a->GAINAMOUNT, 36) << "paid three times its parts' money";
  // The 7 seconds also outlast the 0.5 s scale tween, so the size has reached 1.
  EXPECT_EQ(m.gear->LocalScale(), glm::vec3(1));
  EXPECT_EQ(m.rotateAmount.y, -10 * BoardValues::From(nullptr).boardSpeed->Value());
  const glm::quat turned = m.gear->LocalRotation();
  t.scene.Step(3);
  EXPECT_NE(m.gear->LocalRotation(), turned) << "turned by the gear on its turning point";

  t.Gears().DestroyGear(b);
  t.scene.Step(2);
  EXPECT_FALSE(m.isRevealed);
  // Point 1 still holds its gear but loses its mark: one empty point ends the factor for the whole
  // group.
  EXPECT_FALSE(t.P(1).HaveConnectionToMultiplier);
  EXPECT_FLOAT_EQ(a->MoneyForOneRound(), 12);
  // Longer than the 0.5 s tween that shrinks the body to 0.
  t.scene.StepSeconds(1);
  EXPECT_EQ(m.gear->LocalScale(), glm::vec3(0));
  const glm::quat still = m.gear->LocalRotation();
  t.scene.Step(3);
  EXPECT_EQ(m.gear->LocalRotation(), still) << "hidden, it does not turn";
}

TEST(MultiplierGear, ALockedMultiplierNeverMultipliesUntilItsUnlockerOpens) {
  TestBoard t(MultiplierBoard());
  ASSERT_TRUE(t.Ok());
  MultiplierGear& m = *t.board.multiplierGears.front().Get();
  auto& lock = t.scene.CreateObject("Unlocker").AddComponent<UnlockerPlacementPoint>();
  lock.type = UnlockerPlacementPoint::UnlockerType::multiplierPoint;
  m.unlocker = engine::Handle<UnlockerPlacementPoint>(&lock);
  // Both points are filled while the lock stands, so the lock alone holds the reveal back.
  Gear* a = t.Stand(1, {0});
  t.Stand(2, {0});
  t.scene.StepSeconds(2);
  EXPECT_FALSE(m.isRevealed);
  EXPECT_FLOAT_EQ(a->MoneyForOneRound(), 1);
  // Nothing notifies the gear of this; its next check reads the flag and reveals it, and the money
  // goes from 1 to 3.
  lock.isUnlockable = false;
  t.scene.Step(2);
  EXPECT_TRUE(m.isRevealed);
  EXPECT_FLOAT_EQ(a->MoneyForOneRound(), 3);
}

TEST(MultiplierGear, BoardContentRefusesMultipliersOfUnknownOrWrongPoints) {
  struct Case {
    const char* multipliers;
    const char* error;
  };
  // Each entry breaks one rule on a board where point 0 is main and point 1 normal. Messages count
  // multipliers from 0, so in the third entry the second one is "multiplier 1".
  const Case cases[] = {
      {R"([{"at": [0, 0], "points": [7]}])", "multiplier 0 serves point 7, which does not exist"},
      {R"([{"at": [0, 0], "points": [0]}])", "multiplier 0 serves point 0, which is not normal"},
      {R"([{"at": [0, 0], "points": [1]}, {"at": [1, 0], "points": [1]}])", "multiplier 1: point 1 is served twice"},
      {R"([{"at": [0, 0], "points": []}])", "\"points\" must name at least one point"},
      {R"([{"at": [0, 0], "multiplier": 0, "points": [1]}])", "\"multiplier\" must be above 0"},
      {R"({"at": [0, 0]})", "\"multipliers\" must be a list"},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string(R"({"points": [{"id": 0, "type": "main", "at": [0, 0]}, {"id": 1, "at": [2, 0]}],
        "multipliers": )") +
        c.multipliers + "}";
    auto board = BoardDef::FromJson(nlohmann::json::parse(text), "board.json");
    ASSERT_FALSE(board.Ok()) << c.multipliers;
    EXPECT_NE(board.ErrorMessage().find(c.error), std::string::npos) << board.ErrorMessage();
    // rfind from position 0 can match only at the very start, so the file name has to lead the
    // message.
    EXPECT_EQ(board.ErrorMessage().rfind("board.json: ", 0), 0u) << board.ErrorMessage();
  }
}

}  // namespace
