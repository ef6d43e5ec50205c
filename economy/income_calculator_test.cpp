#include "economy/income_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "board/gear.h"
#include "board/gear_rotator.h"
#include "board/money_gainer.h"
#include "board/player_controller.h"
#include "board/test_board.h"
#include "economy/income_panel.h"
#include "economy/income_text_updater.h"
#include "economy/money_component.h"
#include "engine/random.h"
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
    if (c.doubleIncome) (void)b.account->ChangeMultiplier(30);
    b.t.scene.StepSeconds(1);
    const float shown = b.Shown();
    EXPECT_GT(shown, 0);
    const float before = b.money2.Value();
    b.t.scene.StepSeconds(29);
    if (c.doubleIncome) (void)b.account->ChangeMultiplier(30);  // a new grant: another full 30 s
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

// A window at 60 frames per second whose frames come unevenly, and no taps: every figure the text
// shows is within 10 % of what the balance gains over the 30 s that follow it. The gears come
// 0.75 s apart, so their rounds end at different times and 30 s hold whole rounds to a few %.
TEST(IncomeCalculator, WithUnevenFramesTheShownIncomeIsWhatTheNextHalfMinutePays) {
  struct Case {
    const char* name;
    std::function<float(int frame)> length;
  };
  engine::Random rng(11);
  const Case cases[] = {
      {"alternating 1/90 and 1/40 s", [](int frame) { return frame % 2 ? 1.0f / 40 : 1.0f / 90; }},
      {"1/120 to 1/40 s at random", [&rng](int) { return rng.Range(1.0f / 120, 1.0f / 40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IncomeBoard b;
    ASSERT_TRUE(b.t.Ok());
    const engine::Clock& clock = b.t.scene.GetClock();
    int frame = 0;
    const auto play = [&](double seconds) {
      for (const double end = clock.time + seconds; clock.time < end; ++frame) b.t.scene.Step(1, c.length(frame));
    };
    std::vector<Gear*> placed;
    for (int id : {7, 11, 13, 17, 6, 8, 16, 18}) {
      placed.push_back(b.t.Stand(id, {1, 1, 1, 1, 1, 1}));
      play(0.75);
    }
    play(7);
    for (const Gear* g : placed) ASSERT_TRUE(g->ISGEARFROTATING());
    struct Sample {
      double time;
      float balance;
      float shown;
    };
    std::vector<Sample> samples;
    for (const double end = clock.time + 45; clock.time < end; ++frame) {
      b.t.scene.Step(1, c.length(frame));
      samples.push_back({clock.time, b.money2.Value(), b.Shown()});
    }
    for (std::size_t i = 0, j = 0; samples[i].time + 30 < samples.back().time; ++i) {
      while (samples[j].time < samples[i].time + 30) ++j;
      const double gained = (samples[j].balance - samples[i].balance) / (samples[j].time - samples[i].time);
      if (std::fabs(samples[i].shown - gained) > gained * 0.1) {
        ADD_FAILURE() << "at " << samples[i].time << " s: " << samples[i].shown << "/sec shown, " << gained
                      << "/sec gained";
        break;
      }
    }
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
