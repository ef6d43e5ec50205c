// The cost of the game's ads handler and its boost buttons in a frame: the game scene with every
// ad type loaded and the handler's interval running; 0: no boost, 1: the three boosts granted and
// each button counting down, 2: the same boosts with the buttons' countdowns taken away (so 1 - 2
// is what the counting buttons cost; the boosts themselves turn and pay more). Reports microseconds per frame and
// heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include "ads/orvik_ads_handler.h"
#include "ads/reward_ads_button.h"
#include "bench/bench_content.h"
#include "bench/frame_timing.h"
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
using T = OrvikAds::RewardInfo::RewardAdTypes;

void BM_AdsHandlerFrame(benchmark::State& state) {
  const bool boosts = state.range(0) != 0, counting = state.range(0) == 1;
  engine::ScratchFolder data;
  engine::SetPersistentDataPath(data.Path().string());
  auto resources = engine::Resources::At(RAVELOCK_CONTENT_DIR);
  std::unique_ptr<GameContent> content = bench::LoadContent(state, *resources);
  if (!content) return;
  Quorvel::AdsManager::ResetForTests();
  Quorvel::PlenaraSettings::UseResources(&*resources);
  engine::Scene scene(1);
  sdk::SdkSimSettings sim;
  for (sdk::FormatSim& f : sim.mediation.formats) f.loadLatency = {0.5f, 0.5f};
  sdk::MediationSdk& mediation = sdk::CreateAdSdks(scene, sim, {1, data.Path(), true, false});
  engine::ScopedSubscription init = mediation.onSdkInitialized.ConnectScoped(
      [&scene](const sdk::SdkConfiguration&) { scene.Queue().Enqueue([] { Quorvel::AdsManager::PrepareManager(); }); });
  BuildGameScene(scene, *content);
  mediation.InitializeSdk();
  scene.Step(600, kFrame);
  if (!OrvikAds::OrvikAdsHandler::Instance || !Quorvel::AdsManager::IsRewardedReady()) {
    state.SkipWithError("the handler did not start or no rewarded ad loaded");
    return;
  }
  // Boosts long enough for any run of the benchmark.
  if (boosts) {
    for (const T type : {T::DoubleIncome, T::DoubleSpeed, T::AutoClick})
      OrvikAds::OrvikAdsHandler::RewardConsumed({type}, nullptr);
  }
  if (!counting) {
    std::vector<OrvikAds::RewardAdsButton*> buttons;
    scene.FindComponents(buttons);
    for (OrvikAds::RewardAdsButton* b : buttons) b->countdownText = {};
  }
  scene.Step(2, kFrame);
  bench::TimeFrames(state, scene, kFrame);
  Quorvel::AdsManager::ResetForTests();
  Quorvel::PlenaraSettings::UseResources(nullptr);
}
// 1800 frames: 30 s of boosts, all still counting at the end.
BENCHMARK(BM_AdsHandlerFrame)
    ->ArgName("boosts")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1800)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
