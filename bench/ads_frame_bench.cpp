// The cost the ads add to a frame of the game: the game scene with every ad type created, loaded
// and idle (the simulated SDKs, the ads manager, an interstitial and a rewarded ad waiting to be
// shown, in-scene ads on their camera), against the same scene without ads. Reports microseconds
// per frame and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/allocation_count.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/resources.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "game/game_content.h"
#include "game/game_scene.h"
#include "sdk/ad_sdks.h"
#include "sdk/mediation_sdk.h"
#include "services/ads_manager.h"
#include "services/plenara_settings.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_GameFrame(benchmark::State& state) {
  const bool withAds = state.range(0) != 0;
  engine::ScratchFolder data;
  engine::SetPersistentDataPath(data.Path().string());
  auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
  auto content = GameContent::Load(*resources);
  if (!content) {
    state.SkipWithError(content.ErrorMessage().c_str());
    return;
  }
  engine::Scene scene(1);
  BuildGameScene(scene, **content);
  Quorvel::AdsManager::ResetForTests();
  engine::ScopedSubscription init;
  if (withAds) {
    Quorvel::PlenaraSettings::UseResources(&*resources);
    Quorvel::PlenaraSettings::Instance()->adSettings.AOS_InSceneAdApiKey = "bench-in-scene";
    sdk::SdkSimSettings sim;
    for (sdk::FormatSim& f : sim.mediation.formats) f.loadLatency = {0.5f, 0.5f};
    sdk::MediationSdk& mediation = sdk::CreateAdSdks(scene, sim, {1, data.Path(), true, false});
    init = mediation.onSdkInitialized.ConnectScoped([&scene](const sdk::SdkConfiguration&) {
      scene.Queue().Enqueue([] { Quorvel::AdsManager::PrepareManager(); });
    });
    Quorvel::AdsManager::Initialize(Quorvel::AdType::All);
    mediation.InitializeSdk();
  }
  scene.Step(600, kFrame);  // the level is built and, with ads, every type is created and loaded
  if (withAds && !(Quorvel::AdsManager::IsInterstitialReady() && Quorvel::AdsManager::IsRewardedReady())) {
    state.SkipWithError("the ads did not load");
    return;
  }
  std::uint64_t allocations = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    const std::uint64_t before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    scene.Frame(kFrame);
    spent += std::chrono::steady_clock::now() - start;
    allocations += bench::Allocations() - before;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = static_cast<double>(spent.count()) / frames / 1000.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  Quorvel::AdsManager::ResetForTests();
  Quorvel::PlenaraSettings::UseResources(nullptr);
}
BENCHMARK(BM_GameFrame)->ArgName("ads")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
