#include "ads/reward_info.h"

#include <gtest/gtest.h>

#include "ads/ad_requests.h"
#include "engine/log.h"
#include "tests/support/recording_ad_requests.h"

namespace OrvikAds {
namespace {

using T = RewardInfo::RewardAdTypes;

TEST(RewardInfo, TimedBoostsLastTheirFixedTimesAndNamesPrintForAnalytics) {
  EXPECT_EQ(RewardInfo::GetTimer(T::DoubleIncome), 30);
  EXPECT_EQ(RewardInfo::GetTimer(T::DoubleSpeed), 30);
  EXPECT_EQ(RewardInfo::GetTimer(T::AutoClick), 75);
  EXPECT_FALSE(RewardInfo::IsTimed(T::GearOffer));
  EXPECT_EQ(RewardInfo::TypeName(T::RowUnlock), "RowUnlock");
  EXPECT_EQ(RewardInfo::TypeName(static_cast<T>(42)), "42");
}

TEST(AdRequests, WithoutAdsARewardedRequestSaysSoAndADoubleTakesOverWhileItLives) {
  engine::LogCapture log;
  AdRequests::Current().ShowRewardedAd({T::RewardedAdd}, nullptr);
  EXPECT_TRUE(log.Contains("rewarded ads are not available yet"));
  {
    RecordingAdRequests ads;
    AdRequests::Current().ShowRewardedAd({T::RowUnlock}, nullptr);
    AdRequests::Current().ShowInterstitialInstant();
    ASSERT_EQ(ads.requests.size(), 2u);
    EXPECT_EQ(ads.requests[0].reward.myReward, T::RowUnlock);
    EXPECT_EQ(ads.Count(RecordingAdRequests::Kind::Interstitial), 1);
  }
  EXPECT_NE(dynamic_cast<NoAds*>(&AdRequests::Current()), nullptr);
}

}  // namespace
}  // namespace OrvikAds
