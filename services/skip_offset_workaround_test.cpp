#include "services/skip_offset_workaround.h"

#include <gtest/gtest.h>

#include "sdk/alderbank_ads.h"
#include "sdk/device_bridge.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"

namespace Quorvel {
namespace {

using ads_test::AdsRig;

// The network's interstitial may close after the offset once it is set, and only at its end
// without it; a class the bridge lacks is logged and releases what it made.
TEST(SkipOffsetWorkaround, TheNetworksTestInterstitialCanBeClosedAfterFiveSeconds) {
  for (const bool set : {true, false}) {
    SCOPED_TRACE(set);
    sdk::AlderbankAds::Reset();
    sdk::MediationSim sim = ads_test::FastSim();
    sim.Format(sdk::AdFormat::Interstitial).networks = {sdk::AlderbankAds::kNetworkName};
    AdsRig rig(ads_test::UnitIds(), sim);
    if (set) SkipOffsetWorkaround::SetOffset();
    EXPECT_EQ(sdk::LiveBridgeObjects(), 0);
    rig.sdk->autoEndAds = false;
    AdsManager::Initialize(AdType::Interstitial);
    rig.StartSdk();
    rig.Seconds(32);
    ASSERT_TRUE(AdsManager::ShowInterstitial());
    rig.Seconds(4.9);
    EXPECT_FALSE(rig.sdk->CloseShowingAd());
    rig.Seconds(0.15);
    EXPECT_EQ(rig.sdk->CloseShowingAd(), set);
    if (!set) {
      rig.Seconds(5);  // the ad's 10 s
      EXPECT_TRUE(rig.sdk->CloseShowingAd());
    }
  }
  sdk::AlderbankAds::Reset();
}

TEST(SkipOffsetWorkaround, AMissingNetworkClassIsLoggedAndReleasesEverything) {
  AdsRig rig;
  sdk::AlderbankAds::Reset();
  SkipOffsetWorkaround::SetOffset("com.example.Missing");
  EXPECT_TRUE(rig.Logged("[PLENARA][ERROR] Interstitial skip offset not set: java.lang.ClassNotFoundException"));
  EXPECT_FALSE(sdk::AlderbankAds::VideoInterstitialSkipOffset().has_value());
  EXPECT_EQ(sdk::LiveBridgeObjects(), 0);
  SkipOffsetWorkaround::SetOffset();
  EXPECT_EQ(sdk::AlderbankAds::HtmlInterstitialSkipOffset(), 5);
  EXPECT_EQ(sdk::AlderbankAds::VideoInterstitialSkipOffset(), 5);
  EXPECT_TRUE(rig.Logged("[PLENARA][INFO] Interstitial skip offset set to 5 seconds"));
  sdk::AlderbankAds::Reset();
}

}  // namespace
}  // namespace Quorvel
