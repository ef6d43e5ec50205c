/*
 * Tests a gear's label, payments, meshing, removal and wobble on small boards written as JSON.
 * Each test builds its own TestBoard; where it needs gears beyond the main one, Stand puts one on
 * a point from a list of part levels. The money tests feed angles straight into MoneyGainUpdate
 * and so need no frames, while the chain test adds a component that repeats the board's walk, turn
 * and clear passes. Destroying a gear frees its point, which lets the table-driven tests use point
 * 1 again for the next case.
 */
#include "board/gear.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "board/gear_level_ui.h"
#include "board/gear_manager.h"
#include "board/money_gainer.h"
#include "board/multiplier_gear.h"
#include "board/placement_point.h"
#include "board/placement_point_save_handler.h"
#include "board/player_controller.h"
#include "board/test_board.h"
#include "economy/money_component.h"
#include "engine/ui/label.h"
#include "parts/gear_part.h"

namespace {

using board_test::BoardJson;
using board_test::TestBoard;

TEST(Gear, TheLevelLabelShowsOnCompleteGearsOnly) {
  struct Case {
    const char* name;
    std::vector<int> levels;
    bool shown;
    const char* text;
  };
  // Levels count from 0 but are shown from 1, so level 4 reads "5". A gear that lacks a part or
  // mixes levels hides the label and leaves a single space as its text.
  const Case cases[] = {
      {"six parts of level 4", {4, 4, 4, 4, 4, 4}, true, "5"},
      {"six parts of level 0", {0, 0, 0, 0, 0, 0}, true, "1"},
      {"five parts", {4, 4, 4, 4, 4}, false, " "},
      {"one part of another level", {4, 4, 4, 4, 4, 3}, false, " "},
  };
  TestBoard t(BoardJson({{1, {}}}));
  ASSERT_TRUE(t.Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gear* gear = t.Stand(1, c.levels);
    const GearLevelUI& ui = *gear->levelUI.Get();
    EXPECT_EQ(ui.root->ActiveSelf(), c.shown);
    EXPECT_EQ(ui.leveltext->GetText(), c.text);
    t.Gears().DestroyGear(gear);
    t.scene.Step(1);
  }
}

TEST(Gear, TheMoneyRulePaysOnceEveryFullSetOfRoundsEitherWay) {
  struct Case {
    const char* name;
    std::vector<float> steps;  // degrees per call
    int rounds;
    int payments;
  };
  // Sixty steps of 6 degrees make one round, so three seconds make 1080 degrees: three payments
  // when one round is required, but only one when two are, as the second would need 1440.
  const std::vector<float> second(60, 6.0f);  // 360 degrees per second at 60 frames per second
  std::vector<float> threeSeconds;
  for (int i = 0; i < 3; ++i) threeSeconds.insert(threeSeconds.end(), second.begin(), second.end());
  std::vector<float> backwards = threeSeconds;
  for (float& a : backwards) a = -a;
  // The last case pays at 360 and then swings by 4 degrees around that angle; crossing the same
  // mark again must not pay a second time.
  const Case cases[] = {
      {"three seconds at 360 degrees per second", threeSeconds, 1, 3},
      {"the same backwards", backwards, 1, 3},
      {"exactly 360 degrees", {360.0f}, 1, 1},
      {"just short of 360", {359.9f}, 1, 0},
      {"two rounds required", threeSeconds, 2, 1},
      {"rocking back and forth after a payment", {360, 4, -4, 4, -4}, 1, 1},
  };
  TestBoard t(BoardJson({{1, {}}}));
  ASSERT_TRUE(t.Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One part of level 0 earns 1 per payment without upgrades, so the sum paid equals the number
    // of payments.
    Gear* gear = t.Stand(1, {0});
    gear->requiredRoundsForMoneyGain = c.rounds;
    for (float a : c.steps) gear->MoneyGainUpdate(a);
    EXPECT_NEAR(gear->moneyGainer->PaidSoFar(), c.payments * 1.0, 1e-4);
    t.Gears().DestroyGear(gear);
  }
}

TEST(Gear, APaymentSumsThePartsAndAppliesBothMultipliers) {
  TestBoard t(BoardJson({{1, {}}}));
  ASSERT_TRUE(t.Ok());
  Gear* gear = t.Stand(1, {0, 2});
  gear->incomeUpgrade->SetValue(3);
  gear->MoneyGainUpdate(360);
  // At upgrade 3 the level 0 part gives 1 + 0.3 = 1.3 and the level 2 part gives 8 + 2.4 = 10.4,
  // together 11.7.
  EXPECT_FLOAT_EQ(gear->GAINAMOUNT, (1 + 0.1f * 3) + (8 + 0.8f * 3));

  engine::SceneObject& object = t.scene.CreateObject("Multiplier");
  auto& multiplier = object.AddComponent<MultiplierGear>();
  multiplier.multiplier = 2;
  t.P(1).MultiplierGear = engine::Handle<MultiplierGear>(&multiplier);
  t.P(1).HaveConnectionToMultiplier = true;
  // The player's balance, with a double-income reward running.
  Orvik::Cref::CrefULONG money("money", 0);
  Orvik::Cref::CrefFLOAT exact("money2", 0);
  engine::SceneObject& playerObject = t.scene.CreateObject("Player");
  auto& player = playerObject.AddComponent<PlayerController>();
  auto& account = playerObject.AddComponent<MoneyComponent>();
  account.money = &money;
  account.money2 = &exact;
  account.multiplier = 2;
  player.moneyComponent = engine::Handle<MoneyComponent>(&account);
  player.Init();
  // The multiplier gear doubles 11.7 to 23.4, which is what GAINAMOUNT holds. The account doubles
  // it again to 46.8, and the whole-number balance shows 46. The first payment is not in either
  // balance, because the player did not exist yet.
  gear->MoneyGainUpdate(360);
  EXPECT_FLOAT_EQ(gear->GAINAMOUNT, 2 * 11.7f);
  EXPECT_FLOAT_EQ(exact.Value(), 4 * 11.7f);
  EXPECT_EQ(money.Value(), 46u);
  // The account points at money and exact, which are locals declared after the board and so are
  // destroyed before it. The player has to go first, or its component would outlive the values it
  // points to.
  t.scene.DestroyImmediate(playerObject);
  gear->incomeUpgrade->SetValue(0);
}

// The rotation driver of the board, as the level runs it every frame.
struct Driver : engine::Component {
  std::vector<PlacementPoint*> points;
  float speed = 90;
  void OnFrame() override {
    // The walk starts at the main point's neighbours and must come before the turn, which relies
    // on the connections it marks. Clearing comes last; without it a gear cut off from the chain
    // would still count as connected in the next frame.
    for (PlacementPoint* p : points) {
      if (p->GetPointType() != PlacementPointType::main) continue;
      for (const auto& n : p->GetNeigbors()) n->CheckHaveConnectionToMain();
    }
    for (PlacementPoint* p : points) p->CallRotate(speed);
    for (PlacementPoint* p : points) {
      if (Gear* g = p->GetCurrentGear()) {
        g->isAlreadyRotated = false;
        g->ResetHaveConnectionToMain();
      }
    }
  }
};

TEST(Gear, AChainOfMeshingGearsTurnsWithTheMainGearAndBreaksWhereAGearGoes) {
  // Main, A, B, C in a line, two units apart: each gear's teeth touch only the next one's.
  TestBoard t(BoardJson(
      {{0, {1}, "main", 0, 0}, {1, {0, 2}, "normal", 2, 0}, {2, {1, 3}, "normal", 4, 0}, {3, {2}, "normal", 6, 0}}));
  ASSERT_TRUE(t.Ok());
  Gear* a = t.Stand(1, {0, 0, 0, 0, 0, 0});
  Gear* b = t.Stand(2, {1, 1, 1, 1, 1, 1});
  Gear* c = t.Stand(3, {2, 2, 2, 2, 2, 2});
  auto& driver = t.scene.CreateObject("Driver").AddComponent<Driver>();
  for (int id = 0; id < 4; ++id) driver.points.push_back(&t.P(id));
  t.scene.Step(10);
  for (Gear* g : {a, b, c}) EXPECT_TRUE(g->ISGEARFROTATING());
  t.Gears().DestroyGear(b);
  // With B gone the walk ends at A, so A keeps turning while C, though still standing on its
  // point, is no longer reached.
  t.scene.Step(2);
  EXPECT_TRUE(a->ISGEARFROTATING());
  EXPECT_FALSE(c->ISGEARFROTATING());
  EXPECT_FALSE(c->IsRotatableByGearPartTriggerStay()) << "its teeth touch nothing now";
  // The rotation is compared exactly, so even a tiny turn of C during the next ten frames fails
  // the test.
  const glm::quat cStopped = c->root->LocalRotation();
  t.scene.Step(10);
  EXPECT_EQ(c->root->LocalRotation(), cStopped);
}

TEST(Gear, LosingItsLastPartDestroysTheGearAndFreesItsPointWhichIsSaved) {
  TestBoard t(BoardJson({{1, {}}}));
  ASSERT_TRUE(t.Ok());
  Gear* gear = t.Stand(1, {3});
  // The gear reports itself destroyed at once but can still be read until the next step. The
  // handle is taken now because the plain pointer must not be used after that step.
  const engine::Handle<Gear> handle(gear);
  // Standing the gear may have saved the point already; with the log emptied, only saves caused by
  // the loss of the part are counted.
  t.board.saveHandler->ClearSaveLog();
  gear->ownedGearParts.front()->TakeOutFromFormerGear();
  EXPECT_TRUE(gear->IsDestroyed());
  EXPECT_FALSE(t.P(1).IsFull());
  EXPECT_GE(t.board.saveHandler->SavesOf(1), 1);
  EXPECT_TRUE(t.Gears().GetAllGears().empty());
  t.scene.Step(1);
  EXPECT_FALSE(handle.IsAlive());
}

// The main gear's teeth point every way round its hub; a gear wobbles when a lifted gear hovers its
// point, and the main gear must come out of the wobble with its teeth where they were.
TEST(Gear, TheMainGearKeepsItsTeethApartThroughAWobble) {
  TestBoard t(BoardJson({{0, {}, "main", 0, 0}}));
  ASSERT_TRUE(t.Ok());
  Gear* main = t.P(0).GetCurrentGear();
  ASSERT_NE(main, nullptr);
  auto directions = [&] {
    std::vector<glm::vec3> out;
    for (const auto& h : main->GetGearPartsOnThis()) out.push_back(h->Object().Right());
    return out;
  };
  const std::vector<glm::vec3> before = directions();
  ASSERT_EQ(before.size(), 6u);
  // The second wobble starts from wherever the first one left the parts, so a shift that remains
  // after a wobble shows up as well.
  for (int round = 0; round < 2; ++round) {
    t.P(0).PlayPunchRotate();
    t.Settle(2);
  }
  const std::vector<glm::vec3> after = directions();
  for (std::size_t i = 0; i < after.size(); ++i) {
    // The gear turns as a whole meanwhile; the angles between its teeth stay.
    EXPECT_NEAR(glm::dot(after[0], after[i]), glm::dot(before[0], before[i]), 1e-3f) << "part " << i << " moved";
    for (std::size_t j = i + 1; j < after.size(); ++j) {
      // Six teeth spread evenly are 60 degrees apart, a dot product of 0.5 between nearest ones. A
      // value of 0.9 means about 26 degrees, so the limit catches teeth that have closed up
      // without being upset by rounding.
      EXPECT_LT(glm::dot(after[i], after[j]), 0.9f) << "parts " << i << " and " << j << " point the same way";
    }
  }
}

}  // namespace
