/*
 * Presses the ad test screen's buttons by object name over simulated ad SDKs and checks the labels
 * and rows that result. ScreenRig scripts the first loads to fail, so a test that runs Start
 * begins from a known unloaded state. Simulated time moves when a test steps the scene or waits
 * with Seconds or Until, so the state labels are read after a step. The service buttons use
 * another rig, one that also starts the event tracker, and a plain scene list for leaving the
 * screen.
 */
#include "adtest/ad_test_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "adtest/ad_test_scene.h"
#include "core/scene_index.h"
#include "engine/scene_list.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/label.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"
#include "services/event_tracker.h"
#include "services/plenara.h"
#include "services/services_start_rig.h"

namespace {

namespace ui = engine::ui;

// Adds banner and audio ids to the rig's own unit ids so that all four kinds can be created, and
// turns off automatic showing so that a show comes from a button press.
Quorvel::AdSettings AllTypes() {
  Quorvel::AdSettings ads = ads_test::UnitIds();
  ads.AOS_BN_AdUnitID = "bn-unit";
  ads.AOS_AudioAdApiKey = "audio-key";
  ads.showBannerOnLoad = false;
  ads.showAudioAdAfterInterstitial = false;  // shown by hand here
  ads.interstitialInterval = 0;
  ads.adInitializationDelay = 0.1f;
  return ads;
}

// The first load of each mediation format fails, so the screen's own Load is what fills it.
sdk::MediationSim FirstLoadsFail() {
  sdk::MediationSim sim = ads_test::FastSim();
  // Interstitial and rewarded loads draw on one list, so it holds two failures, one for each;
  // banners have a list of their own.
  sim.scriptedLoads = {{false, sdk::AdErrorCode::NoFill}, {false, sdk::AdErrorCode::NoFill}};
  sim.scriptedBannerLoads = {{false, sdk::AdErrorCode::NoFill}};
  return sim;
}

// The simulated SDKs, and the ad test screen built over them; the ads start from its button.
struct ScreenRig {
  ScreenRig() : ads(AllTypes(), FirstLoadsFail()), screen(&BuildAdTestScene(ads.scene)) {}

  void Click(const char* name) { ASSERT_EQ(ui::ClickByName(ads.scene, name), ui::ClickResult::Clicked) << name; }
  // A failed ASSERT returns only from the function it stands in, so callers wrap Start in
  // ASSERT_NO_FATAL_FAILURE to stop the test too.
  void Start() {
    Click("InitializeAds");
    ads.StartSdk();
    ASSERT_TRUE(ads.Until([] { return Quorvel::AdsManager::GetAudioAd() && Quorvel::AdsManager::GetRewarded(); }));
    ads.Seconds(1);  // the first loads end
  }
  // The named object must exist and carry a Label, because both pointers are followed directly.
  std::string Text(const std::string& name) { return ads.scene.FindObject(name)->GetComponent<ui::Label>()->GetText(); }

