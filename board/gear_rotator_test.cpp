#include "board/gear_rotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/gear.h"
#include "board/gear_controller.h"
#include "board/money_gainer.h"
#include "board/multiplier_gear.h"
#include "board/multiplier_gear_manager.h"
#include "board/test_board.h"

namespace {

using board_test::BoardJson;
using board_test::PointSpec;
using board_test::TestBoard;

// The board speed every test board shares; a test that changes it sets it back.
Orvik::Cref::CrefFLOAT& BoardSpeed() { return *BoardValues::From(nullptr).boardSpeed; }

struct SpeedScope {
  explicit SpeedScope(float speed) : before(BoardSpeed().Value()) { BoardSpeed().SetValue(speed); }
  ~SpeedScope() { BoardSpeed().SetValue(before); }
  float before;
};

// The main gear and one neighbour turning the other way, as meshed gears do.
std::string Pair() {
  return R"({"points": [{"id": 0, "type": "main", "at": [0, 0], "neighbours": [1]},
                        {"id": 1, "at": [2, 0], "rotateMultiply": -1, "neighbours": [0]}]})";
}

std::set<int> Turning(const TestBoard& t) {
  std::set<int> ids;
  for (const auto& h : t.board.points) {
    const Gear* g = h->GetCurrentGear();
    if (g && h->GetPointType() != PlacementPointType::main && g->ISGEARFROTATING()) ids.insert(h->ID());
  }
  return ids;
}

