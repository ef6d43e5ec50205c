/*
 * Drives interstitial and rewarded ads through AdsManager against a simulated mediation SDK, with
 * the rig letting time pass in exact steps. Two behaviours are checked: the 30-second gap before
 * an interstitial may show, and the growing waits between failed loads. Where a test scripts the
 * simulator, it does so before building the rig, which takes the simulation as an argument; the
 * manager and the SDK start after that. Scripted load answers form one list shared by both ad
 * formats.
 */
#include "services/interstitial.h"

#include <gtest/gtest.h>

#include "services/ads_manager.h"
#include "services/ads_test_rig.h"
#include "services/rewarded.h"

namespace Quorvel {
namespace {

using ads_test::AdsRig;

// Brings a rig to the common starting point, five seconds in, which the sums in the tests count
// on. A failed ASSERT leaves only this helper, so the calling test still runs on.
void Start(AdsRig& rig) {
  AdsManager::Initialize(AdType::All);
  rig.StartSdk();
  rig.Seconds(5);  // both types created and loaded
  ASSERT_TRUE(AdsManager::IsInterstitialReady());
}

// The expected numbers come from a 30-second interval counted from the start: the 5 s in Start
// leave 25, another 24.9 leave 0.1, and 0.15 more put the clock 0.05 s past the limit.
TEST(InterstitialGate, RefusedForTheFirstIntervalThenAllowedFromCloseTimePlusInterval) {
  AdsRig rig;
  Start(rig);
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  EXPECT_TRUE(rig.Logged("[PLENARA][INFO] You are trying to show interstitial ad too frequently.\nPlease wait 25"));
  rig.Seconds(24.9);  // 29.9 s since start
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 0.1f, 0.02f);
  rig.Seconds(0.15);
  // The start value of 1000 cannot pass the below-zero check further down, so the test also fails
  // if the handler never runs.
  float seenByAfterShow = 1000;
  AdsManager::OnAfterInterstitial().Add([&] { seenByAfterShow = AdsManager::GetTimeUntilNextInterstitial(); });
  int before = 0;
  AdsManager::OnBeforeInterstitial().Add([&] { ++before; });
  ASSERT_TRUE(AdsManager::ShowInterstitial());
  EXPECT_EQ(before, 1);
  ASSERT_TRUE(rig.Until([&] { return rig.sdk->Showing() == nullptr; }));
  const double closedAt = rig.Now();
  // The hidden handler runs before the timer restarts: it still sees the old timestamp.
  EXPECT_LT(seenByAfterShow, 0.0f);
  EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 30.0f, 0.02f);
  rig.Seconds(1);  // the next one loads
  ASSERT_TRUE(AdsManager::IsInterstitialReady());
  // Stops 0.1 s short of 30 s after the close. Counting from closedAt keeps the length of the show
  // and the loading second out of the sum.
  rig.Seconds(closedAt + 29.9 - rig.Now());
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  rig.Seconds(0.15);
  EXPECT_TRUE(AdsManager::ShowInterstitial());
}

TEST(InterstitialGate, RewardedAdsRestartItOnlyWithResetTimerOnRewarded) {
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset);
    AdSettings ads = ads_test::UnitIds();
    ads.resetTimerOnRewarded = reset;
    AdsRig rig(ads);
    Start(rig);
    // With the 5 s from Start this is 35 s, so the gap has already passed and a later refusal can
    // only come from the rewarded ad restarting it.
    rig.Seconds(30);
    ASSERT_LT(AdsManager::GetTimeUntilNextInterstitial(), 0.0f);
    ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
    ASSERT_TRUE(rig.Until([&] { return rig.sdk->Showing() == nullptr; }));
    if (reset) {
      EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 30.0f, 0.02f);
      EXPECT_FALSE(AdsManager::ShowInterstitial());
    } else {
      EXPECT_LT(AdsManager::GetTimeUntilNextInterstitial(), 0.0f);
      EXPECT_TRUE(AdsManager::ShowInterstitial());
    }
  }
}

TEST(InterstitialGate, TheRewardAloneRestartsItToo) {
  AdsRig rig;
  Start(rig);
  rig.Seconds(30);
  // Raises the reward event without showing an ad, so no close can be what restarts the timer.
  rig.sdk->RewardedAds().receivedReward.Emit("rv-unit", sdk::Reward{}, sdk::AdInfo{});
  EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 30.0f, 0.02f);
}

