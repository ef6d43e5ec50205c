/*
 * Runs the banner against a simulated mediation SDK and checks creation, display, retries and
 * bidding. Each test builds an AdsRig from the settings of BannerIds, initialises AdsManager where
 * needed and moves simulated time forward. Expectations compare three views of the same banner:
 * the SDK's state for kUnit, the manager's displayed flag and the strip in the scene. Timing
 * checks rest on the simulation's 0.5 s load and 10 s refresh.
 */
#include "services/banner.h"

#include <gtest/gtest.h>

#include <vector>

#include "sdk/header_bidding_sdk.h"
#include "sdk/test_banner_view.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"

namespace Quorvel {
namespace {

using ads_test::AdsRig;

constexpr const char* kUnit = "bn-unit";

AdSettings BannerIds() {
  AdSettings ads = ads_test::UnitIds();
  ads.AOS_BN_AdUnitID = kUnit;
  return ads;
}

// Turns each bool into one scripted load result, in order; the NoFill code is stored with fills
// too.
sdk::MediationSim WithBannerLoads(std::initializer_list<bool> fills) {
  sdk::MediationSim sim = ads_test::FastSim();
  for (bool fill : fills) sim.scriptedBannerLoads.push_back({fill, sdk::AdErrorCode::NoFill});
  return sim;
}

bool StripShown(AdsRig& rig) {
  for (const sdk::TestBannerView* view : rig.scene.Components<sdk::TestBannerView>())
    if (view->StripShown()) return true;
  return false;
}

TEST(BannerAd, ShowOrHideBeforeCreationDecidesWhetherItShowsOnceCreated) {
  for (const bool show : {true, false}) {
    SCOPED_TRACE(show);
    AdsRig rig(BannerIds());
    // Called before Initialize, while no banner exists yet, so the manager has to carry the wish
    // over to the creation.
    if (show)
      AdsManager::ShowBanner();
    else
      AdsManager::HideBanner();
    AdsManager::Initialize(AdType::All);
    rig.StartSdk();
    ASSERT_TRUE(rig.Until([] { return AdsManager::GetBanner() != nullptr; }));
    int paid = 0;
    // Connected before the first fill, so that its payment is counted as well.
    auto revenue = rig.sdk->Banners().revenuePaid.ConnectScoped([&](auto&, auto&) { ++paid; });
    const sdk::BannerState* banner = rig.sdk->Banner(kUnit);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, 7);  // bottom centre
    EXPECT_EQ(banner->shown, show);
    EXPECT_EQ(AdsManager::IsBannerDisplayed(), show);
    rig.Seconds(1);  // filled
    EXPECT_TRUE(banner->loaded);
    EXPECT_EQ(StripShown(rig), show);
    rig.Seconds(20);  // two refreshes of 10 s; a shown banner pays for each
    // Fills fall at about 0.5, 10.5 and 20.5 s, and 21 s have passed: the first load counts as one
    // of the three. A hidden banner refreshes just as often but pays nothing.
    EXPECT_EQ(banner->refreshes, 3);
    EXPECT_EQ(paid, show ? 3 : 0);
    AdsManager::DisableBanner();
    EXPECT_EQ(rig.sdk->Banner(kUnit), nullptr);
    EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Banner));
  }
}

TEST(BannerAd, ShowWithTheBannerTypeInactiveReportsTrueAndCreatesNothing) {
  AdsRig rig(BannerIds());
  AdsManager::Initialize(AdType::Interstitial);
  // Held by a shared pointer because the banner calls shared_from_this on its bid and retry paths.
  auto banner = std::make_shared<Banner>();
  banner->Start();
  // Both Start and Show reach Create, which stops at the inactive type; Show still records the
  // wish and returns true.
  EXPECT_TRUE(banner->Show());
  EXPECT_TRUE(banner->IsDisplayed());
  EXPECT_EQ(rig.sdk->BannerCreates(), 0);
  banner->Dispose();
}

