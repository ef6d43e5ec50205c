/*
 * Drives the ads manager against simulated SDKs on a stepped scene clock. AdsRig supplies the
 * scene and settings, and collects a trace of creation steps with their times as well as the log
 * text. One table covers the orders, skips and start conditions by comparing whole traces; the
 * remaining tests look at logs, failures, disabling, banner calls without a banner, and events.
 * The manager's state is static, so the tests reach it through AdsManager's own functions, and
 * most of them move time forward with rig.Seconds before checking.
 */
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "sdk/header_bidding_sdk.h"
#include "sdk/in_scene_sdk.h"
#include "services/ads_test_rig.h"
#include "services/interstitial.h"
#include "services/rewarded.h"

namespace Quorvel {
namespace {

using ads_test::AdsRig;
using ads_test::UnitIds;

// The creation sequence as a table: settings and calls in, the types created or skipped (and
// when, in real seconds) out. The SDK is ready at 0.2 s; the pause after each created type is 2 s.
struct CreationCase {
  const char* name;
  // May be null, which leaves the settings from UnitIds as they are.
  std::function<void(AdSettings&)> settings;
  std::function<void(AdsRig&)> calls;
  // The expected rig trace in order. A minus marks a step that was skipped, the number after @ is
  // the scene time in seconds, and done stands for the completed sequence.
  const char* trace;
};

// Requests before the SDK is ready, so the sequence is started by PrepareManager and not by
// Initialize itself.
void InitializeThenStart(AdsRig& rig) {
  AdsManager::Initialize(AdType::All);
  rig.StartSdk();
}

void Order(AdSettings& s, AdInitializationOrder order) { s.adInitializationOrder = order; }

TEST(AdsManagerCreation, SettingsAndCallsGiveTheseStepsAndWaits) {
  const CreationCase cases[] = {
      {"Banner_Inter_Reward", [](AdSettings& s) { Order(s, AdInitializationOrder::Banner_Inter_Reward); },
       InitializeThenStart, "-B@0.2 I@0.2 R@2.2 -A@4.2 -S@4.2 done@4.2"},
      {"Banner_Reward_Inter", [](AdSettings& s) { Order(s, AdInitializationOrder::Banner_Reward_Inter); },
       InitializeThenStart, "-B@0.2 R@0.2 I@2.2 -A@4.2 -S@4.2 done@4.2"},
      {"Inter_Reward_Banner", [](AdSettings& s) { Order(s, AdInitializationOrder::Inter_Reward_Banner); },
       InitializeThenStart, "I@0.2 R@2.2 -B@4.2 -A@4.2 -S@4.2 done@4.2"},
      {"Inter_Banner_Reward", [](AdSettings& s) { Order(s, AdInitializationOrder::Inter_Banner_Reward); },
       InitializeThenStart, "I@0.2 -B@2.2 R@2.2 -A@4.2 -S@4.2 done@4.2"},
      {"Reward_Inter_Banner", [](AdSettings& s) { Order(s, AdInitializationOrder::Reward_Inter_Banner); },
       InitializeThenStart, "R@0.2 I@2.2 -B@4.2 -A@4.2 -S@4.2 done@4.2"},
      {"Reward_Banner_Inter", [](AdSettings& s) { Order(s, AdInitializationOrder::Reward_Banner_Inter); },
       InitializeThenStart, "R@0.2 -B@2.2 I@2.2 -A@4.2 -S@4.2 done@4.2"},
      {"empty unit ids skip without a pause", [](AdSettings& s) { s.AOS_IS_AdUnitID.clear(); }, InitializeThenStart,
       "-B@0.2 -I@0.2 R@0.2 -A@2.2 -S@2.2 done@2.2"},
      {"nothing to create", [](AdSettings& s) { s = AdSettings{}; }, InitializeThenStart,
       "-B@0.2 -I@0.2 -R@0.2 -A@0.2 -S@0.2 done@0.2"},
      {"header bidding on", [](AdSettings& s) { s.AOS_HB_AppID = "hb-app"; }, InitializeThenStart,
       "HB@0.2 -B@0.2 I@0.2 R@2.2 -A@4.2 -S@4.2 done@4.2"},
      {"in-scene ads on load", [](AdSettings& s) { s.AOS_InSceneAdApiKey = "in-scene-key"; }, InitializeThenStart,
       "-B@0.2 I@0.2 R@2.2 -A@4.2 S@4.2 done@4.2"},
      {"in-scene ads on demand",
       [](AdSettings& s) {
         s.AOS_InSceneAdApiKey = "in-scene-key";
         // With the flag off the in-scene step is not entered at all, so the trace has neither S
         // nor -S.
         s.initializeInSceneAdsOnLoad = false;
       },
       InitializeThenStart, "-B@0.2 I@0.2 R@2.2 -A@4.2 done@4.2"},
      {"Initialize after the SDK is ready", nullptr,
       [](AdsRig& rig) {
         // The SDK becomes ready with no request pending, so nothing is created yet. Initialize at
         // 1.0 s then starts the sequence itself: the interstitial at 1.0, the rewarded ad at 3.0,
         // the end at 5.0.
         rig.StartSdk();
         rig.Seconds(1.0);
         AdsManager::Initialize(AdType::All);
       },
       "-B@1.0 I@1.0 R@3.0 -A@5.0 -S@5.0 done@5.0"},
      {"Initialize(Rewarded) then Initialize(All)", nullptr,
       [](AdsRig& rig) {
         // The first call's mask stays in force, so the interstitial is skipped although All
         // follows. Only the rewarded ad costs a pause: 0.2 + 2 = 2.2.
         AdsManager::Initialize(AdType::Rewarded);
         AdsManager::Initialize(AdType::All);
         rig.StartSdk();
       },
       "-B@0.2 -I@0.2 R@0.2 -A@2.2 -S@2.2 done@2.2"},
      {"PrepareManager without Initialize", nullptr, [](AdsRig& rig) { rig.StartSdk(); }, ""},
      {"Initialize without the SDK starting", nullptr, [](AdsRig&) { AdsManager::Initialize(AdType::All); }, ""},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdSettings ads = UnitIds();
    if (c.settings) c.settings(ads);
    AdsRig rig(ads);
    c.calls(rig);
    // The latest expected end is 5.0 s, so 8 more seconds would also bring out steps that should
    // not be there.
    rig.Seconds(8);
    EXPECT_EQ(rig.trace, c.trace);
  }
}

TEST(AdsManagerCreation, LogsEachCreatedTypeByItsStepAndTheRepeatedInitialize) {
  AdsRig rig;
  AdsManager::Initialize(AdType::Rewarded);
  EXPECT_TRUE(rig.Logged("AdsManager will be initialized once the mediation SDK is initialized"));
  AdsManager::Initialize(AdType::All);
  EXPECT_TRUE(rig.Logged("[PLENARA][WARN] AdsManager is already initializing or initialized!"));
  // The refused second call must not widen the mask set by the first.
  EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::Interstitial));
  rig.StartSdk();
  rig.Seconds(3);
  EXPECT_TRUE(rig.Logged("[PLENARA][INFO] Preparing Ads Manager"));
  // The label follows the position in the order: rewarded comes third by default, even as the only
  // type created.
  EXPECT_TRUE(rig.Logged("[PLENARA][INFO] Third Ad Type: CreateRewarded"));
  EXPECT_FALSE(rig.Logged("First Ad type: "));  // the banner and interstitial were skipped
}

