// Cost of the board's sorting: one pass on a full 60-point board, and 1,000 random placements on
// it with their passes overlapping. Both run the scene's frames (teeth contacts included) until
// every give and flight has ended.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/sixty_point_board.h"
#include "board/gear.h"
#include "board/placement_point.h"
#include "board/test_board.h"
#include "engine/log.h"

namespace {

using board_test::TestBoard;

using bench_board::kColumns;
using bench_board::kRows;
using bench_board::SixtyPoints;

std::vector<int> RandomGear(engine::Random& rng) {
  std::vector<int> levels(static_cast<std::size_t>(rng.Range(1, 6)));
  for (int& l : levels) l = rng.Range(0, 4);
  return levels;
}

// Every point but one holds a gear; the pass is the drop of a mixed gear on the last one, in the
// middle of the board, whose four neighbours share its levels.
void BM_SortingPassOnAFullBoard(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  const auto assets = SixtyPoints();
  const int middle = 4 * kColumns + 2;
  for (auto _ : state) {
    state.PauseTiming();
    auto t = std::make_unique<TestBoard>(assets, 7);
    for (int id = 1; id < kColumns * kRows; ++id) {
      if (id != middle) t->Stand(id, RandomGear(t->scene.Rng()));
    }
    for (const auto& n : t->P(middle).GetNeigbors()) {
      if (Gear* g = n->GetCurrentGear()) t->Gears().DestroyGear(g);
    }
    t->scene.Step(1);
    for (const auto& n : t->P(middle).GetNeigbors()) t->Stand(n->id, {1, 2, 1, 3});
    t->scene.Step(1);
    state.ResumeTiming();
    t->Drop(middle, {1, 2, 3, 1, 2});
    t->scene.StepSeconds(1.5f);
    state.PauseTiming();
    benchmark::DoNotOptimize(t->Levels(middle));
    t.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = 90;
}
BENCHMARK(BM_SortingPassOnAFullBoard)->Unit(benchmark::kMillisecond);

// The same 90 frames on the same full board without a pass: what the pass adds is the difference.
void BM_NinetyFramesOnAFullBoard(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  const auto assets = SixtyPoints();
  TestBoard t(assets, 7);
  for (int id = 1; id < kColumns * kRows; ++id) t.Stand(id, RandomGear(t.scene.Rng()));
  t.scene.Step(1);
  for (auto _ : state) t.scene.StepSeconds(1.5f);
  state.counters["frames"] = 90;
}
BENCHMARK(BM_NinetyFramesOnAFullBoard)->Unit(benchmark::kMillisecond);

// 1,000 moves of a random gear to a random free point, a few frames apart, passes overlapping.
void BM_ThousandRandomPlacements(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  const auto assets = SixtyPoints();
  for (auto _ : state) {
    state.PauseTiming();
    auto t = std::make_unique<TestBoard>(assets, 11);
    engine::Random& rng = t->scene.Rng();
    for (int id = 1; id < kColumns * kRows; ++id) {
      if (rng.Value() < 0.7f) t->Stand(id, RandomGear(rng));
    }
    state.ResumeTiming();
    for (int move = 0; move < 1000; ++move) {
      std::vector<int> free;
      std::vector<Gear*> standing;
      for (int id = 1; id < kColumns * kRows; ++id) {
        PlacementPoint& p = t->P(id);
        if (!p.IsFull()) {
          free.push_back(id);
        } else if (Gear* g = LiveGear(p.currentGear); g && g->StandsOnPoint()) {
          standing.push_back(g);
        }
      }
      if (free.empty()) break;
      const int to = free[static_cast<std::size_t>(rng.Range(0, static_cast<int>(free.size())))];
      if (standing.size() < 20) {
        t->Drop(to, RandomGear(rng));
      } else {
        Gear* g = standing[static_cast<std::size_t>(rng.Range(0, static_cast<int>(standing.size())))];
        g->GetCurrentPlacementPoint()->SetEmpty();
        t->P(to).Occupy(*g, !g->IsComplete());
        g->MoveToPlacementPoint();
      }
      t->scene.Step(rng.Range(1, 8));
    }
    t->scene.StepSeconds(3);
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
  state.counters["placements"] = 1000;
}
BENCHMARK(BM_ThousandRandomPlacements)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
