// What a start costs, and the change from the logo to the game within it. ColdStart: the content
// loaded, the start-up lists and the logo scene built, its first frame run (a fresh data folder).
// LogoToGame: from a started logo, the change to the game scene and the game's first two frames
// (the level and its board are built in the first). The game's share of a cold start to the board
// is LogoToGame / (ColdStart + LogoToGame). Reports microseconds per start or change.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/ravelock/game_start.h"
#include "core/scene_index.h"
#include "engine/log.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene_list.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Started {
  engine::ScratchFolder folder;
  std::unique_ptr<app::GameStart> start;
  std::unique_ptr<engine::Scene> scene;
  ~Started() {
    if (scene) app::PrepareQuit();
  }
};

// The program's cold start up to the logo's first frame; false with the reason on state.
bool ColdStart(benchmark::State& state, Started& s) {
  app::AppOptions options;
  options.headless = true;
  options.consent = "accept";
  options.dataDir = s.folder.Path().string();
  options.contentDir = RAVELOCK_CONTENT_DIR;
  auto loaded = app::LoadGame(options);
  if (!loaded) {
    state.SkipWithError(loaded.ErrorMessage().c_str());
    return false;
  }
  s.start = std::make_unique<app::GameStart>(std::move(*loaded));
  s.scene = std::make_unique<engine::Scene>(1);
  if (auto built = app::BuildGame(*s.scene, *s.start); !built) {
    state.SkipWithError(built.ErrorMessage().c_str());
    return false;
  }
  s.scene->Frame(kFrame);
  return true;
}

void BM_ColdStart(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Error);
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    Started s;
    const auto begin = std::chrono::steady_clock::now();
    if (!ColdStart(state, s)) return;
    spent += std::chrono::steady_clock::now() - begin;
  }
  state.counters["us_per_start"] = static_cast<double>(spent.count()) / static_cast<double>(state.iterations()) / 1e3;
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogoToGame(benchmark::State& state) {
  engine::SetLogLevel(engine::LogLevel::Error);
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    state.PauseTiming();
    Started s;
    if (!ColdStart(state, s)) return;
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    if (auto loaded = engine::SceneList::Of(*s.scene).Load(scene_index::kGame); !loaded) {
      state.SkipWithError(loaded.ErrorMessage().c_str());
      return;
    }
    s.scene->Step(2, kFrame);
    spent += std::chrono::steady_clock::now() - begin;
    state.PauseTiming();
    app::PrepareQuit();
    s.scene.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_change"] = static_cast<double>(spent.count()) / static_cast<double>(state.iterations()) / 1e3;
}
BENCHMARK(BM_LogoToGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