TEST(AdsManagerCreation, HeaderBiddingIsSetUpAndAsksForVideoBids) {
  AdSettings ads = UnitIds();
  ads.AOS_HB_AppID = "hb-app";
  ads.AOS_HB_RV_SlotID = "rv-slot";
  AdsRig rig(ads);
  InitializeThenStart(rig);
  // The rewarded step comes at 2.2 s, after the interstitial's pause, so 3 s is enough to include
  // its bid request.
  rig.Seconds(3);
  sdk::HeaderBiddingSdk* hb = sdk::HeaderBiddingSdk::Instance();
  ASSERT_NE(hb, nullptr);
  EXPECT_TRUE(hb->IsInitialized());
  EXPECT_TRUE(hb->UsesGeolocation());
  EXPECT_EQ(hb->AdNetworks(), std::vector<std::string>{"mediation"});
  // Only the rewarded type has a slot: the interstitial loads without a bid.
  EXPECT_EQ(hb->Requests(), std::vector<std::string>{"video rv-slot 320x480"});
  EXPECT_TRUE(AdsManager::IsRewardedReady());
  const std::string response =
      rig.sdk->LocalExtraParameter(sdk::AdFormat::Rewarded, "rv-unit", sdk::MediationSdk::kHeaderBiddingResponseKey);
  const std::string error =
      rig.sdk->LocalExtraParameter(sdk::AdFormat::Rewarded, "rv-unit", sdk::MediationSdk::kHeaderBiddingErrorKey);
  // Either outcome of the bid will do; what counts is that one of them was handed to the rewarded
  // ad unit.
  EXPECT_TRUE(!response.empty() || !error.empty());
}

