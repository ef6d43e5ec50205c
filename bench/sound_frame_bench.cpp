// What sound adds to a frame: 30 snaps asked for in one frame (a sorting pass landing 30 parts),
// played as one voice, with the mixer filling that frame's samples as the audio thread does,
// against the same frame in silence. A scene of the sound board alone, so the difference is
// the sound's own; reports allocations per frame and the voices left playing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_count.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "sdk/sound_board.h"
#include "sdk/sound_mixer.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSnaps = 30;

void RunFrames(benchmark::State& state, int snaps) {
  engine::SetLogLevel(engine::LogLevel::Warning);
  sdk::SoundMixer mixer;
  sdk::SoundDevice* previous = sdk::ProvideSoundDevice(&mixer);
  engine::Scene scene(7);
  scene.CreateObject("Sounds").AddComponent<sdk::SoundBoard>();
  scene.Frame(kFrame);
  const auto samplesPerFrame = static_cast<std::size_t>(static_cast<float>(mixer.SampleRate()) * kFrame);
  std::vector<float> out(samplesPerFrame);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::Allocations();
    for (int i = 0; i < snaps; ++i) sdk::SoundBoard::Play(sdk::SoundEffect::Snap);
    scene.Frame(kFrame);
    mixer.Mix(out.data(), out.size());
    allocations += bench::Allocations() - before;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["voices"] = static_cast<double>(mixer.ActiveVoices());
  sdk::ProvideSoundDevice(previous);
}

void BM_FrameWithThirtySnapsAndTheMixer(benchmark::State& state) { RunFrames(state, kSnaps); }
BENCHMARK(BM_FrameWithThirtySnapsAndTheMixer)->Unit(benchmark::kMicrosecond);

void BM_SilentFrame(benchmark::State& state) { RunFrames(state, 0); }
BENCHMARK(BM_SilentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
