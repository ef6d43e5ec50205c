/*
 * Checks the durations, errors and names of the reward types, then what AdRequests does with and
 * without an installed receiver. The second test depends on scope: a recording double takes the
 * requests while it lives and leaves nothing installed afterwards.
 */
#include "ads/reward_info.h"

#include <gtest/gtest.h>

#include "ads/ad_requests.h"
#include "engine/log.h"
#include "tests/support/recording_ad_requests.h"

namespace OrvikAds {
namespace {

using T = RewardInfo::RewardAdTypes;

TEST(RewardInfo, TimedBoostsLastTheirFixedTimesAndNamesPrintForAnalytics) {
  EXPECT_EQ(*RewardInfo::GetTimer(T::DoubleIncome), 30);
  EXPECT_EQ(*RewardInfo::GetTimer(T::DoubleSpeed), 30);
  EXPECT_EQ(*RewardInfo::GetTimer(T::AutoClick), 75);
  // 9 is no enumerator, so the loop also covers a value that matches no case of the switch.
  for (const T other : {T::Default, T::GearOffer, T::RowUnlock, T::RewardedAdd, static_cast<T>(9)}) {
    const auto timer = RewardInfo::GetTimer(other);
    ASSERT_FALSE(timer.Ok());
    EXPECT_NE(timer.ErrorMessage().find("out of range"), std::string::npos);
    EXPECT_FALSE(RewardInfo::IsTimed(other));
  }
  EXPECT_EQ(RewardInfo::TypeName(T::RowUnlock), "RowUnlock");
  EXPECT_EQ(RewardInfo::TypeName(static_cast<T>(42)), "42");
}

TEST(AdRequests, WithoutAHandlerARequestIsDroppedWithAnErrorAndADoubleTakesOverWhileItLives) {
  // Made before the request, so that the error the request logs is captured.
  engine::LogCapture log;
  AdRequests::Current().ShowRewardedAd({T::RewardedAdd}, nullptr);
  EXPECT_TRUE(log.Contains("no ads handler in the scene; the rewarded ad for RewardedAdd is not shown")) << log.Text();
  {
    // The inner block ends the double's life before the last check.
    RecordingAdRequests ads;
    AdRequests::Current().ShowRewardedAd({T::RowUnlock}, nullptr);
    AdRequests::Current().ShowInterstitialInstant();
    ASSERT_EQ(ads.requests.size(), 2u);
    EXPECT_EQ(ads.requests[0].reward.myReward, T::RowUnlock);
    EXPECT_EQ(ads.Count(RecordingAdRequests::Kind::Interstitial), 1);
  }
  EXPECT_FALSE(AdRequests::Installed());
}

}  // namespace
}  // namespace OrvikAds
