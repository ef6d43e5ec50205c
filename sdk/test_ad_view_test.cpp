/*
 * Runs the simulated ad SDKs inside a scene and checks what a player and the game would notice:
 * pausing, focus, pointer and key handling, rewards, failures and the written line files. AdScene
 * puts a game behind the ad and fixes the load and ad times, so a test can count frames of 1/60 s
 * to reach a given moment. The display tests load an ad, run frames until the latency is over,
 * show it, and then compare the view, the clock and the counters.
 */
#include "sdk/test_ad_view.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/root.h"
#include "engine/ui/screen_size.h"
#include "sdk/ad_sdks.h"
#include "sdk/header_bidding_sdk.h"
#include "sdk/in_scene_sdk.h"
#include "sdk/mediation_sdk.h"

namespace sdk {
namespace {

constexpr glm::vec2 kScreen{540, 960};

// Keeps the focus changes in order, so a test also notices a repeated or missing notification.
class FocusLog : public engine::Component {
 public:
  std::vector<bool> changes;
  void OnFocusChanged(bool focused) override { changes.push_back(focused); }
};

// A game behind the ad: a button over the whole screen, and a component that hears focus.
struct AdScene {
  engine::Scene scene;
  MediationSdk* sdk;
  FocusLog* focus;
  int gamePresses = 0;