TEST(AdsManagerCreation, AFailingStepEndsTheSequenceWithoutOnInitialized) {
  AdSettings ads = UnitIds();
  ads.AOS_HB_AppID = "hb-app";
  AdsRig rig(ads);
  rig.scene.Destroy(*rig.scene.FindObject("AdSdks"));  // the header-bidding SDK goes with it
  rig.scene.Step(1);
  sdk::SdkSimSettings s;
  s.mediation = ads_test::FastSim();
  // A mediation SDK on its own lets the sequence start and then fail at the header-bidding lookup.
  engine::SceneObject& only = rig.scene.CreateObject("MediationOnly");
  rig.sdk = &only.AddComponent<sdk::MediationSdk>(s.mediation, 1, std::filesystem::path{});
  InitializeThenStart(rig);
  rig.Seconds(5);
  // The run gets as far as header bidding and stops: the trace has no entry for an ad type and no
  // done.
  EXPECT_EQ(rig.trace, "HB@0.2");
  EXPECT_TRUE(rig.Logged("[PLENARA][ERROR] The header-bidding SDK is not running"));
  EXPECT_EQ(AdsManager::GetInterstitial(), nullptr);
}

TEST(AdsManagerCreation, MissingAdSettingsStopTheSequenceUntilPrepareManagerRunsAgain) {
  AdsRig rig(UnitIds(), ads_test::FastSim(), /*withAdSettings=*/false);
  InitializeThenStart(rig);
  rig.Seconds(3);
  EXPECT_TRUE(rig.Logged("Ads Manager is not prepared. It will continue initialization after settings are loaded."));
  EXPECT_EQ(rig.trace, "");
  // The earlier run has ended and does not resume by itself, so the settings are made available
  // first and PrepareManager is called after that.
  PlenaraSettings::Instance()->hasAdSettings = true;
  AdsManager::PrepareManager();
  rig.Seconds(5);
  // Times count from the second PrepareManager call at 3.0 s: the interstitial at 3.0, the
  // rewarded ad at 3.0 + 2, the rest at 3.0 + 4.
  EXPECT_EQ(rig.trace, "-B@3.0 I@3.0 R@5.0 -A@7.0 -S@7.0 done@7.0");
}

