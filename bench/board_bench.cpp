// Cost of the board's sorting: one pass on a full 60-point board, and 1,000 random placements on
// it with their passes overlapping. Both run the scene's frames (teeth contacts included) until
// every give and flight has ended. Then whole frames of the game on a board the bot has played:
// idle, and with the bot playing through the pointer, with the heap allocations of each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/played_board.h"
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

// Frames per case; RAVELOCK_BENCH_FRAMES sets fewer for a run under callgrind.
const int benchIterations = [] {
  const char* env = std::getenv("RAVELOCK_BENCH_FRAMES");
  return env && *env ? std::atoi(env) : 3000;
}();

// One frame, out of line so callgrind can count it alone:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' bench/board_bench --benchmark_filter=Played
[[gnu::noinline]] void MeasuredFrame(bench::PlayedGame& game, bool bot) {
  if (bot) {
    game.BotFrame();
  } else {
    game.IdleFrame();
  }
}

void RunPlayed(benchmark::State& state, bool bot) {
  const auto folder = bench::PlayedFolder();
  bench::PlayedGame game(folder);
  // The bot's first plans and the board's first passes are done before counting.
  for (int i = 0; i < 300; ++i) MeasuredFrame(game, bot);
  std::uint64_t allocations = 0, allocatingFrames = 0;
  std::vector<std::uint64_t> perFrame;
  for (auto _ : state) {
    const std::uint64_t before = bench::Allocations();
    MeasuredFrame(game, bot);
    const std::uint64_t n = bench::Allocations() - before;
    allocations += n;
    allocatingFrames += n > 0;
    perFrame.push_back(n);
  }
  std::sort(perFrame.begin(), perFrame.end());
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
  state.counters["median_allocs"] = perFrame.empty() ? 0 : static_cast<double>(perFrame[perFrame.size() / 2]);
}

// The board the bot played for ten minutes, turning with nobody touching it.
void BM_PlayedBoardIdle(benchmark::State& state) { RunPlayed(state, false); }
BENCHMARK(BM_PlayedBoardIdle)->Unit(benchmark::kMicrosecond)->Iterations(benchIterations);

// The same board with the bot playing on: presses, holds, drags, releases and taps.
void BM_PlayedBoardBot(benchmark::State& state) { RunPlayed(state, true); }
BENCHMARK(BM_PlayedBoardBot)->Unit(benchmark::kMicrosecond)->Iterations(benchIterations);

}  // namespace

BENCHMARK_MAIN();
