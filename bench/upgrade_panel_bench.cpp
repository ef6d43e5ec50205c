// Cost of the upgrade panel following the balance: one frame of a full 60-point board whose gears
// all pay (turned fast, so about ten payments land in every frame), with the panel's three cards
// marked by every payment and rebuilt at the end of the frame, against the same board without a
// panel.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/money_rig.h"
#include "bench/sixty_point_board.h"
#include "board/board_builder.h"
#include "board/player_controller.h"
#include "board/test_board.h"
#include "core/cref_fallback.h"
#include "core/cref_listener.h"
#include "core/cref_money_text_updater.h"
#include "economy/upgrade_assets.h"
#include "economy/upgrade_card_add.h"
#include "economy/upgrade_card_rewarded_add.h"
#include "economy/upgrade_panel_builder.h"
#include "engine/log.h"
#include "engine/ui/label.h"

namespace {

using board_test::TestBoard;

using bench_board::kColumns;
using bench_board::kRows;
using bench_board::SixtyPoints;

std::shared_ptr<const UpgradeAssets> Tables() {
  auto tables = std::make_shared<UpgradeAssets>();
  tables->add = std::make_unique<SO_Upgrade>(UpgradeAssets::kAddKey);
  tables->add->costList = {0, 5, 10, 15};
  tables->income = std::make_unique<SO_Upgrade>(UpgradeAssets::kIncomeKey);
  tables->income->costList = {15, 30, 50};
  tables->income->cardMaxLevel = 3;
  tables->rewarded = std::make_unique<SO_Upgrade>();
  return tables;
}

// The cards' own values, with gears on the table and six part levels open.
struct CardValues {
  Orvik::Cref::CrefINT add{"addUpgrade", 0}, income{"incomeUpgrade", 0}, rewarded{"rewardedAddUpgrade", 0};
  Orvik::Cref::CrefINT route{"routeUpgrade", 0}, pending{"rewardedAddPending", -1}, partLevel{"gearPartLevel", 6};
  Orvik::Cref::CrefBOOL canAdd{"canAdd", false};
  Orvik::Cref::CrefEvent refill{"spawnGearsOnTable"};

  UpgradeValues Values(Orvik::Cref::CrefULONG* money) {
    return {&add, &income, &rewarded, &route, &pending, money, &partLevel, &canAdd, &refill};
  }
};

void BM_FrameOfAPayingFullBoard(benchmark::State& state) {
  const bool panel = state.range(0) != 0;
  engine::SetLogLevel(engine::LogLevel::Warning);
  Orvik::Cref::CrefULONG money("money", 0);
  Orvik::Cref::CrefFLOAT money2("money2", 0);
  CardValues cards;
  TestBoard t(SixtyPoints(), 7);
  BoardValues::From(nullptr).boardSpeed->SetValue(3600);
  for (int id = 1; id < kColumns * kRows; ++id) t.Stand(id, std::vector<int>(6, id % 4));
  PlayerController* player = nullptr;
  {
    engine::Scene::BuildScope scope(t.scene);
    player = &t.scene.CreateObject("Player").AddComponent<PlayerController>();
    auto& m = player->Object().AddComponent<MoneyComponent>();
    m.money = &money;
    m.money2 = &money2;
    player->moneyComponent = engine::Handle<MoneyComponent>(&m);
    if (panel) {
      BuildUpgradePanel(t.scene, nullptr, Tables(), SixtyPoints(), cards.Values(&money), 7);
    }
  }
  player->Init();
  t.scene.StepSeconds(1);
  std::uint64_t before = 0;
  int changes = 0;
  money.AddEvent(Orvik::Cref::CrefSubscriber::Make(&changes, 0, [&changes] { ++changes; }));
  for (auto _ : state) {
    before = money.Value();
    t.scene.Step(1);
  }
  benchmark::DoNotOptimize(before);
  state.counters["payments/frame"] =
      benchmark::Counter(static_cast<double>(changes) / static_cast<double>(state.iterations()));
  money.RemoveEvent(Orvik::Cref::CrefSubscriber::Make(&changes, 0, nullptr));
  BoardValues::From(nullptr).boardSpeed->SetValue(BoardValues::kDefaultBoardSpeed);
}
BENCHMARK(BM_FrameOfAPayingFullBoard)->Arg(0)->Arg(1)->ArgName("panel")->Unit(benchmark::kMicrosecond);

// One rebuild of the three cards' look: what a payment would cost if the cards rebuilt at every
// change instead of once at the end of the frame.
void BM_RebuildOfTheThreeCards(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  Orvik::Cref::CrefULONG money("money", 0);
  CardValues cards;
  TestBoard t(SixtyPoints(), 7);
  for (int id = 1; id < kColumns * kRows; ++id) t.Stand(id, std::vector<int>(6, id % 4));
  const UpgradePanel panel = BuildUpgradePanel(t.scene, nullptr, Tables(), SixtyPoints(), cards.Values(&money), 7);
  t.scene.Step(1);
  std::uint64_t amount = 0;
  for (auto _ : state) {
    money.SetValue(amount += 7);
    panel.add->BuildUI();
    panel.income->BuildUI();
    panel.rewarded->BuildUI();
  }
}
BENCHMARK(BM_RebuildOfTheThreeCards)->Unit(benchmark::kMicrosecond);

// One money gain as the player sees it, in a frame of its own: the balance label rewritten by its
// money text updater, the three cards marked by their listeners and rebuilt at the end of the
// frame, and a number of other listeners bound to the balance.
void BM_GainWithTheLabelTheCardsAndListeners(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  bench::MoneyRig rig;
  CardValues cards;
  engine::Scene& scene = rig.scene;
  long heard = 0;
  {
    engine::Scene::BuildScope scope(scene);
    engine::SceneObject& label = scene.CreateObject("Balance");
    auto& balance = label.AddComponent<engine::ui::Label>(" ", 62);
    Orvik::Cref::Helper::CrefMoneyTextUpdater::Add(label, &rig.money, engine::Handle<engine::ui::Label>(&balance));
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      Orvik::Cref::Helper::CrefListener::Add(scene.CreateObject("Listener"), &rig.money, [&heard] { ++heard; });
    }
    BuildUpgradePanel(scene, nullptr, Tables(), nullptr, cards.Values(&rig.money), 7);
  }
  scene.StepSeconds(1);
  for (auto _ : state) {
    const engine::Status s = rig.account->GainMoney(1.5f);
    benchmark::DoNotOptimize(s.Ok());
    scene.Step(1);
  }
  state.counters["listeners"] = static_cast<double>(state.range(0));
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_GainWithTheLabelTheCardsAndListeners)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
