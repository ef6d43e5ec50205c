#include "economy/income_calculator.h"

#include <gtest/gtest.h>

#include <string>

#include "board/gear.h"
#include "board/gear_rotator.h"
#include "board/money_gainer.h"
#include "board/player_controller.h"
#include "board/test_board.h"
#include "economy/income_panel.h"
#include "economy/income_text_updater.h"
#include "economy/money_component.h"
#include "engine/ui/label.h"

namespace {

using board_test::TestBoard;

// The game's board with the player's money and the money strip.
struct IncomeBoard {
  Orvik::Cref::CrefULONG money{"money", 0};
  Orvik::Cref::CrefFLOAT money2{"money2", 0};
  TestBoard t;
  MoneyComponent* account = nullptr;
  IncomePanel::Built strip;

  IncomeBoard() {
    {
      engine::Scene::BuildScope scope(t.scene);
      engine::SceneObject& player = t.scene.CreateObject("Player");
      auto& controller = player.AddComponent<PlayerController>();
      account = &player.AddComponent<MoneyComponent>();
      account->money = &money;
      account->money2 = &money2;
      controller.moneyComponent = engine::Handle<MoneyComponent>(account);
      controller.Init();
      strip = IncomePanel::Build(t.scene, nullptr, &money);
    }
    strip.incomeText->Init();
  }
  /// The figure the income text shows, read back from the text.
  float Shown() const { return std::stof(strip.incomeText->moneyText->GetText()); }
};

TEST(IncomeCalculator, TheShownIncomeIsWhatTheBalanceGainsOverAMinuteOfPlay) {
  struct Case {
    const char* name;
    bool doubleIncome;
  };
  for (const Case& c : {Case{"normal income", false}, Case{"double income", true}}) {
    SCOPED_TRACE(c.name);
    IncomeBoard b;
    ASSERT_TRUE(b.t.Ok());
    // Four gears around the main gear (12), one more in a chain behind 7, and one out of reach.
    const std::vector<std::pair<int, std::vector<int>>> gears = {{7, {1, 1, 1, 1, 1, 1}},  {11, {2, 2, 2, 2, 2, 2}},
                                                                 {13, {0, 1, 0, 1, 0, 1}}, {17, {3, 3, 3, 3, 3, 3}},
                                                                 {2, {0, 0, 0, 0, 0, 0}},  {0, {4, 4, 4, 4, 4, 4}}};
    std::vector<Gear*> placed;
    for (const auto& [id, levels] : gears) placed.push_back(b.t.Stand(id, levels));
    if (c.doubleIncome) b.account->ChangeMultiplier();
    b.t.scene.StepSeconds(1);
    const float shown = b.Shown();
    EXPECT_GT(shown, 0);
    const float before = b.money2.Value();
    b.t.scene.StepSeconds(29);
    if (c.doubleIncome) b.account->ChangeMultiplier();  // a new grant: another full 30 s
    b.t.scene.StepSeconds(31);
    const float paid = b.money2.Value() - before;
    // Payments come in whole rounds: over a minute each turning gear is at most one round off.
    float slack = 0.05f * 60;  // the text's one decimal
    for (Gear* g : placed) slack += g->MoneyForOneRound() * b.account->GetMultiplier();
    slack += b.t.P(12).GetCurrentGear()->MoneyForOneRound() * b.account->GetMultiplier();
    EXPECT_NEAR(paid, shown * 60, slack) << "shown " << shown << "/sec";
    EXPECT_FALSE(placed.back()->ISGEARFROTATING()) << "the gear out of reach earns nothing";
    EXPECT_EQ(placed.back()->moneyGainer->PaidSoFar(), 0);
  }
}

TEST(IncomeCalculator, ExactForEqualFramesAndZeroWhenNothingTurns) {
  IncomeBoard b;
  ASSERT_TRUE(b.t.Ok());
  b.t.scene.StepSeconds(1);
  const IncomeCalculator& calc = *b.strip.calculator.Get();
  // The main gear alone: six parts of 0.5 a round, one round every 360 frames of one degree.
  const float mainOnly = calc.CalculateIncomeAmount();
  EXPECT_NEAR(mainOnly, 3.0f / 6, 1e-4f);
  b.t.Stand(7, {1, 1, 1, 1, 1, 1});
  b.t.scene.StepSeconds(1);
  EXPECT_NEAR(calc.CalculateIncomeAmount() - mainOnly, 18.0f / 6, 1e-3f);
  b.t.Gears().DestroyAll();
  b.t.scene.Step(3);
  EXPECT_NEAR(calc.CalculateIncomeAmount(), mainOnly, 1e-4f);

  // With the board stopped nothing turns and nothing is shown.
  b.t.board.gearRotator->DisableRotation();
  b.t.scene.StepSeconds(1);
  EXPECT_EQ(calc.CalculateIncomeAmount(), 0);
  EXPECT_EQ(b.strip.incomeText->moneyText->GetText(), "0.0/sec");
}

TEST(IncomeCalculator, FramesPerRoundAddUpInFloatAsTheMoneyRuleDoes) {
  struct Case {
    float angle, round;
    int frames;
  };
  const Case cases[] = {
      {1, 360, 360}, {-1, 360, 360}, {0.75f, 360, 480}, {0.7f, 360, 515}, {400, 360, 1},
      {2, 720, 360}, {0, 360, 0},    {1e-6f, 360, 0},   {1, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IncomeCalculator::FramesPerRound(c.angle, c.round), c.frames) << c.angle;
}

}  // namespace
