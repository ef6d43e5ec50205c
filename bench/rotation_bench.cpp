// Frame cost of the turning board and of the income figure, on full boards of 60 and 1,000 points
// where every gear meshes through its neighbours with the main gear: the rotation driver's step
// alone (connection walk, turning and paying, flag reset), the income figure, and a whole frame of
// the scene (physics and teeth contacts included) for scale. Each should grow linearly with the
// points; the complexity fit says how well it does.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "board/gear.h"
#include "board/gear_rotator.h"
#include "board/placement_point.h"
#include "board/player_controller.h"
#include "board/test_board.h"
#include "core/cref_value.h"
#include "economy/income_calculator.h"
#include "economy/money_component.h"
#include "engine/log.h"

namespace {

using board_test::PointSpec;

// A grid two units apart, neighbours turning opposite ways as meshed gears do, the main point in
// the middle.
std::string GridJson(int columns, int rows) {
  std::string out = "{\"points\": [";
  const int main = (rows / 2) * columns + columns / 2;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int id = r * columns + c;
      out += id ? "," : "";
      out += "{\"id\": " + std::to_string(id) + ", \"type\": \"" + (id == main ? "main" : "normal") + "\", \"at\": [" +
             std::to_string(2 * c) + ", " + std::to_string(2 * r) +
             "], \"rotateMultiply\": " + ((r + c) % 2 == (main / columns + main % columns) % 2 ? "1" : "-1") +
             ", \"neighbours\": [";
      bool first = true;
      for (auto [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
        if (c + dc < 0 || c + dc >= columns || r + dr < 0 || r + dr >= rows) continue;
        out += (first ? "" : ",") + std::to_string((r + dr) * columns + c + dc);
        first = false;
      }
      out += "]}";
    }
  }
  return out + "]}";
}

std::pair<int, int> GridOf(int points) {
  if (points <= 60) return {6, 10};
  if (points <= 250) return {10, 25};
  return {40, 25};
}

// The full board with the player's money, every gear complete and turning.
struct TurningBoard {
  Orvik::Cref::CrefULONG money{"money", 0};
  Orvik::Cref::CrefFLOAT money2{"money2", 0};
  std::unique_ptr<board_test::TestBoard> t;
  GearRotator* rotator = nullptr;
  IncomeCalculator* income = nullptr;
  int turning = 0;

  explicit TurningBoard(int points) {
    const auto [columns, rows] = GridOf(points);
    t = std::make_unique<board_test::TestBoard>(GridJson(columns, rows));
    engine::Scene& scene = t->scene;
    {
      engine::Scene::BuildScope scope(scene);
      engine::SceneObject& player = scene.CreateObject("Player");
      auto& controller = player.AddComponent<PlayerController>();
      auto& account = player.AddComponent<MoneyComponent>();
      account.money = &money;
      account.money2 = &money2;
      controller.moneyComponent = engine::Handle<MoneyComponent>(&account);
      controller.Init();
      income = &scene.CreateObject("Income").AddComponent<IncomeCalculator>();
    }
    for (const auto& h : t->board.points) {
      if (h->GetPointType() == PlacementPointType::normal) t->Stand(h->ID(), {0, 1, 2, 0, 1, 2});
    }
    // Long enough for every gear to go round once: the steady board is what is measured.
    scene.StepSeconds(6);
    rotator = t->board.gearRotator.Get();
    for (const auto& h : t->board.points) {
      if (const Gear* g = h->GetCurrentGear(); g && g->ISGEARFROTATING()) ++turning;
    }
  }
};

void Report(benchmark::State& state, const TurningBoard& b) {
  state.SetComplexityN(state.range(0));
  state.counters["turning"] = b.turning;
  state.counters["per point"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The rotation step and the income figure out of line too, for counting them the same way
// (--toggle-collect='*RotationStep*' or '*IncomeFigure*').
[[gnu::noinline]] void RotationStep(TurningBoard& b) { b.rotator->OnFrame(); }
[[gnu::noinline]] float IncomeFigure(const TurningBoard& b) { return b.income->CalculateIncomeAmount(); }

void BM_RotationStep(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  TurningBoard b(static_cast<int>(state.range(0)));
  for (auto _ : state) RotationStep(b);
  Report(state, b);
}
BENCHMARK(BM_RotationStep)->Arg(60)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_IncomeFigure(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  TurningBoard b(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(IncomeFigure(b));
  Report(state, b);
}
BENCHMARK(BM_IncomeFigure)->Arg(60)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// One frame, out of line so callgrind can count it alone:
//   valgrind --tool=callgrind --toggle-collect='*TurningFrame*' bench/rotation_bench
//     --benchmark_filter=TurningBoardFrame/1000 --benchmark_min_time=0.01
[[gnu::noinline]] void TurningFrame(TurningBoard& b) { b.t->scene.Step(1); }

// A whole frame at 60 frames per second: the rotation step, the payments and their saves, the
// routines, the physics steps and the teeth contacts.
void BM_TurningBoardFrame(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  TurningBoard b(static_cast<int>(state.range(0)));
  for (auto _ : state) TurningFrame(b);
  Report(state, b);
}
BENCHMARK(BM_TurningBoardFrame)->Arg(60)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
