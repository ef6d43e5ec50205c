// Cost of generating the leaderboard's scores (Build) and of one Reveal (ranking, at most 59
// rows made from the template, the five values saved) at the smallest, a usual and the largest
// board (24 entries are all the zeroed tail: every total ranks first). Reveal runs a climb of more than 50 places where
// the board has room, so it makes the most rows; the frame that frees the last reveal's rows is left out of the timing.
#include <benchmark/benchmark.h>

#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/ui_test_scene.h"
#include "ui/leaderboard_content.h"
#include "ui/leaderboard_controller.h"
#include "ui/leaderboard_data.h"
#include "ui/leaderboard_panel_builder.h"

namespace {

using namespace Orvik::UI::Leaderboard;
using Orvik::Cref::CrefINT;

struct Board {
  engine::ScratchFolder data;
  engine::ui::UiTestScene ui;
  CrefINT users{"nuberOfUser", 24};
  CrefINT clampValue{"maxScoreClampValue", 250'000};
  CrefINT best{"playerMaxLevelScore", 0};
  CrefINT level{"playerInLevelScore", 0};
  CrefINT total{"playerTotalScore", 0};
  LeaderboardController* board = nullptr;

  explicit Board(std::int32_t size) {
    engine::SetPersistentDataPath(data.Path().string());
    users.SetDefaultValue(size);
    users.Init();
    auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
    auto content = LoadLeaderboardContent(*resources);
    if (!content) std::abort();
    board = &BuildLeaderboardPanel(ui.scene, &ui.rootObject, *content, {&users, &clampValue, &best, &level, &total});
  }
};

void BM_LeaderboardBuild(benchmark::State& state) {
  Board b(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) {
    b.board->Build();
    benchmark::DoNotOptimize(Data::scores.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LeaderboardBuild)->Arg(24)->Arg(1'000)->Arg(100'000);

void Reveal(benchmark::State& state, bool save) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  Board b(n);
  if (!save) b.board->loader = nullptr;
  // From the zeroed tail's first entry up to the top third (the top, on the smallest board).
  const std::int32_t from = n - 24, to = n / 3;
  for (auto _ : state) {
    b.total.SetValue(Data::scores[from]);
    b.level.SetValue(Data::scores[to] - Data::scores[from]);
    b.board->Reveal();
    state.PauseTiming();
    b.ui.scene.Step(1);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(b.board->_userspool.size());
}
void BM_LeaderboardReveal(benchmark::State& state) { Reveal(state, true); }
// Without the five value files (each written crash-safe with fsync), what is left is ranking and rows.
void BM_LeaderboardRevealUnsaved(benchmark::State& state) { Reveal(state, false); }
BENCHMARK(BM_LeaderboardReveal)->Arg(24)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeaderboardRevealUnsaved)->Arg(24)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