TEST(AdsManagerCreation, InSceneAdsGetThePrivacyValuesAndTheCamera) {
  AdSettings ads = UnitIds();
  ads.AOS_InSceneAdApiKey = "in-scene-key";
  ads.initializeInSceneAdsOnLoad = false;
  AdsRig rig(ads);
  // Set before the in-scene ads are created, since the values are expected in the SDK right after
  // that call.
  Privacy::HAS_ATT_CONSENT = false;
  Privacy::CCPA_STRING = "1YYN";
  InitializeThenStart(rig);
  rig.Seconds(5);
  engine::Camera* camera = rig.scene.FindObject("Main Camera")->GetComponent<engine::Camera>();
  // Accepted because the on-load flag is off; the second call is refused because the object now
  // exists.
  EXPECT_TRUE(AdsManager::InitializeInSceneAds(camera));
  EXPECT_FALSE(AdsManager::InitializeInSceneAds(camera));
  EXPECT_TRUE(rig.Logged("[PLENARA][WARN] In-scene ads are already initialized"));
  sdk::InSceneSdk* inScene = sdk::InSceneSdk::Instance();
  EXPECT_TRUE(inScene->KeySet());
  EXPECT_TRUE(inScene->NoTracking());
  EXPECT_EQ(inScene->UserData().usPrivacy, "1YYN");
  EXPECT_EQ(inScene->MainCamera(), camera);
  // After a scene change the game hands over the new camera.
  engine::Camera& next = rig.scene.CreateObject("Next Camera").AddComponent<engine::Camera>();
  AdsManager::ChangeInSceneAdsCamera(&next);
  EXPECT_EQ(inScene->MainCamera(), &next);
  EXPECT_TRUE(rig.Logged("Next Camera is now the main camera of the in-scene ads"));
  // A null camera is refused with an error, and the previous camera must stay in place.
  AdsManager::ChangeInSceneAdsCamera(nullptr);
  EXPECT_TRUE(rig.Logged("[PLENARA][ERROR] ChangeInSceneAdsCamera is called without a camera"));
  EXPECT_EQ(inScene->MainCamera(), &next);
}

TEST(AdsManagerCreation, OnDemandInSceneAdsAreRefusedWhenTheSequenceMakesThem) {
  AdSettings ads = UnitIds();
  ads.AOS_InSceneAdApiKey = "in-scene-key";
  AdsRig rig(ads);
  InitializeThenStart(rig);
  rig.Seconds(5);
  // The null camera plays no part here: the flag refuses the call before the argument is used.
  EXPECT_FALSE(AdsManager::InitializeInSceneAds(nullptr));
  EXPECT_TRUE(rig.Logged("change the camera with ChangeInSceneAdsCamera"));
}

TEST(AdsManagerDisable, AllGoesBannerRewardedInterstitialAndLeavesNotCreatedLines) {
  AdsRig rig;
  InitializeThenStart(rig);
  rig.Seconds(5);
  ASSERT_NE(AdsManager::GetInterstitial(), nullptr);
  ASSERT_NE(AdsManager::GetRewarded(), nullptr);
  // Drops the creation lines so that the searches below see only what disabling wrote.
  rig.log.clear();
  AdsManager::DisableAdType(AdType::All);
  const auto rewarded = rig.log.find("Disposing Rewarded Ad");
  const auto interstitial = rig.log.find("Disposing Interstitial Ad");
  ASSERT_NE(rewarded, std::string::npos);
  ASSERT_NE(interstitial, std::string::npos);
  // Log positions stand in for the order of disposal. The banner was skipped during creation, so
  // only the other two can be compared.
  EXPECT_LT(rewarded, interstitial);
  EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::All));
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  EXPECT_TRUE(rig.Logged(
      "ShowInterstitial is called but interstitial ad is not created or has been destroyed - AD UNIT ID: is-unit"));
  EXPECT_FALSE(AdsManager::ShowRewarded([] {}));
  EXPECT_TRUE(
      rig.Logged("ShowRewarded is called but rewarded ad is not created or has been destroyed! - AD UNIT ID: rv-unit"));
  EXPECT_EQ(AdsManager::GetTimeUntilNextInterstitial(), 0.0f);
  EXPECT_FALSE(AdsManager::IsRewardedReady());
  EXPECT_FALSE(AdsManager::IsInterstitialReady());
}