// Failed loads are retried after 25, 50, 75, 75 s; a fill resets the wait; a hidden banner stays
// hidden through the re-creations and a displayed one is shown again.
TEST(BannerAd, FailedLoadsRetryWithAGrowingWaitAndKeepTheBannersDisplayState) {
  for (const bool displayed : {false, true}) {
    SCOPED_TRACE(displayed);
    // Four failures, a fill, its refresh failing, a fill.
    AdsRig rig(BannerIds(), WithBannerLoads({false, false, false, false, true, false, true}));
    AdsManager::Initialize(AdType::Banner);
    rig.StartSdk();
    ASSERT_TRUE(rig.Until([] { return AdsManager::GetBanner() != nullptr; }));
    // Only the hidden case acts; the other relies on the banner being shown at its creation.
    if (!displayed) AdsManager::HideBanner();
    std::vector<double> createdAt{rig.Now()};
    int seen = rig.sdk->BannerCreates();
    while (rig.Now() < 300) {
      // Steps of 1/60 s, about 0.017 s, time each creation closely enough for the 0.05 s tolerance
      // below.
      rig.scene.Frame(1.0f / 60);
      if (rig.sdk->BannerCreates() == seen) continue;
      seen = rig.sdk->BannerCreates();
      createdAt.push_back(rig.Now());
      ASSERT_NE(rig.sdk->Banner(kUnit), nullptr);
      EXPECT_EQ(rig.sdk->Banner(kUnit)->shown, displayed) << "re-creation " << createdAt.size() - 1;
      EXPECT_EQ(AdsManager::IsBannerDisplayed(), displayed);
    }
    // Counted from the first creation, the banners are created at about 0, 25.5, 76, 151.5, 227
    // and 262.5 s, all before the loop ends at 300. Seven scripted loads make six creations
    // because the failed refresh belongs to the fifth banner.
    ASSERT_EQ(createdAt.size(), 6u);  // the last fill ends the failures
    // Each wait runs from the failure, 0.5 s after the creation; the last from the failed refresh
    // 10 s after the fill, reset to the first wait.
    const double gaps[] = {0.5 + 25, 0.5 + 50, 0.5 + 75, 0.5 + 75, 0.5 + 10 + 25};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(createdAt[i + 1] - createdAt[i], gaps[i], 0.05) << i;
    rig.Seconds(1);
    EXPECT_TRUE(rig.sdk->Banner(kUnit)->loaded);
    EXPECT_EQ(StripShown(rig), displayed);
    EXPECT_EQ(AdsManager::GetBanner()->_retryAttempt, 0);
  }
}

TEST(BannerAd, WithAHeaderBiddingKeyItBidsForA320By50BannerFirst) {
  AdSettings ads = BannerIds();
  ads.AOS_HB_AppID = "hb-app";
  ads.AOS_HB_BN_SlotID = "hb-banner";
  AdsRig rig(ads);
  AdsManager::Initialize(AdType::Banner);
  rig.StartSdk();
  // The banner is created after the bid's answer has been handed over, so once it exists the
  // parameters can be read.
  ASSERT_TRUE(rig.Until([&] { return rig.sdk->Banner(kUnit) != nullptr; }));
  const auto& requests = sdk::HeaderBiddingSdk::Instance()->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "banner hb-banner 320x50");
  const std::string bid =
      rig.sdk->LocalExtraParameter(sdk::AdFormat::Banner, kUnit, sdk::MediationSdk::kHeaderBiddingResponseKey);
  const std::string error =
      rig.sdk->LocalExtraParameter(sdk::AdFormat::Banner, kUnit, sdk::MediationSdk::kHeaderBiddingErrorKey);
  // The simulated bid may win or fail; either answer must reach the mediation SDK under its own
  // key.
  EXPECT_TRUE(!bid.empty() || !error.empty());
}

}  // namespace
}  // namespace Quorvel
