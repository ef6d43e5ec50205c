#pragma once
// Times the benchmark's frames of `scene`: wall microseconds and heap allocations per frame, as
// the state's counters.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/allocation_count.h"
#include "engine/scene.h"

namespace bench {

inline void TimeFrames(benchmark::State& state, engine::Scene& scene, float frame) {
  std::uint64_t allocations = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    const std::uint64_t before = Allocations();
    const auto start = std::chrono::steady_clock::now();
    scene.Frame(frame);
    spent += std::chrono::steady_clock::now() - start;
    allocations += Allocations() - before;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = static_cast<double>(spent.count()) / frames / 1000.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

}  // namespace bench
