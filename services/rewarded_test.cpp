/*
 * Checks the rewarded ad's contract by driving AdsManager against a simulated mediation SDK. Ready
 * brings a rig to the point where an ad is loaded, Views scripts how the shown ads end, and the
 * tests then advance the rig's time and count callbacks, events and load requests. The later tests
 * cover the threads events arrive on, replay from a seed and a long unattended run.
 */
#include "services/rewarded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/platform/scratch_folder.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"

namespace Quorvel {
namespace {

using ads_test::AdsRig;
using sdk::ViewOutcome;

AdsRig& Ready(AdsRig& rig) {
  AdsManager::Initialize(AdType::Rewarded);
  rig.StartSdk();
  rig.Seconds(2);
  // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(AdsManager::IsRewardedReady());
  return rig;
}

// The fast simulation with its views scripted: the first ad shown takes the first outcome, the
// next ad the second.
sdk::MediationSim Views(std::deque<ViewOutcome> views) {
  sdk::MediationSim sim = ads_test::FastSim();
  sim.scriptedViews = std::move(views);
  return sim;
}

TEST(RewardedShow, CallbackRunsOnceWhetherTheRewardComesBeforeOrAfterHidden) {
  struct Case {
    ViewOutcome view;
    int rewards;
  };
  for (const Case c : {Case{ViewOutcome::Watch, 1}, Case{ViewOutcome::RewardAfterHidden, 1},
                       Case{ViewOutcome::CloseEarly, 0}, Case{ViewOutcome::DisplayFail, 0}}) {
    SCOPED_TRACE(sdk::ViewOutcomeName(c.view));
    AdsRig rig(ads_test::UnitIds(), Views({c.view}));
    Ready(rig);
    std::vector<std::string> order;
    // If an ad were already on screen when the event ran, "shown?" would be recorded and the check
    // of order.front() would fail.
    AdsManager::OnBeforeRewarded().Add([&] { order.push_back(rig.sdk->Showing() ? "shown?" : "before"); });
    AdsManager::OnAfterRewarded().Add([&] { order.push_back("after"); });
    int rewards = 0;
    // Counted after Ready, so the loads + 1 below is the reload that follows this view and not the
    // first load.
    const int loads = rig.sdk->LoadRequests(sdk::AdFormat::Rewarded);
    ASSERT_TRUE(AdsManager::ShowRewarded([&] {
      ++rewards;
      order.push_back("reward");
    }));
    ASSERT_TRUE(rig.Until([&] { return std::count(order.begin(), order.end(), "after") == 1; }, 20));
    // The extra second leaves time for a reward that comes after the hidden event, and would
    // expose a second grant.
    rig.Seconds(1);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(order.front(), "before");
    EXPECT_EQ(rig.sdk->LoadRequests(sdk::AdFormat::Rewarded), loads + 1);  // the next one loads
    // Only a reward event takes the callback out; after an early close or a failed display it is
    // still stored.
    EXPECT_EQ(AdsManager::GetRewarded()->_onRewarded == nullptr, c.rewards == 1);
  }
}

// The second call returns false but has already replaced the stored callback, so the reward of the
// ad on screen goes to it: first stays 0 and second becomes 1.
TEST(RewardedShow, TwoShowsBeforeTheRewardRunOnlyTheSecondCallback) {
  AdsRig rig;
  Ready(rig);
  int first = 0, second = 0;
  ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++first; }));
  EXPECT_FALSE(AdsManager::ShowRewarded([&] { ++second; }));  // the ad on screen used the loaded one
  ASSERT_TRUE(rig.Until([&] { return rig.sdk->Showing() == nullptr; }));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(RewardedShow, ANullCallbackNeverShows) {
  AdsRig rig;
  Ready(rig);
  EXPECT_FALSE(AdsManager::ShowRewarded(nullptr));
  EXPECT_TRUE(rig.Logged("[PLENARA][WARN] Rewarding callback is not set properly!"));
  rig.scene.Step(1);
  EXPECT_EQ(rig.sdk->Showing(), nullptr);
  // Still ready, so the refused call did not use up the loaded ad.
  EXPECT_TRUE(AdsManager::IsRewardedReady());
}

TEST(RewardedShow, NothingLoadedReturnsFalseThenTheLoadRaisesOnRewardedAdLoaded) {
  sdk::MediationSim sim = ads_test::FastSim();
  // Only the first load is scripted to fail, which leaves nothing ready at the first show; the
  // load that show asks for can succeed.
  sim.scriptedLoads = {{false, sdk::AdErrorCode::Timeout}};
  AdsRig rig(ads_test::UnitIds(), sim);
  AdsManager::Initialize(AdType::Rewarded);
  rig.StartSdk();
  rig.Seconds(2);
  int loaded = 0;
  AdsManager::OnRewardedAdLoaded().Add([&] { ++loaded; });
  int rewards = 0;
  // No time passes between this count and the next one, so the one extra request comes from the
  // show itself and not from a pending retry.
  const int loads = rig.sdk->LoadRequests(sdk::AdFormat::Rewarded);
  EXPECT_FALSE(AdsManager::ShowRewarded([&] { ++rewards; }));
  EXPECT_TRUE(rig.Logged("[PLENARA][INFO] Rewarded ad is not loaded yet"));
  EXPECT_EQ(rig.sdk->LoadRequests(sdk::AdFormat::Rewarded), loads + 1);
  rig.Seconds(1);
  EXPECT_EQ(loaded, 1);
  // The stored callback waits for the next show.
  EXPECT_NE(AdsManager::GetRewarded()->_onRewarded, nullptr);
  EXPECT_EQ(rewards, 0);
}

