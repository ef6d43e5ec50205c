/*
 * Runs the start-up against simulated SDKs on a stepped scene clock and checks its order, its
 * single run and what happens when a partner or a key fails. Each test builds a StartRig; the
 * start-up tests set the conditions they need before AfterSceneLoad, step frames, and read the
 * outcome from the statuses, the captured log and the SDK instances. The last tests cover the
 * main-thread queue and the revenue reports. Much of this state is static, so the set-up has to
 * come before the start.
 */
#include "services/plenara.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "sdk/attribution_sdk.h"
#include "sdk/social_sdk.h"
#include "services/ads_manager.h"
#include "services/interstitial.h"
#include "services/plenara_settings.h"
#include "services/services_start_rig.h"

namespace Quorvel {
namespace {

using ads_test::StartRig;

// Counts overlapping hits too, since the search resumes one character after each. It serves where
// Logged could not tell one line from two.
int Count(const std::string& text, std::string_view needle) {
  int n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// On the stepped clock: the start waits the delay, a second start only warns, the ready event
// reaches the handlers attached before it, and the ads manager is prepared the frame after.
TEST(PlenaraStartUp, StartsAfterTheDelayOnceAndPreparesTheAdsManagerTheFrameAfter) {
  StartRig rig;
  engine::Scene& scene = rig.Scene();
  // `early` is attached before the start and must be called once; `late` is attached after the
  // event was raised and must stay 0.
  int early = 0, late = 0;
  Plenara::OnPlenaraInitialized().Add([&] { ++early; });
  Plenara::AfterSceneLoad();
  // -1 marks a moment not seen yet, so each condition below records its first frame alone.
  double startedAt = -1;
  std::int64_t readyFrame = -1, preparedFrame = -1;
  // The clock limit ends the loop even if the start-up never finishes; the checks after it then
  // fail.
  while (scene.GetClock().time < 6) {
    scene.Frame(1.0f / 60);
    if (startedAt < 0 && Plenara::initializationStatus != InitializationStatus::NotInitialized)
      startedAt = scene.GetClock().time;
    if (readyFrame < 0 && Plenara::isInitialized()) readyFrame = scene.GetClock().frameCount;
    if (preparedFrame < 0 && rig.ads->Logged("Preparing Ads Manager")) preparedFrame = scene.GetClock().frameCount;
  }
  // The delay is noticed on a frame, so the start may be seen up to one 1/60 s step after 2.0; the
  // small extra absorbs rounding.
  EXPECT_NEAR(startedAt, 2.0, 1.0 / 60 + 1e-6);
  ASSERT_GT(readyFrame, 0);
  EXPECT_EQ(preparedFrame, readyFrame + 1);
  EXPECT_EQ(early, 1);
  Plenara::OnPlenaraInitialized().Add([&] { ++late; });
  // The two calls are turned away for different reasons: Initialize because initializeOnLaunch is
  // true, InitializeImpl because the start-up has already run.
  Plenara::Initialize();
  Plenara::InitializeImpl();
  rig.ads->Seconds(2);
  EXPECT_EQ(late, 0);
  EXPECT_TRUE(rig.ads->Logged("initializeOnLaunch is true. Please do not call Initialize() manually."));
  EXPECT_TRUE(rig.ads->Logged("Plenara is already initialized or initializing!"));
  EXPECT_EQ(Count(rig.ads->log, "Initializing mediation SDK"), 1);
  EXPECT_EQ(Count(rig.ads->log, "================== Plenara 3.1.1 =================="), 1);
  EXPECT_TRUE(rig.ads->Logged("    Log Level: Debug\n    Test Mode: False\n"));
}

TEST(PlenaraStartUp, WithoutInitializeOnLaunchNothingStartsUntilInitialize) {
  StartRig rig;
  PlenaraSettings::Instance()->initializeOnLaunch = false;
  Plenara::AfterSceneLoad();
  // Five seconds is well past the two-second delay, so an unwanted automatic start would have
  // shown by now.
  rig.ads->Seconds(5);
  EXPECT_EQ(Plenara::initializationStatus, InitializationStatus::NotInitialized);
  EXPECT_FALSE(rig.ads->sdk->IsInitialized());
  Plenara::Initialize();
  // No frame has run since the call, so the manual start takes effect at once and does not wait
  // out the delay.
  EXPECT_EQ(Plenara::initializationStatus, InitializationStatus::Initializing);
  EXPECT_TRUE(rig.UntilInitialized());
}

// The game's own AdsManager.Initialize, before or after the services' one: the types are
// created once and the second call only warns.
TEST(PlenaraStartUp, TheGamesOwnAdsManagerInitializeCreatesTheTypesOnce) {
  for (const bool gameFirst : {true, false}) {
    SCOPED_TRACE(gameFirst ? "game first" : "services first");
    StartRig rig;
    // The services' own later call is then the one that warns; in the other round it is the game's
    // call. Either way the log holds one warning.
    if (gameFirst) AdsManager::Initialize(AdType::All);
    Plenara::AfterSceneLoad();
    ASSERT_TRUE(rig.UntilInitialized());
    rig.ads->Seconds(1);
    if (!gameFirst) AdsManager::Initialize(AdType::All);
    rig.ads->Seconds(10);
    EXPECT_EQ(Count(rig.ads->trace, "I@"), 1) << rig.ads->trace;
    EXPECT_EQ(Count(rig.ads->trace, "R@"), 1) << rig.ads->trace;
    EXPECT_EQ(Count(rig.ads->log, "AdsManager is already initializing or initialized!"), 1);
  }
}

// The ready callback comes on the SDK's worker thread; every scene call it leads to is made on
// the main thread (the scene aborts otherwise). A partner that fails or throws is logged and the
// start-up still ends with the ads created.
TEST(PlenaraStartUp, PartnersFailingOrThrowingAreLoggedAndTheStartUpGoesOn) {
  struct Row {
    const char* name;
    sdk::SdkInitOutcome social, attribution;
    const char* logged;
  };
  const Row rows[] = {
      {"all well", sdk::SdkInitOutcome::Succeed, sdk::SdkInitOutcome::Succeed, "Initializing attribution SDK"},
      {"social fails", sdk::SdkInitOutcome::Fail, sdk::SdkInitOutcome::Succeed, "Failed to initialize the social SDK"},
      {"social throws", sdk::SdkInitOutcome::Throw, sdk::SdkInitOutcome::Succeed,
       "Social SDK threw while starting: social SDK: initialisation threw"},
      {"attribution throws", sdk::SdkInitOutcome::Succeed, sdk::SdkInitOutcome::Throw,
       "Attribution SDK threw while starting: attribution SDK: initialisation threw"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartRig rig;
    // Both outcomes must be in place before the start-up reaches the partners.
    sdk::SocialSdk::Instance()->sim.initialization = row.social;
    sdk::AttributionSdk::Configure({row.attribution}, rig.folder.Path());
    // A default id stands for no thread, so the first check below proves that the callback ran and
    // the second that it ran off the main thread.
    std::thread::id callbackThread;
    auto seen = rig.ads->sdk->onSdkInitialized.ConnectScoped(
        [&](const sdk::SdkConfiguration&) { callbackThread = std::this_thread::get_id(); });
    Plenara::AfterSceneLoad();
    ASSERT_TRUE(rig.UntilInitialized());
    rig.ads->Seconds(6);
    EXPECT_NE(callbackThread, std::thread::id());
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(rig.ads->Logged(row.logged)) << rig.ads->log;
    EXPECT_NE(AdsManager::GetInterstitial(), nullptr);
    EXPECT_NE(AdsManager::GetRewarded(), nullptr);
    // An attribution SDK that throws still leaves its instance behind, uninitialised. With a
    // refused key, tested further down, Instance() is null instead.
    sdk::AttributionSdk* attribution = sdk::AttributionSdk::Instance();
    ASSERT_NE(attribution, nullptr);
    EXPECT_EQ(attribution->IsInitialized(), row.attribution == sdk::SdkInitOutcome::Succeed);
    EXPECT_EQ(sdk::SocialSdk::Instance()->Activations(), row.social == sdk::SdkInitOutcome::Succeed ? 1 : 0);
  }
  // The configuration is static and would otherwise carry the last row's throwing outcome and
  // folder into later tests.
  sdk::AttributionSdk::Configure({}, {});
}

// A refused mediation key: the SDK is never started and the services stay Initializing; a
// refused attribution key skips that partner alone.
TEST(PlenaraStartUp, ARefusedKeyStopsItsSdkOnly) {
  {
    // Each half has its own scope, so the first rig is gone before the second is built.
    StartRig rig;
    Keys::Set(KeyRole::Mediation, "");
    Plenara::AfterSceneLoad();
    rig.ads->Seconds(6);
    EXPECT_EQ(Plenara::initializationStatus, InitializationStatus::Initializing);
    EXPECT_FALSE(rig.ads->sdk->IsInitialized());
    EXPECT_TRUE(rig.ads->Logged("mediation SDK is not started"));
  }
  {
    StartRig rig;
    Keys::Set(KeyRole::AttributionSecret, "");
    Plenara::AfterSceneLoad();
    ASSERT_TRUE(rig.UntilInitialized());
    EXPECT_EQ(sdk::AttributionSdk::Instance(), nullptr);
    EXPECT_TRUE(rig.ads->Logged("The attribution SDK is skipped: its attribution secret key was refused"));
  }
}

TEST(MainThreadDispatcher, WorkWithoutADispatcherIsDroppedWithALine) {
  StartRig rig;
  engine::Scene& scene = rig.Scene();
  bool ran = false;
  EXPECT_TRUE(MainThreadDispatcher::Enqueue([&] { ran = true; }));
  EXPECT_FALSE(ran);  // never on the caller's thread, not even the main one
  scene.Frame(1.0f / 60);
  EXPECT_TRUE(ran);
  // With the dispatcher's object gone nothing can run the queue, so Enqueue must answer false,
  // here from another thread.
  scene.DestroyImmediate(MainThreadDispatcher::Instance()->Object());
  ran = false;
  std::thread other([&] { EXPECT_FALSE(MainThreadDispatcher::Enqueue([&] { ran = true; })); });
  other.join();
  scene.Step(2);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(rig.ads->Logged("no dispatcher in the scene; queued work dropped"));
}

// Every paid impression reports revenue; the 5th and 10th rewarded and interstitial ones send
// their event as well, the 11th nothing, banners revenue only.
TEST(AttributionAdDataSender, ReportsRevenueAndTheFifthAndTenthImpressions) {
  StartRig rig;
  // The SDK is built by hand, without the start-up, so the sender is tested on its own.
  engine::SceneObject& object = rig.Scene().CreateObject("AttributionSdk");
  auto& attribution = object.AddComponent<sdk::AttributionSdk>();
  attribution.Init(ads_test::kAttributionApiKey, ads_test::kAttributionSecret);
  // Eleven rounds go one past the last reported count. Each sends three reports, which gives the
  // 33 revenues expected below.
  for (int i = 0; i < 11; ++i) {
    AttributionAdDataSender::SendAdData("rv-unit", {"rv-unit", "REWARDED", "Alderbank", "menu", 0.012});
    AttributionAdDataSender::SendAdData("is-unit", {"is-unit", "INTER", "Brightfen", "", 0.006});
    AttributionAdDataSender::SendAdData("bn-unit", {"bn-unit", "BANNER", "Alderbank", "", 0.0004});
  }
  // Rewarded is sent before interstitial in each round, hence RV_5 ahead of IS_5.
  EXPECT_EQ(attribution.Events(), (std::vector<std::string>{"RV_5", "IS_5", "RV_10", "IS_10"}));
  ASSERT_EQ(attribution.Revenues().size(), 33u);
  const sdk::AdRevenue& first = attribution.Revenues()[0];
  EXPECT_EQ(first.currency, "USD");
  EXPECT_EQ(first.adUnitId, "rv-unit");
  EXPECT_EQ(first.network, "Alderbank");
  EXPECT_EQ(first.placement, "menu");
  EXPECT_DOUBLE_EQ(first.revenue, 0.012);
  EXPECT_EQ(first.adPlatform, AttributionAdDataSender::kAdPlatform);
  // The lines must be flushed before the file is opened, or the read could miss them.
  attribution.Lines().Flush();
  std::ifstream in(attribution.Lines().File());
  std::string line;
  ASSERT_TRUE(std::getline(in, line));  // the initialisation
  ASSERT_TRUE(std::getline(in, line));
  // Compared as parsed JSON, so the key order and spacing in the file do not matter.
  EXPECT_EQ(nlohmann::json::parse(line), (nlohmann::json{{"event", "ad-revenue"},
                                                         {"adPlatform", AttributionAdDataSender::kAdPlatform},
                                                         {"currency", "USD"},
                                                         {"revenue", 0.012},
                                                         {"adUnitId", "rv-unit"},
                                                         {"network", "Alderbank"},
                                                         {"placement", "menu"}}));
}

// Impressions served by the mediation SDK reach the sender once the services are ready.
TEST(AttributionAdDataSender, ShownAdsAreReportedThroughTheRevenueEvents) {
  StartRig rig;
  Plenara::AfterSceneLoad();
  ASSERT_TRUE(rig.UntilInitialized());
  // Ready services do not mean a loaded ad, so the test waits for one before showing it.
  ASSERT_TRUE(rig.ads->Until([] { return AdsManager::IsRewardedReady(); }));
  ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
  ASSERT_NE(sdk::AttributionSdk::Instance(), nullptr);
  // Needs the counter to start from zero here, whatever earlier tests counted.
  EXPECT_EQ(AttributionAdDataSender::RV_COUNT, 1);
  ASSERT_EQ(sdk::AttributionSdk::Instance()->Revenues().size(), 1u);
  EXPECT_EQ(sdk::AttributionSdk::Instance()->Revenues()[0].adUnitId, "rv-unit");
}

}  // namespace
}  // namespace Quorvel
