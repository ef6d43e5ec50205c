// Cost of one money gain as the player sees it: the balance label rewritten through its money
// text updater, with a number of listeners bound to the balance as well.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_count.h"
#include "core/cref_listener.h"
#include "core/cref_money_text_updater.h"
#include "engine/ui/label.h"
#include "money_rig.h"

namespace {

using bench::MoneyRig;

// The label and the listeners are bound to the same money value, so one GainMoney call in the
// timed loop reaches them all.
void BM_GainMoneyWithBoundLabelAndListeners(benchmark::State& state) {
  MoneyRig rig;
  MoneyComponent* m = rig.account;
  engine::Scene& scene = rig.scene;
  Orvik::Cref::CrefULONG& money = rig.money;
  engine::ui::Label* balance = nullptr;
  long heard = 0;
  {
    engine::Scene::BuildScope scope(scene);
    engine::SceneObject& label = scene.CreateObject("Balance");
    balance = &label.AddComponent<engine::ui::Label>(" ", 62);
    Orvik::Cref::Helper::CrefMoneyTextUpdater::Add(label, &money, engine::Handle<engine::ui::Label>(balance));
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      // The callback holds heard by reference, so that counter must stay in scope for as long as
      // gains are made.
      Orvik::Cref::Helper::CrefListener::Add(scene.CreateObject("Listener"), &money, [&heard] { ++heard; });
    }
  }
  scene.Step(1);
  // Read after the objects are built and the first step has run, so set-up allocations stay out of
  // the count.
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    const engine::Status s = m->GainMoney(1.5f);
    benchmark::DoNotOptimize(s.Ok());
    benchmark::DoNotOptimize(balance->GetText().data());
  }
  // kAvgIterations divides the total by the iterations run: 3000 allocations over 1000 gains are
  // reported as 3.
  state.counters["allocs/gain"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
  state.counters["listeners"] = static_cast<double>(state.range(0));
  benchmark::DoNotOptimize(heard);
}
// Arg(0) skips the listener loop and leaves the label alone; the time Arg(100) adds, divided by
// 100, approximates the cost of one listener.
BENCHMARK(BM_GainMoneyWithBoundLabelAndListeners)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