// A grant that raises the reward event again (or a repeated event from the SDK) must not grant
// twice: the callback is taken out before it runs.
TEST(RewardedShow, ARewardRaisedAgainWhileGrantingGrantsOnce) {
  AdsRig rig;
  Ready(rig);
  int grants = 0;
  auto raise = [&] { rig.sdk->RewardedAds().receivedReward.Emit("rv-unit", sdk::Reward{}, sdk::AdInfo{}); };
  AdsManager::GetRewarded()->SetReward([&] {
    // Raising only on the first grant keeps the test finite. Were the callback left in place, the
    // nested raise would make grants 2 and the last raise 3.
    if (++grants == 1) raise();
  });
  raise();
  raise();
  EXPECT_EQ(grants, 1);
}

TEST(RewardedThreads, TheInitialisedEventArrivesOffTheMainThreadAndAdEventsOnIt) {
  AdsRig rig;
  std::vector<std::thread::id> adEvents;
  // Connected before Ready so that the first load is recorded too: that event and the hidden one
  // make the two entries waited for below.
  auto loaded = rig.sdk->RewardedAds().loaded.ConnectScoped(
      [&](auto&, auto&) { adEvents.push_back(std::this_thread::get_id()); });
  auto hidden = rig.sdk->RewardedAds().hidden.ConnectScoped(
      [&](auto&, auto&) { adEvents.push_back(std::this_thread::get_id()); });
  Ready(rig);
  EXPECT_NE(rig.initThread, std::thread::id{});
  EXPECT_NE(rig.initThread, std::this_thread::get_id());
  ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
  ASSERT_TRUE(rig.Until([&] { return adEvents.size() == 2; }));
  for (std::thread::id id : adEvents) EXPECT_EQ(id, std::this_thread::get_id());
}

// A seeded run of random outcomes writes the same lines twice; another seed does not.
std::string SeededRun(std::uint64_t seed) {
  engine::ScratchFolder folder;
  sdk::MediationSim sim = ads_test::FastSim();
  // Each format gets the same mix of failed loads, varied delays, early closes and display
  // failures, so that the seed has many outcomes to influence.
  for (sdk::FormatSim& f : sim.formats) {
    f.fillRate = 0.6f;
    f.loadLatency = {0.2f, 3.0f};
    f.closeEarlyRate = 0.3f;
    f.displayFailRate = 0.1f;
    f.networks = {"A", "B", "C"};
    f.failures = {{sdk::AdErrorCode::NoFill, 3}, {sdk::AdErrorCode::Timeout, 1}};
  }
  std::string trace;
  {
    // The rig lives only in this block and is gone before its log is read back, while the scratch
    // folder outlives it.
    AdsRig rig(ads_test::UnitIds(), sim, true, folder.Path(), seed);
    AdsManager::Initialize(AdType::All);
    rig.StartSdk();
    int rewards = 0;
    for (int i = 0; i < 600; ++i) {
      rig.Seconds(1);
      // At most one show is tried per simulated second, and none while an ad is on screen.
      if (!rig.sdk->Showing() && AdsManager::IsRewardedReady()) AdsManager::ShowRewarded([&] { ++rewards; });
    }
    rig.sdk->Lines().Flush();
    trace = std::to_string(rewards);
  }
  std::ifstream in(folder / "sdk/mediation.jsonl");
  return trace + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RewardedThreads, ASeededRunReplaysIdentically) {
  const std::string a = SeededRun(7), b = SeededRun(7), c = SeededRun(8);
  // Guards against two runs that match only because both logged next to nothing.
  EXPECT_GT(a.size(), 2000u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// Headless, every ad ends by itself; the rewards are exactly the views that earn one.
TEST(RewardedHeadless, AThousandScriptedAdsEndByThemselvesWithTheExpectedRewards) {
  const ViewOutcome kCycle[] = {ViewOutcome::Watch, ViewOutcome::CloseEarly, ViewOutcome::RewardAfterHidden,
                                ViewOutcome::Watch, ViewOutcome::DisplayFail};
  sdk::MediationSim sim = ads_test::FastSim();
  int expected = 0;
  for (int i = 0; i < 1000; ++i) {
    sim.scriptedViews.push_back(kCycle[i % 5]);
    // Three of the five outcomes in the cycle earn a reward, so 1000 views give 200 * 3 = 600.
    expected += kCycle[i % 5] == ViewOutcome::Watch || kCycle[i % 5] == ViewOutcome::RewardAfterHidden;
  }
  AdsRig rig(ads_test::UnitIds(), sim);
  Ready(rig);
  // A scale other than 1 shows that the previous value is put back, not a fixed default.
  rig.scene.GetClock().timeScale = 0.75f;
  int rewards = 0, shown = 0, closed = 0;
  AdsManager::OnAfterRewarded().Add([&] { ++closed; });
  while (shown < 1000) {
    if (!rig.sdk->Showing() && AdsManager::IsRewardedReady()) {
      ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++rewards; }));
      ++shown;
    }
    rig.scene.Frame(1.0f / 60);
  }
  // The loop stops as soon as the last ad is shown, so its end is still to come. Failed displays
  // count as closed as well, and the last view (999 % 5 = 4) is one, so it brings no late reward.
  ASSERT_TRUE(rig.Until([&] { return closed == 1000; }, 60));
  EXPECT_EQ(rewards, expected);
  EXPECT_EQ(expected, 600);
  EXPECT_EQ(rig.scene.GetClock().timeScale, 0.75f);  // restored exactly after every ad
}

}  // namespace
}  // namespace Quorvel
