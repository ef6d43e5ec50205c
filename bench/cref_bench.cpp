// Cost of Cref value assignments (every one notifies) and of saving one value file.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/cref_value.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"

namespace {

using Orvik::Cref::CrefINT;
using Orvik::Cref::CrefSubscriber;

struct Sink {
  long calls = 0;
  void Hit() { ++calls; }
};

void BM_CrefAssign(benchmark::State& state) {
  CrefINT value("bench", 0);
  std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
  for (Sink& s : sinks) value.AddEvent(CrefSubscriber::Bind(&s, &Sink::Hit));
  int v = 0;
  for (auto _ : state) {
    value.SetValue(++v);
    benchmark::DoNotOptimize(value.Value());
  }
  state.counters["subscribers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CrefAssign)->Arg(0)->Arg(1)->Arg(10);

void BM_CrefSaveValue(benchmark::State& state) {
  engine::ScratchFolder folder;
  engine::SetPersistentDataPath(folder.Path().string());
  CrefINT value("bench", 0);
  int v = 0;
  for (auto _ : state) {
    value.SetValue(++v);
    value.SaveValue();  // encode, write a temporary file, fsync, rename, fsync the folder
  }
}
BENCHMARK(BM_CrefSaveValue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
