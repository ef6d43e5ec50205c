// Cost of one money gain (two value saves, as every payment of a turned gear makes) and of the
// money text that every money label writes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/money_string.h"
#include "money_rig.h"

namespace {

void BM_GainMoney(benchmark::State& state) {
  bench::MoneyRig rig;
  MoneyComponent* m = rig.account;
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
    benchmark::DoNotOptimize(Orvik::Genericsystems::ToMoneyString(values[i]));
    i = (i + 1) % std::size(values);
  }
}
BENCHMARK(BM_ToMoneyString);

}  // namespace

BENCHMARK_MAIN();