TEST(GearRotator, TurnsExactlyTheGearsMeshingThroughAChainOfNeighboursWithTheMainGear) {
  struct Case {
    const char* name;
    std::vector<PointSpec> points;
    std::vector<int> gears;  // points given a gear
    std::set<int> turning;
  };
  // Two units apart the teeth of neighbouring gears touch; ten apart they do not.
  const Case cases[] = {
      {"a chain main, 1, 2, 3",
       {{0, {1}, "main", 0, 0}, {1, {0, 2}, "normal", 2, 0}, {2, {1, 3}, "normal", 4, 0}, {3, {2}, "normal", 6, 0}},
       {1, 2, 3},
       {1, 2, 3}},
      {"a chain broken at 2",
       {{0, {1}, "main", 0, 0}, {1, {0, 2}, "normal", 2, 0}, {2, {1, 3}, "normal", 4, 0}, {3, {2}, "normal", 6, 0}},
       {1, 3},
       {1}},
      {"neighbours whose parts do not mesh",
       {{0, {1, 2}, "main", 0, 0}, {1, {0}, "normal", 2, 0}, {2, {0}, "normal", 0, 10}},
       {1, 2},
       {1}},
      {"teeth that touch a connected gear that does not list it",
       {{0, {1}, "main", 0, 0}, {1, {0}, "normal", 2, 0}, {2, {}, "normal", 4, 0}},
       {1, 2},
       {1}},
      {"a table gear meshing with the main gear", {{0, {1}, "main", 0, 0}, {1, {0}, "table", 2, 0}}, {1}, {}},
      {"a loop 1, 2, 3, 4 back to 1",
       {{0, {1}, "main", 0, 0},
        {1, {0, 2, 4}, "normal", 2, 0},
        {2, {1, 3}, "normal", 4, 0},
        {3, {2, 4}, "normal", 4, 2},
        {4, {3, 1}, "normal", 2, 2}},
       {1, 2, 3, 4},
       {1, 2, 3, 4}},
      {"an island of two meshing gears beside the chain",
       {{0, {1}, "main", 0, 0}, {1, {0}, "normal", 2, 0}, {2, {3}, "normal", 10, 0}, {3, {2}, "normal", 12, 0}},
       {1, 2, 3},
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard t(BoardJson(c.points));
    ASSERT_TRUE(t.Ok());
    for (int id : c.gears) t.Stand(id, {0, 1, 2, 0, 1, 2});
    t.scene.StepSeconds(3);  // long enough for the teeth to turn past each other
    EXPECT_EQ(Turning(t), c.turning);
  }
}

TEST(GearRotator, AChainBrokenAndMendedTurnsAgainToItsEnd) {
  TestBoard t(BoardJson(
      {{0, {1}, "main", 0, 0}, {1, {0, 2}, "normal", 2, 0}, {2, {1, 3}, "normal", 4, 0}, {3, {2}, "normal", 6, 0}}));
  ASSERT_TRUE(t.Ok());
  for (int id : {1, 2, 3}) t.Stand(id, {0, 1, 2, 0, 1, 2});
  t.scene.StepSeconds(3);
  EXPECT_EQ(Turning(t), (std::set<int>{1, 2, 3}));
  t.Gears().DestroyGear(t.P(2).GetCurrentGear());
  t.scene.StepSeconds(1);
  EXPECT_EQ(Turning(t), (std::set<int>{1}));
  t.Stand(2, {2, 2, 2, 2, 2, 2});
  t.scene.StepSeconds(3);
  EXPECT_EQ(Turning(t), (std::set<int>{1, 2, 3})) << "the end gear's teeth now touch the new gear";
}

TEST(GearRotator, WithRotationOffGearsConnectButNeitherTurnNorPay) {
  TestBoard t(Pair());
  ASSERT_TRUE(t.Ok());
  GearRotator& rotator = *t.board.gearRotator.Get();
  rotator.DisableRotation();
  Gear* gear = t.Stand(1, {0, 1, 2, 0, 1, 2});
  const glm::quat still = gear->root->LocalRotation();
  t.scene.StepSeconds(10);
  EXPECT_EQ(gear->root->LocalRotation(), still);
  EXPECT_EQ(gear->moneyGainer->PaidSoFar(), 0);
  EXPECT_FALSE(gear->ISGEARFROTATING());
  // The walk ran all along: the very next frame it turns.
  rotator.EnableRotation();
  t.scene.Step(1);
  EXPECT_TRUE(gear->ISGEARFROTATING());
  EXPECT_NE(gear->root->LocalRotation(), still);
}

TEST(GearRotator, AGearCountsAsTurningExactlyAfterTheFramesItTurnedIn) {
  TestBoard t(Pair());
  ASSERT_TRUE(t.Ok());
  GearRotator& rotator = *t.board.gearRotator.Get();
  Gear* gear = t.Stand(1, {0, 1, 2, 0, 1, 2});
  t.scene.StepSeconds(1);
  ASSERT_TRUE(gear->ISGEARFROTATING());
  // Frames with rotation on or off; the flag drops at the end of the first frame without a turn.
  const bool pattern[] = {true, true, false, true, false, false, true, true, true, false};
  int frame = 0;
  for (const bool on : pattern) {
    SCOPED_TRACE(frame++);
    on ? rotator.EnableRotation() : rotator.DisableRotation();
    t.scene.Step(1);
    EXPECT_EQ(gear->ISGEARFROTATING(), on);
  }
}

TEST(GearRotator, MoneyAfterNSecondsOfEqualFramesFollowsTheRoundsRuleExactly) {
  constexpr float kFrame = 1.0f / 64;
  const SpeedScope speed(64);  // one degree a frame, exactly
  TestBoard t(Pair());
  ASSERT_TRUE(t.Ok());
  Gear* gear = t.Stand(1, {0, 1, 2, 0, 1, 2});
  const float round = 2 * (1 + 3 + 8);
  while (gear->moneyGainCheck == 0) t.scene.Step(1, kFrame);  // its first turn, backwards
  struct Case {
    int frames;  // turned so far
    int rounds;
  };
  // Rounds are paid on the frame that completes them: 360, 720, ... frames.
  const Case cases[] = {{359, 0}, {360, 1}, {361, 1}, {1919, 5}, {1920, 5}, {64 * 60, 10}};
  int turned = 1;
  for (const Case& c : cases) {
    t.scene.Step(c.frames - turned, kFrame);
    turned = c.frames;
    EXPECT_EQ(gear->moneyGainer->PaidSoFar(), c.rounds * round) << c.frames << " frames";
  }
}

TEST(GearRotator, DoubleSpeedTriplesTheSpeedAndANewGrantRestartsItsThirtySeconds) {
  const SpeedScope speed(30);
  TestBoard t(BoardJson({{0, {1}, "main", 0, 0}, {1, {0}, "normal", 2, 0}}));
  ASSERT_TRUE(t.Ok());
  GearRotator& rotator = *t.board.gearRotator.Get();
  auto& multiplier = t.scene.CreateObject("Multiplier").AddComponent<MultiplierGear>();
  t.board.multiplierGearManager->multiplierGears.emplace_back(&multiplier);
  (void)rotator.ChangeMultiplier(30);
  EXPECT_EQ(rotator.GetRotateSpeed(), 90);
  EXPECT_EQ(multiplier.rotateAmount.y, -900) << "ten times the board speed, the other way";

  Gear* gear = t.Stand(1, {0, 0, 0, 0, 0, 0});
  t.scene.Step(5);
  const float before = gear->moneyGainCheck;
  t.scene.Step(60);
  EXPECT_NEAR(gear->moneyGainCheck - before, 90, 0.01f) << "90 degrees in a second on a point with factor 1";

  t.scene.StepSeconds(20, 0.1f);
  (void)rotator.ChangeMultiplier(30);  // 21 s into the first
  t.scene.StepSeconds(29.9f, 0.1f);
  EXPECT_EQ(rotator.multiplier, GearRotator::kDoubleSpeedFactor) << "the first grant's end no longer counts";
  t.scene.StepSeconds(0.2f, 0.1f);
  EXPECT_EQ(rotator.multiplier, 1);
  EXPECT_EQ(rotator.GetRotateSpeed(), 30);
}

TEST(GearRotator, GearsNextToTheMainGearOfTheGameBoardKeepTurningAndPaying) {
  struct Case {
    const char* name;
    int point;
    std::vector<int> levels;
    bool dropped;
  };
  // The main gear's four neighbours face it from every side; a missing part must not leave a
  // gap the main gear's teeth cannot reach once it has turned towards them.
  const Case cases[] = {
      {"complete, stood", 7, {0, 0, 0, 0, 0, 0}, false},        {"complete, dropped", 13, {0, 0, 0, 0, 0, 0}, true},
      {"one part missing, below", 7, {0, 0, 0, 0, 0}, false},   {"one part missing, left", 11, {0, 0, 0, 0, 0}, false},
      {"one part missing, right", 13, {0, 0, 0, 0, 0}, false},  {"one part missing, above", 17, {0, 0, 0, 0, 0}, false},
      {"one part missing, dropped", 17, {1, 1, 1, 1, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard t;  // the game's own board and gear content
    ASSERT_TRUE(t.Ok());
    Gear* gear = c.dropped ? t.Drop(c.point, c.levels) : t.Stand(c.point, c.levels);
    const double round = gear->MoneyForOneRound();
    const float speed = BoardSpeed().Value();
    constexpr float kSeconds = 60;
    t.scene.StepSeconds(kSeconds);
    EXPECT_TRUE(gear->ISGEARFROTATING());
    // Every round but the one under way when the time ends.
    const double rounds = std::floor(kSeconds * speed / 360) - 1;
    EXPECT_GE(gear->moneyGainer->PaidSoFar(), rounds * round);
  }
}

}  // namespace