TEST(AdsManagerDisable, OneDisabledTypeMakesAllInactiveAndStopsRewardedLoadedEvents) {
  AdsRig rig;
  int loaded = 0;
  // Attached before any Rewarded object exists; the event belongs to the manager and outlives that
  // object.
  AdsManager::OnRewardedAdLoaded().Add([&] { ++loaded; });
  InitializeThenStart(rig);
  rig.Seconds(5);
  EXPECT_EQ(loaded, 1);
  AdsManager::DisableRewarded();
  // One missing bit is enough to make All inactive, while the interstitial's own bit is untouched.
  EXPECT_FALSE(AdsManager::IsAdTypeActive(AdType::All));
  EXPECT_TRUE(AdsManager::IsAdTypeActive(AdType::Interstitial));
  // Loads through the SDK directly, past the manager, so the unchanged count shows that the
  // forwarding was cut and not merely that no load took place.
  rig.sdk->LoadRewardedAd("rv-unit");
  rig.Seconds(1);
  EXPECT_EQ(loaded, 1);
}

TEST(AdsManagerBanner, WithoutABannerShowAndHideSetShowBannerOnLoad) {
  AdsRig rig;
  // Initialize has not been called, so there is no banner object and both calls can only change
  // the setting.
  AdsManager::HideBanner();
  EXPECT_FALSE(PlenaraSettings::CurrentAdSettings().showBannerOnLoad);
  AdsManager::ShowBanner();
  EXPECT_TRUE(PlenaraSettings::CurrentAdSettings().showBannerOnLoad);
  EXPECT_FALSE(AdsManager::IsBannerReady());
  EXPECT_FALSE(AdsManager::IsBannerDisplayed());
  EXPECT_TRUE(rig.Logged("HideBanner is called but banner ad is not created or has been destroyed - AD UNIT ID: "));
  EXPECT_FALSE(AdsManager::ShowAudioAd());
  EXPECT_FALSE(AdsManager::IsAudioAdReady());
}

TEST(AdsManagerEvents, AddAndRemoveFromManyThreadsLoseNothing) {
  AtomicEvent<> event;
  std::atomic<int> raised{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // Each round adds one handler that must disappear and one that must stay. The removed one
        // adds 1000, so a single leftover would lift the total from 1600 to 2600 and stand out
        // from a lost handler.
        const EventToken gone = event.Add([&] { raised += 1000; });
        event.Add([&] { ++raised; });
        event.Remove(gone);
      }
    });
  }
  for (auto& t : threads) t.join();
  // 8 threads with 200 kept handlers each make 1600.
  EXPECT_EQ(event.Count(), 1600u);
  event.Raise();
  EXPECT_EQ(raised.load(), 1600);
}

TEST(AdsManagerEvents, ForwardingEventsAttachBeforeAnyObjectAndStayAcrossDisabling) {
  AdsRig rig;
  int before = 0;
  AdsManager::OnBeforeRewarded().Add([&] { ++before; });
  // The accessor returns the Rewarded class's own static event, so the handler is counted there
  // before any object exists.
  EXPECT_EQ(Rewarded::OnBeforeShow.Count(), 1u);
  InitializeThenStart(rig);
  rig.Seconds(5);
  AdsManager::DisableRewarded();
  EXPECT_EQ(Rewarded::OnBeforeShow.Count(), 1u);
  int once = 0;
  // Added after the first run has completed, so it waits for the next completed run.
  AdsManager::OnInitialized().Add([&] { ++once; });
  AdsManager::PrepareManager();  // runs the sequence again: every type exists or is disabled
  rig.Seconds(5);
  EXPECT_EQ(once, 1);
  AdsManager::PrepareManager();
  rig.Seconds(5);
  // This run completes too, but the handler was dropped after the previous raise, so the count
  // stays at 1.
  EXPECT_EQ(once, 1);
}

}  // namespace
}  // namespace Quorvel