TEST(InterstitialGate, ADisplayFailureRaisesAfterShowAndReloadsButLeavesTheInterval) {
  sdk::MediationSim sim = ads_test::FastSim();
  sim.scriptedViews = {sdk::ViewOutcome::DisplayFail};
  AdsRig rig(ads_test::UnitIds(), sim);
  Start(rig);
  // 31 s in all, just past the interval. The failed display leaves the timestamp alone, so the
  // second show needs only the reloaded ad and no new 30-second wait.
  rig.Seconds(26);
  int after = 0;
  AdsManager::OnAfterInterstitial().Add([&] { ++after; });
  const int loads = rig.sdk->LoadRequests(sdk::AdFormat::Interstitial);
  ASSERT_TRUE(AdsManager::ShowInterstitial());
  rig.scene.Step(1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(rig.sdk->LoadRequests(sdk::AdFormat::Interstitial), loads + 1);
  EXPECT_LT(AdsManager::GetTimeUntilNextInterstitial(), 0.0f);
  rig.Seconds(1);
  EXPECT_TRUE(AdsManager::ShowInterstitial());
}

TEST(InterstitialGate, NotLoadedYetReturnsFalseAndLoads) {
  sdk::MediationSim sim = ads_test::FastSim();
  // A load takes 40 s and the show is tried at 35 s: past the interval but before the ad arrives,
  // so the refusal comes from the missing ad and not from the gap.
  sim.Format(sdk::AdFormat::Interstitial).loadLatency = {40, 40};
  AdsRig rig(ads_test::UnitIds(), sim);
  AdsManager::Initialize(AdType::All);
  rig.StartSdk();
  rig.Seconds(35);
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  EXPECT_TRUE(rig.Logged("[PLENARA][INFO] Interstitial ad is not loaded yet"));
  EXPECT_EQ(rig.sdk->LoadRequests(sdk::AdFormat::Interstitial), 1);  // already loading: not asked twice
}

// Load attempts, as the SDK answers them: the real second of each answer.
struct LoadTimes {
  // Declared before the subscriptions and therefore destroyed after them, so no handler can write
  // into a dead vector.
  std::vector<double> failed, loaded;
  engine::ScopedSubscription a, b;
  LoadTimes(AdsRig& rig, sdk::FormatEvents& events) {
    a = events.loadFailed.ConnectScoped([&](auto&, auto&) { failed.push_back(rig.Now()); });
    b = events.loaded.ConnectScoped([&](auto&, auto&) { loaded.push_back(rig.Now()); });
  }
};

// Gaps between neighbouring times, rounded to whole seconds to absorb frame steps: {1.0, 26.02,
// 76.04} gives {25, 50}. Fewer than two times give an empty list.
std::vector<int> Waits(const std::vector<double>& times) {
  std::vector<int> out;
  for (std::size_t i = 1; i < times.size(); ++i) out.push_back(static_cast<int>(std::lround(times[i] - times[i - 1])));
  return out;
}

TEST(FullscreenRetry, FailuresWait25_50_75_75AndASuccessResets) {
  for (const sdk::AdFormat format : {sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded}) {
    SCOPED_TRACE(sdk::AdFormatName(format));
    sdk::MediationSim sim = ads_test::FastSim();
    // With no load latency the gap between two answers is the retry wait alone.
    for (sdk::FormatSim& f : sim.formats) f.loadLatency = {0, 0};
    const sdk::ScriptedLoad fail{false, sdk::AdErrorCode::NoFill};
    // Four failures climb the waits, the success resets them, and the last two answers serve the
    // reload after the show. The other format's unit ID is cleared below so that it takes none of
    // these answers.
    sim.scriptedLoads = {fail, fail, fail, fail, {true}, fail, {true}};
    AdSettings ads = ads_test::UnitIds();
    (format == sdk::AdFormat::Rewarded ? ads.AOS_IS_AdUnitID : ads.AOS_RV_AdUnitID).clear();
    AdsRig rig(ads, sim);
    LoadTimes times(rig, rig.sdk->Events(format));
    AdsManager::Initialize(AdType::All);
    rig.StartSdk();
    // The four waits add up to 25 + 50 + 75 + 75 = 225 s, so the fifth attempt has been answered
    // by now.
    rig.Seconds(230);
    ASSERT_EQ(times.failed.size(), 4u);
    ASSERT_EQ(times.loaded.size(), 1u);
    std::vector<double> attempts = times.failed;
    attempts.push_back(times.loaded[0]);
    EXPECT_EQ(Waits(attempts), (std::vector<int>{25, 50, 75, 75}));
    // Use the ad up: the next failure waits 25 s again.
    rig.Seconds(30 - rig.Now() + 200);
    if (format == sdk::AdFormat::Rewarded)
      ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
    else
      ASSERT_TRUE(AdsManager::ShowInterstitial());
    ASSERT_TRUE(rig.Until([&] { return times.loaded.size() == 2; }));
    ASSERT_EQ(times.failed.size(), 5u);
    EXPECT_EQ(std::lround(times.loaded[1] - times.failed[4]), 25);
  }
}

TEST(FullscreenRetry, APendingRetryAfterDisablingLoadsOnlyTheRewarded) {
  sdk::MediationSim sim = ads_test::FastSim();
  const sdk::ScriptedLoad fail{false, sdk::AdErrorCode::NetworkError};
  // One failure for each format, as both draw from the same list.
  sim.scriptedLoads = {fail, fail};
  AdsRig rig(ads_test::UnitIds(), sim);
  AdsManager::Initialize(AdType::All);
  rig.StartSdk();
  rig.Seconds(3);  // both have failed once and wait 25 s
  ASSERT_EQ(AdsManager::GetInterstitial()->LastRetryDelay(), 25.0f);
  ASSERT_EQ(AdsManager::GetRewarded()->LastRetryDelay(), 25.0f);
  const int interstitialLoads = rig.sdk->LoadRequests(sdk::AdFormat::Interstitial);
  const int rewardedLoads = rig.sdk->LoadRequests(sdk::AdFormat::Rewarded);
  AdsManager::DisableAdType(AdType::All);
  // At 33 s both 25-second retries have come due; only the rewarded one may turn into a load
  // request.
  rig.Seconds(30);
  EXPECT_EQ(rig.sdk->LoadRequests(sdk::AdFormat::Interstitial), interstitialLoads);
  EXPECT_EQ(rig.sdk->LoadRequests(sdk::AdFormat::Rewarded), rewardedLoads + 1);
}

}  // namespace
}  // namespace Quorvel