  // Must stay above screen: members are initialised in declaration order, and screen is built from
  // ads.scene.
  ads_test::AdsRig ads;
  AdTestScreen* screen;
};

TEST(AdTestScreen, LoadAndShowUpdateEachRowsStateAndLastEvent) {
  struct Case {
    AdTestKind kind;
    const char* failed;  // state after the scripted failure of the first load
    const char* loading;
    const char* loaded;
    const char* shown;
    const char* shownEvent;
  };
  const Case kCases[] = {
      {AdTestKind::Interstitial, "not loaded", "loading", "ready", "showing", "displayed"},
      {AdTestKind::Rewarded, "not loaded", "loading", "ready", "showing", "displayed"},
      {AdTestKind::Banner, "hidden, not loaded", "hidden, loading", "hidden, loaded", "shown, loaded",
       "show requested"},
  };
  ScreenRig r;
  ASSERT_NO_FATAL_FAILURE(r.Start());
  for (const Case& c : kCases) {
    const std::string name = AdTestKindName(c.kind);
    SCOPED_TRACE(name);
    // A reference into the screen's own array, so it shows each later event without being fetched
    // again.
    const AdTestScreen::Row& row = r.screen->RowOf(c.kind);
    EXPECT_EQ(r.screen->State(c.kind), c.failed);
    EXPECT_EQ(row.lastEvent, "load failed: no-fill");

    const double pressed = r.ads.Now();
    r.Click((name + "Load").c_str());
    // One step is enough for the label to refresh but too short for the load to end, which is how
    // "loading" can be seen.
    r.ads.scene.Step(1);
    EXPECT_EQ(r.Text(name + "State"), std::string("state: ") + c.loading);
    EXPECT_EQ(row.lastEvent, "load requested");
    r.ads.Seconds(1);
    EXPECT_EQ(r.Text(name + "State"), std::string("state: ") + c.loaded);
    EXPECT_EQ(row.lastEvent, "loaded from TestNet");
    // The two bounds place the event after the press and no later than now, so a time left over
    // from the earlier failed load would not pass.
    EXPECT_GT(row.lastEventTime, pressed);
    EXPECT_LE(row.lastEventTime, r.ads.Now());
    EXPECT_EQ(r.Text(name + "Event"), r.screen->EventText(c.kind));
    // The time part appears once a row has an event; before that the text is just "last event:
    // none".
    EXPECT_NE(r.Text(name + "Event").find(" at "), std::string::npos);

    r.Click((name + "Show").c_str());
    r.ads.scene.Step(2);
    EXPECT_EQ(r.screen->State(c.kind), c.shown);
    EXPECT_EQ(row.lastEvent, c.shownEvent);
    // A banner stays up until it is hidden, while the other two close by themselves, so those are
    // waited for, up to 30 seconds.
    if (c.kind == AdTestKind::Banner) {
      r.Click("BannerHide");
      r.ads.scene.Step(1);
      EXPECT_EQ(r.screen->State(c.kind), "hidden, loaded");
      EXPECT_EQ(row.lastEvent, "hide requested");
    } else {
      ASSERT_TRUE(r.ads.Until([&] { return r.ads.sdk->Showing() == nullptr; }, 30));
      r.ads.scene.Step(1);
      EXPECT_EQ(row.lastEvent, "closed");
    }
  }
  // Three ads were shown, but the interstitial and the banner add nothing to the count, so it is
  // 1.
  EXPECT_EQ(r.screen->RewardsEarned(), 1);

  SCOPED_TRACE("audio logo: its SDK loads by itself; a show plays it and reports the impression");
  const AdTestScreen::Row& audio = r.screen->RowOf(AdTestKind::AudioLogo);
  EXPECT_EQ(r.screen->State(AdTestKind::AudioLogo), "ready");
  r.Click("AudioLogoLoad");
  EXPECT_EQ(audio.lastEvent, "load: the audio-logo SDK loads by itself");
  r.Click("AudioLogoShow");
  EXPECT_EQ(r.screen->State(AdTestKind::AudioLogo), "playing");
  EXPECT_EQ(audio.lastEvent, "impression");
  // No time has passed since the first show, so the audio ad is still playing and the second press
  // is refused.
  r.Click("AudioLogoShow");
  EXPECT_EQ(audio.lastEvent, "show refused: playing");
}

TEST(AdTestScreen, BeforeTheAdsStartEveryRowSaysSoAndRefuses) {
  ScreenRig r;
  r.ads.scene.Step(1);
  EXPECT_EQ(r.Text("AdsStatus"), "ads manager: not initialized");
  for (AdTestKind kind : kAdTestKinds) {
    const std::string name = AdTestKindName(kind);
    EXPECT_EQ(r.Text(name + "State"), "state: not created") << name;
    EXPECT_EQ(r.Text(name + "Event"), "last event: none") << name;
    r.Click((name + "Show").c_str());
    EXPECT_EQ(r.screen->RowOf(kind).lastEvent, "show refused: not created (initialize the ads)") << name;
  }
  ASSERT_NO_FATAL_FAILURE(r.Start());
  EXPECT_EQ(r.Text("AdsStatus"), "ads manager: initialized");
  // A second press changes only the services line.
  r.Click("InitializeAds");
  EXPECT_EQ(r.Text("ServicesStatus"), "ads were already initialized");
}

TEST(AdTestScreen, ServiceButtonsReachTheEventTrackerAndBackToGameChangesScene) {
  {
    // The tracker is static and outlives each test, so it is reset here for the "not initialized"
    // check and again at the end for whichever test follows.
    Quorvel::EventTracker::ResetForTests();
    ads_test::StartRig rig;
    BuildAdTestScene(rig.Scene());
    auto click = [&](const char* name) { EXPECT_EQ(ui::ClickByName(rig.Scene(), name), ui::ClickResult::Clicked); };
    auto status = [&] { return rig.Scene().FindObject("ServicesStatus")->GetComponent<ui::Label>()->GetText(); };
    click("LogCustomEvent");
    EXPECT_EQ(status(), "custom event: the event tracker is not initialized");
    Quorvel::EventTracker::Initialize();
    Quorvel::Plenara::AfterSceneLoad();
    ASSERT_TRUE(rig.UntilInitialized());
    click("ClearStage10");
    EXPECT_EQ(status(), "stage 10 cleared");
    EXPECT_TRUE(rig.ads->Logged("Default Event Tracker: Cleared Stage 10 10"));
    click("LogCustomEvent");
    EXPECT_EQ(status(), "custom event logged");
    EXPECT_TRUE(rig.ads->Logged(
        "Default Event Tracker: ad_test_event logged with parameters: \nscreen : ad test\nkind : custom\n"));
    Quorvel::EventTracker::ResetForTests();
  }

  SCOPED_TRACE("the screen as scene 3 of a list: it builds, steps and goes with its scene");
  // The first rig ended with its block, so this scene starts without that rig's objects.
  engine::Scene scene;
  engine::SceneList& list = engine::SceneList::Of(scene);
  int gameBuilt = 0;
  for (const char* name : scene_index::kNames) {
    // The name is captured by value because the builder runs later, at Load, when the loop
    // variable is gone. Names are added in kNames order so that list positions match the
    // scene_index constants.
    list.Add(name, [&, name](engine::Scene& s) {
      if (std::string(name) == "Game") ++gameBuilt;
      if (std::string(name) == "AdTest") BuildAdTestScene(s);
    });
  }
  ASSERT_TRUE(list.Load(scene_index::kAdTest));
  // Counted after the load, so it includes the screen's own listener; leaving the scene must lower
  // it by exactly one.
  const std::size_t listeners = Quorvel::AdsManager::OnInitialized().Count();
  scene.Step(30);
  ASSERT_NE(scene.FindObject("AdTest"), nullptr);
  ASSERT_EQ(ui::ClickByName(scene, "BackToGame"), ui::ClickResult::Clicked);
  scene.Step(1);
  EXPECT_EQ(list.ActiveIndex(), scene_index::kGame);
  EXPECT_EQ(gameBuilt, 1);
  EXPECT_EQ(scene.FindObject("AdTest"), nullptr);
  EXPECT_EQ(Quorvel::AdsManager::OnInitialized().Count(), listeners - 1) << "the screen's listener goes with it";
}

}  // namespace
