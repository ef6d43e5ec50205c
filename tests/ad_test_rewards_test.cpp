// The ad test screen beside the game's ads handler, which lives for the whole run: a reward
// earned on the screen grants nothing in the game, even with a game reward left waiting.
#include <gtest/gtest.h>

#include "ads/is_interval.h"
#include "ads/orvik_ads_handler.h"
#include "adtest/ad_test_scene.h"
#include "adtest/ad_test_screen.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/click_by_name.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"

namespace {

using OrvikAds::OrvikAdsHandler;
using OrvikAds::RewardInfo;

TEST(AdTestRewards, ARewardEarnedOnTheScreenNeverReachesTheGamesRewards) {
  // The handler's analytics lines go to a folder of the test's own.
  engine::ScratchFolder data;
  const std::string previousPath = engine::PersistentDataPath();
  engine::SetPersistentDataPath(data.Path().string());
  ads_test::AdsRig rig;
  OrvikAds::IS_Interval interval;
  OrvikAdsHandler* handler = nullptr;
  {
    engine::Scene::BuildScope scope(rig.scene);
    handler = &rig.scene.CreateObject("OrvikAdsHandler").AddComponent<OrvikAdsHandler>();
    handler->IntervalData = &interval;
  }
  int granted = 0;
  const engine::ScopedSubscription consumed = handler->OnRewardConsumed.ConnectScoped([&] { ++granted; });
  rig.StartSdk();
  ASSERT_TRUE(rig.Until([] { return Quorvel::AdsManager::GetRewarded() != nullptr; }));

  // The game asks before the first ad has loaded: its reward is left waiting in the ad type.
  RewardInfo reward;
  reward.myReward = RewardInfo::RewardAdTypes::DoubleIncome;
  ASSERT_FALSE(Quorvel::AdsManager::IsRewardedReady());
  handler->ShowRewardedAd(reward, nullptr);

  AdTestScreen& screen = BuildAdTestScene(rig.scene);
  ASSERT_TRUE(rig.Until([] { return Quorvel::AdsManager::IsRewardedReady(); }));
  ASSERT_EQ(engine::ui::ClickByName(rig.scene, "RewardedShow"), engine::ui::ClickResult::Clicked);
  ASSERT_NE(rig.sdk->Showing(), nullptr);
  ASSERT_TRUE(rig.Until([&] { return rig.sdk->Showing() == nullptr; }, 30));
  rig.scene.Step(1);
  EXPECT_EQ(screen.RewardsEarned(), 1);
  EXPECT_EQ(granted, 0) << "the game's waiting reward was granted by an ad watched on the test screen";

  // The game's own ad still grants its own reward.
  ASSERT_TRUE(rig.Until([] { return Quorvel::AdsManager::IsRewardedReady(); }));
  handler->ShowRewardedAd(reward, nullptr);
  ASSERT_TRUE(rig.Until([&] { return rig.sdk->Showing() == nullptr; }, 30));
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(screen.RewardsEarned(), 1);
  engine::SetPersistentDataPath(previousPath);
}

}  // namespace
