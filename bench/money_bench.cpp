// Cost of one money gain (two value saves, as every payment of a turned gear makes) and of the
// money text that every money label writes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/cref_value.h"
#include "economy/money_component.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "ui/extends.h"

namespace {

void BM_GainMoney(benchmark::State& state) {
  engine::ScratchFolder folder;
  engine::SetPersistentDataPath(folder.Path().string());
  Orvik::Cref::CrefULONG money("money", 0);
  Orvik::Cref::CrefFLOAT money2("money2", 0);
  engine::Scene scene;
  MoneyComponent* m = nullptr;
  {
    engine::Scene::BuildScope scope(scene);
    m = &scene.CreateObject("Player").AddComponent<MoneyComponent>();
    m->money = &money;
    m->money2 = &money2;
  }
  for (auto _ : state) {
    const engine::Status s = m->GainMoney(1.5f);
    benchmark::DoNotOptimize(s.Ok());
  }
}
BENCHMARK(BM_GainMoney)->Unit(benchmark::kMicrosecond);

void BM_ToMoneyString(benchmark::State& state) {
  const std::uint64_t values[] = {7, 999, 1500, 999999, 2500000, 999999999, 18446744073709551615ull};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Orvik::Genericsystems::Extends::ToMoneyString(values[i]));
    i = (i + 1) % std::size(values);
  }
}
BENCHMARK(BM_ToMoneyString);

}  // namespace

BENCHMARK_MAIN();