  AdScene() {
    engine::SceneObject& game = scene.CreateObject("GameUi");
    game.AddComponent<engine::ui::Root>(glm::vec2{1080, 1920});
    engine::SceneObject& button = engine::ui::CreateNode(scene, "Play", &game, engine::ui::NodeDef::Fill());
    button.AddComponent<engine::ui::Panel>();
    // The callback captures this, so an AdScene must stay where it was built.
    button.AddComponent<engine::ui::Button>().onClick.Add([this] { ++gamePresses; });
    focus = &scene.CreateObject("Focus").AddComponent<FocusLog>();
    SdkSimSettings settings;
    // Each format gets the same figures. Equal latency bounds pin the load time to 0.1 s, and a
    // single network fixes the name the ad shows.
    for (FormatSim& f : settings.mediation.formats) {
      f.loadLatency = {0.1f, 0.1f};
      f.adLength = 10;
      f.skipTime = 5;
      f.networks = {"Brightfen"};
    }
    sdk = &CreateAdSdks(scene, settings, {});
    sdk->SetHasUserConsent(true);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::ui::SetScreenSize(scene, kScreen);
      scene.Frame(1.0f / 60);
    }
  }
  // Press and release go in separate frames, so one tap advances the clock by two frames, which
  // the tests' frame counts have to include.
  void Tap(glm::vec2 p) {
    for (bool down : {true, false}) {
      engine::ui::SetScreenSize(scene, kScreen);
      down ? scene.GetInput().QueuePointerDown(p) : scene.GetInput().QueuePointerUp(p);
      engine::ui::UpdatePointerOverInterface(scene, p);
      scene.Frame(1.0f / 60);
    }
  }
  TestAdView* View() const { return scene.FindComponent<TestAdView>(); }
  // Needs the ad's close button to be in the scene, since the object found is dereferenced
  // directly.
  glm::vec2 CloseAt() const { return engine::ui::ScreenRectOf(*scene.FindObject(TestAdView::kCloseButton)).Center(); }
};

TEST(TestAd, AnInterstitialPausesTheGameTakesThePointerAndClosesAfterItsSkipTime) {
  AdScene s;
  s.sdk->LoadInterstitial("is");
  // Ten frames are about 0.17 s, past the 0.1 s load latency.
  s.Frames(10);
  ASSERT_TRUE(s.sdk->IsInterstitialReady("is"));
  engine::Clock& clock = s.scene.GetClock();
  // A scale other than 1, so that restoring the old value on close can be told from resetting to
  // normal speed.
  clock.timeScale = 0.35f;
  const double gameTime = clock.time;
  int hidden = 0;
  auto sub = s.sdk->Interstitials().hidden.ConnectScoped([&](auto&, auto&) { ++hidden; });
  s.sdk->ShowInterstitial("is");
  // Checked before a frame runs: focus must be lost within the show call itself.
  EXPECT_EQ(s.focus->changes, std::vector<bool>{false});
  s.Frames(1);
  ASSERT_NE(s.View(), nullptr);
  EXPECT_EQ(s.View()->CountdownText(), "Ends in 10 s");
  EXPECT_FALSE(s.View()->CloseShown());
  EXPECT_TRUE(s.scene.FindObject("Network")->GetComponent<engine::ui::Label>()->GetText() == "Network: Brightfen");
  EXPECT_EQ(s.scene.FindObject("Personalised")->GetComponent<engine::ui::Label>()->GetText(), "Personalised ad");
  // With the frame above this makes 181 frames, about 3.02 s; the 6.98 s left round up to 7.
  s.Frames(180);
  EXPECT_EQ(s.View()->CountdownText(), "Ends in 7 s");
  // The pointer reaches only the ad; Esc is refused before the skip time.
  s.Tap(kScreen * 0.5f);
  EXPECT_EQ(s.gamePresses, 0);
  s.scene.GetInput().QueueKey(engine::keys::Escape, true);
  s.Frames(1);
  s.scene.GetInput().QueueKey(engine::keys::Escape, false);
  EXPECT_NE(s.sdk->Showing(), nullptr);
  // The frames since the show now come to 1 + 180 + 2 + 1 + 125 = 309, or 5.15 s, just past the
  // skip time of 5 s.
  s.Frames(125);
  ASSERT_TRUE(s.View()->CloseShown());
  EXPECT_EQ(clock.time, gameTime);  // game time stood still while real time ran on
  s.Tap(s.CloseAt());
  EXPECT_EQ(s.sdk->Showing(), nullptr);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(clock.timeScale, 0.35f);
  EXPECT_EQ(s.focus->changes, (std::vector<bool>{false, true}));
  EXPECT_EQ(s.gamePresses, 0);
  s.Frames(1);
  EXPECT_EQ(s.View(), nullptr);
  // The same tap that the ad swallowed earlier must reach the game's button now that the view is
  // gone.
  s.Tap(kScreen * 0.5f);
  EXPECT_EQ(s.gamePresses, 1);
}

TEST(TestAd, ARewardedAdClosesAtOnceButRewardsOnlyAtItsEnd) {
  for (const bool early : {true, false}) {
    SCOPED_TRACE(early);
    AdScene s;
    // AdScene has given consent, so the label checked below shows that do-not-sell is enough by
    // itself to stop personalising.
    s.sdk->SetDoNotSell(true);
    s.sdk->LoadRewardedAd("rv");
    s.Frames(10);
    int rewards = 0;
    auto sub = s.sdk->RewardedAds().receivedReward.ConnectScoped([&](auto&, auto&, auto&) { ++rewards; });
    s.sdk->ShowRewardedAd("rv");
    s.Frames(1);
    // A rewarded ad can be closed on its first frame, although skipTime is 5 for this format too.
    EXPECT_TRUE(s.View()->CloseShown());
    EXPECT_EQ(s.scene.FindObject("Personalised")->GetComponent<engine::ui::Label>()->GetText(), "Not personalised");
    EXPECT_EQ(s.View()->CountdownText(), "Reward in 10 s");
    if (!early) {
      // 602 frames in all are about 10.03 s, just past the ad's length of 10 s.
      s.Frames(601);
      EXPECT_EQ(s.View()->CountdownText(), "Reward earned");
    }
    s.scene.GetInput().QueueKey(engine::keys::Escape, true);
    s.Frames(1);
    EXPECT_EQ(s.sdk->Showing(), nullptr);
    EXPECT_EQ(rewards, early ? 0 : 1);
  }
}

// The failure must come through the event a frame later, not inside the call, and must leave the
// game running at normal speed.
TEST(TestAd, ShowingWithoutALoadedAdFailsToDisplayOnTheNextFrame) {
  AdScene s;
  std::vector<int> codes;
  auto sub = s.sdk->Interstitials().displayFailed.ConnectScoped(
      [&](auto&, const ErrorInfo& e, auto&) { codes.push_back(e.number); });
  s.sdk->ShowInterstitial("nothing");
  EXPECT_TRUE(codes.empty());
  s.Frames(1);
  EXPECT_EQ(codes, std::vector<int>{AdErrorCodeNumber(AdErrorCode::NotReady)});
  EXPECT_EQ(s.scene.GetClock().timeScale, 1.0f);
}

// The lines say what happened, never which key the SDKs were given.
TEST(TestAd, NoKeyReachesTheLineFiles) {
  engine::ScratchFolder folder;
  {
    // The scene lives only in this block, so it is destroyed before the files are read.
    engine::Scene scene;
    MediationSdk& sdk = CreateAdSdks(scene, SdkSimSettings{}, {1, folder.Path(), true, false});
    sdk.SetSdkKey("MEDIATION-KEY-abcdef");
    sdk.InitializeSdk();
    InSceneSdk::Instance()->Initialize("IN-SCENE-KEY-123456", {"tcf", 1, "1YNN"}, false);
    HeaderBiddingSdk::Instance()->Initialize("HB-APP-ID-987654");
    sdk.LoadRewardedAd("rv");
    scene.Step(240);
    sdk.ShowRewardedAd("rv");
    scene.Step(60 * 25);
  }
  std::string all;
  for (const char* name : {"mediation", "in_scene", "header_bidding"}) {
    std::ifstream in(folder / (std::string("sdk/") + name + ".jsonl"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // An empty file would pass the key search below without proving anything.
    EXPECT_FALSE(text.empty()) << name;
    all += text;
  }
  EXPECT_NE(all.find(R"("event":"revenue")"), std::string::npos);
  // Looks for the front part of each key, so a line holding a key cut short after it fails too.
  for (const char* key : {"MEDIATION-KEY", "IN-SCENE-KEY", "HB-APP-ID"}) EXPECT_EQ(all.find(key), std::string::npos);
}

// Going offline before the load must give exactly one error, and it must arrive within the ten
// frames.
TEST(TestAd, OfflineEveryLoadFailsWithTheNetworkError) {
  AdScene s;
  s.sdk->offline = true;
  std::vector<std::string> errors;
  auto sub =
      s.sdk->RewardedAds().loadFailed.ConnectScoped([&](auto&, const ErrorInfo& e) { errors.push_back(e.message); });
  s.sdk->LoadRewardedAd("rv");
  s.Frames(10);
  EXPECT_EQ(errors, std::vector<std::string>{"network-error"});
}

}  // namespace
}  // namespace sdk
