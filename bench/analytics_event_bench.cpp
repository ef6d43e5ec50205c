// The cost of one design event on the sending thread (the line is written by the line writer's
// worker): without fields, with the fields of a typical event, and from four threads at once.
// The writer is drained between batches, so its queue stays short as in play.
#include <benchmark/benchmark.h>

#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "sdk/analytics_sdk.h"

namespace {

struct Folder {
  Folder() { engine::SetPersistentDataPath(folder.Path().string()); }
  ~Folder() { engine::SetPersistentDataPath("."); }
  engine::ScratchFolder folder;
};

void Send(benchmark::State& state, const std::optional<sdk::EventFields>& fields) {
  static Folder folder;  // made once, by whichever thread comes first
  int n = 0;
  for (auto _ : state) {
    sdk::AnalyticsSdk::NewDesignEvent("REWARD_DoubleIncome_Watched", fields, false);
    if (++n % 1024 == 0 && state.thread_index() == 0) {
      state.PauseTiming();
      sdk::AnalyticsSdk::Instance().Lines().Flush();
      state.ResumeTiming();
    }
  }
  if (state.thread_index() == 0) sdk::AnalyticsSdk::Instance().Lines().Flush();
}

void BM_DesignEvent(benchmark::State& state) { Send(state, std::nullopt); }
void BM_DesignEventWithFields(benchmark::State& state) {
  Send(state, sdk::EventFields{{"level", 7}, {"source", "merge pop-up"}, {"money", 1.25e6}});
}

}  // namespace

BENCHMARK(BM_DesignEvent);
BENCHMARK(BM_DesignEventWithFields);
BENCHMARK(BM_DesignEvent)->Threads(4);
BENCHMARK_MAIN();
