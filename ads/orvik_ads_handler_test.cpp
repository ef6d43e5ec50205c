/*
 * Checks the ads handler, the interval asset, the countdown text and the pointer hand. The rig
 * builds a scene with the handler and a data folder of its own; tests move time by stepping fixed
 * frames of a sixtieth of a second, then read public state, the log or the analytics file. No ad
 * is played to its end here, so the results of one are produced by calling RewardConsumed or
 * raising the event by hand.
 */
#include "ads/orvik_ads_handler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ads_hand_controller.h"
#include "ads/is_interval.h"
#include "ads/no_connection_panel.h"
#include "ads/reward_ads_button.h"
#include "board/input_handler.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/reachability.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/click_by_name.h"
#include "sdk/analytics_sdk.h"
#include "sdk/in_scene_sdk.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"
#include "services/privacy.h"

namespace OrvikAds {
namespace {

using T = RewardInfo::RewardAdTypes;
constexpr float kFrame = 1.0f / 60;

// A scene with the simulated SDKs (not started, so nothing loads), an input handler and the ads
// handler with its panel, on a data folder of its own for the analytics lines.
struct HandlerRig {
  // The data path is set before the scene is filled, so the analytics lines go to this rig's
  // folder; the destructor points it back to the working directory.
  explicit HandlerRig(std::int32_t interval = 30) {
    engine::SetPersistentDataPath(data.Path().string());
    asset.interval = interval;
    engine::Scene::BuildScope scope(rig.scene);
    input = &rig.scene.CreateObject("Input").AddComponent<InputHandler>();
    auto& handler = rig.scene.CreateObject("OrvikAdsHandler").AddComponent<OrvikAdsHandler>();
    // The interval and the panel are both set before the first frame, ahead of the gate's first
    // read and of the start-up's connection check.
    handler.IntervalData = &asset;
    handler.NoConnectionPanel = BuildNoConnectionPanel(rig.scene).Self();
    ads = &handler;
  }
  ~HandlerRig() { engine::SetPersistentDataPath("."); }

  /// The design events written so far, by name.
  std::vector<std::string> Events() {
    sdk::AnalyticsSdk::Instance().Lines().Flush();
    std::vector<std::string> out;
    std::ifstream in(data / "sdk/analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line).at("name"));
    return out;
  }
  void Frames(int n) { rig.scene.Step(n, kFrame); }
  bool PanelShown() { return rig.scene.FindObject(kNoConnectionPanel)->ActiveSelf(); }

  // Declared first, so the folder is destroyed last, after the scene that may still write into it.
  engine::ScratchFolder data;
  ads_test::AdsRig rig;
  IS_Interval asset;
  InputHandler* input = nullptr;
  OrvikAdsHandler* ads = nullptr;
};

TEST(OrvikAdsHandler, TheGameIntervalGatesInterstitialsAndRestartsOnEveryRequest) {
  {
    SCOPED_TRACE("interval 30 at 60 fps opens on the frame reaching 30 s; a purchase at 29 s sends nothing");
    HandlerRig h;
    h.Frames(29 * 60);
    h.ads->ShowInterstitialInstant();
    EXPECT_TRUE(h.Events().empty());
    int frames = 29 * 60;
    // The 40 s bound makes a gate that never opens fail the check below instead of looping
    // forever.
    while (!h.ads->canShowIS && frames < 40 * 60) {
      h.Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, 30 * 60);
    const float held = h.ads->timer;
    h.Frames(60);
    EXPECT_EQ(h.ads->timer, held) << "an open gate's timer stands still";

    SCOPED_TRACE("open gate, nothing loaded: the event goes and the interval restarts");
    h.ads->ShowInterstitialInstant();
    EXPECT_EQ(h.Events(), std::vector<std::string>{"IS_Called"});
    EXPECT_FALSE(h.ads->canShowIS);
    EXPECT_EQ(h.ads->timer, 0);
    EXPECT_FALSE(Quorvel::AdsManager::IsInterstitialReady());

    SCOPED_TRACE("a rewarded request restarts a closed gate and leaves an open one open");
    h.Frames(10 * 60);
    h.ads->ShowRewardedAd({T::DoubleIncome}, nullptr);
    EXPECT_EQ(h.ads->timer, 0);
    EXPECT_FALSE(h.ads->canShowIS);
    // A full interval from the request: clearing timer at 10 s made the sum start from 0 again, so
    // the gate needs another 1800 frames.
    h.Frames(30 * 60);
    ASSERT_TRUE(h.ads->canShowIS);
    h.ads->ShowRewardedAd({T::DoubleIncome}, nullptr);
    EXPECT_TRUE(h.ads->canShowIS);

    SCOPED_TRACE("a closed rewarded ad closes the gate");
    // Raised by hand in place of a real ad; the handler subscribed to it when its start-up ran,
    // long before this point.
    Quorvel::AdsManager::OnAfterRewarded().Raise();
    EXPECT_FALSE(h.ads->canShowIS);
    EXPECT_EQ(h.ads->timer, 0);
  }
  {
    SCOPED_TRACE("time scale 0 stops the interval");
    HandlerRig h;
    h.Frames(60);
    const float before = h.ads->timer;
    h.rig.scene.GetClock().timeScale = 0;
    h.Frames(60 * 60);
    EXPECT_EQ(h.ads->timer, before);
    EXPECT_FALSE(h.ads->canShowIS);
  }
  {
    SCOPED_TRACE("{\"interval\":0} opens the gate on the first frame after each close");
    HandlerRig h;
    // The handler holds a pointer to this asset, so a fetched value counts from the next frame
    // without setting anything again.
    h.asset.FetchData({"IS_Interval", R"({"interval":0})"});
    EXPECT_EQ(h.asset.interval, 0);
    h.Frames(1);
    EXPECT_TRUE(h.ads->canShowIS);
    h.ads->ShowInterstitialInstant();
    EXPECT_FALSE(h.ads->canShowIS);
    h.Frames(1);
    EXPECT_TRUE(h.ads->canShowIS);
  }
}

TEST(IS_Interval, ARemoteTextSetsTheIntervalAndABadOneChangesNothingAndIsLogged) {
  struct Case {
    const char* text;
    std::int32_t expected;
    const char* logged;  // nullptr: nothing
  };
  // An object without the member is valid and gives 0, while rejected texts keep the default 30.
  // 4294967296 is 2 to the 32nd: cut to 32 bits it would pass as 0, so the case shows that it is
  // refused instead.
  const Case cases[] = {
      {R"({"interval":45})", 45, nullptr},
      {R"({"other":1})", 0, nullptr},
      {"not json at all", 30, "not a JSON object"},
      {"[30]", 30, "not a JSON object"},
      {R"({"interval":"45"})", 30, "whole number that fits 32 bits"},
      {R"({"interval":4294967296})", 30, "whole number that fits 32 bits"},
      {R"({"interval":2.5})", 30, "whole number that fits 32 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IS_Interval asset;
    engine::LogCapture log;
    asset.FetchData({IS_Interval::kKey, c.text});
    EXPECT_EQ(asset.interval, c.expected);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
      EXPECT_TRUE(log.Contains("remote \"IS_Interval\"")) << log.Text();
    } else {
      EXPECT_TRUE(log.Text().empty()) << log.Text();
    }
  }
}

TEST(OrvikAdsHandler, StartsTheAdsAfter250MillisecondsAndGivesTheInSceneSdkThePrivacyValues) {
  HandlerRig h;
  // Set before the start-up runs, since that is when the value is handed over.
  Quorvel::Privacy::CCPA_STRING = "1YYN";
  h.Frames(14);  // 233 ms
  EXPECT_FALSE(Quorvel::AdsManager::IsInitializeRequested());
  EXPECT_FALSE(sdk::InSceneSdk::Instance()->IsInitialized());
  // 16 frames are 267 ms, past the 250 ms delay; 14 were still short of it.
  h.Frames(2);
  EXPECT_TRUE(Quorvel::AdsManager::IsInitializeRequested());
  const sdk::InSceneSdk& inScene = *sdk::InSceneSdk::Instance();
  ASSERT_TRUE(inScene.IsInitialized());
  EXPECT_EQ(inScene.UserData().usPrivacy, "1YYN");
  EXPECT_TRUE(inScene.NoTracking()) << "no tracking consent was given";
  EXPECT_NE(inScene.MainCamera(), nullptr);

  h.rig.scene.CreateObject("Second").AddComponent<OrvikAdsHandler>();
  h.Frames(1);
  EXPECT_EQ(OrvikAdsHandler::Instance.Get(), h.ads);
  EXPECT_EQ(h.rig.scene.FindObject("Second"), nullptr) << "a second handler removes itself";
}

TEST(OrvikAdsHandler, ARewardWithoutAGrantWarnsAndEveryRewardSendsItsEventAndRaisesConsumed) {
  HandlerRig h;
  int consumed = 0;
  engine::ScopedSubscription c = h.ads->OnRewardConsumed.ConnectScoped([&] { ++consumed; });
  engine::SceneObject& source = h.rig.scene.CreateObject("RewardSource");
  // 9 is not in the grant table, so this takes the warning path, and the event carries the number
  // as the type's name.
  OrvikAdsHandler::RewardConsumed({static_cast<T>(9)}, &source);
  EXPECT_TRUE(h.rig.Logged("Reward type not entered in RewardSource")) << h.rig.log;
  OrvikAdsHandler::RewardConsumed({T::Default}, nullptr);
  EXPECT_EQ(h.Events(), (std::vector<std::string>{"REWARD_9_Watched", "REWARD_Default_Watched"}));
  EXPECT_EQ(consumed, 2);
}

TEST(OrvikAdsHandler, TheNoConnectionPanelComesBackOffAndGivesBackTheInputItFound) {
  struct Case {
    const char* name;
    bool inputBefore;  // false: the tutorial holds the input off
    int how;           // 0: the 2 s re-check, 1: focus gained, 2: Retry
  };
  for (const Case c : {Case{"re-check", true, 0}, Case{"focus", true, 1}, Case{"retry", true, 2},
                       Case{"tutorial lock kept", false, 0}}) {
    SCOPED_TRACE(c.name);
    engine::ScopedReachability offline(engine::NetworkReachability::NotReachable);
    HandlerRig h;
    h.input->isActive = c.inputBefore;
    h.Frames(16);  // the start-up finds no connection
    EXPECT_TRUE(h.PanelShown());
    EXPECT_FALSE(h.input->isActive);
    // Five seconds span at least two re-checks; each finds no connection and must not overwrite
    // the remembered input state.
    h.Frames(5 * 60);
    EXPECT_TRUE(h.PanelShown()) << "offline it stays up";

    engine::SetInternetReachability(engine::NetworkReachability::Reachable);
    if (c.how == 1) {
      // Only gaining focus triggers the check, so it is lost first. No frame is stepped in
      // between, so the timed re-check cannot be what closes the panel.
      h.rig.scene.SetFocus(false);
      h.rig.scene.SetFocus(true);
    }
    if (c.how == 2) {
      EXPECT_EQ(engine::ui::ClickByName(h.rig.scene, kNoConnectionRetryButton), engine::ui::ClickResult::Clicked);
    }
    // The next re-check is at most 2 s away, so 121 frames reach it wherever in its wait it
    // stands.
    if (c.how == 0) h.Frames(2 * 60 + 1);
    EXPECT_FALSE(h.PanelShown());
    EXPECT_EQ(h.input->isActive, c.inputBefore);
    h.Frames(3 * 60);
    EXPECT_EQ(h.input->isActive, c.inputBefore) << "online, nothing forces the input on";
  }
}

TEST(RewardAdsButton, TheCountdownReadsWholeMinutesAndSeconds) {
  // Fractions are dropped, not rounded: 74.6 becomes 74, which is 1 minute 14, and 3599.9 stays
  // 59:59 rather than 60:00. Negative time reads as zero.
  EXPECT_EQ(RewardAdsButton::Countdown(74.6), "01:14");
  EXPECT_EQ(RewardAdsButton::Countdown(30), "00:30");
  EXPECT_EQ(RewardAdsButton::Countdown(0.4), "00:00");
  EXPECT_EQ(RewardAdsButton::Countdown(-3), "00:00");
  EXPECT_EQ(RewardAdsButton::Countdown(3599.9), "59:59");
}

TEST(AdsHandController, FollowsThePointerAndPlaysItsPressTriggers) {
  engine::Scene scene(1);
  engine::SceneObject& object = scene.CreateObject("Hand");
  auto& animator = object.AddComponent<engine::AnimationController>();
  animator.AddTrigger("HStart", {});
  animator.AddTrigger("HEnd", {});
  engine::SceneObject& picture = scene.CreateObject("Picture", &object);
  auto& hand = object.AddComponent<AdsHandController>();
  ASSERT_EQ(hand._animator.Get(), &animator);
  engine::Input& input = scene.GetInput();

  input.QueuePointerMove({100, 0});
  scene.Step(1, kFrame);
  EXPECT_NEAR(object.Position().x, 10, 1e-4) << "a tenth of the way while not pressed";
  // The held speed of 10 is clamped to 1, so one frame covers the whole distance from 10 to 200.
  input.QueuePointerDown({200, 50});
  scene.Step(1, kFrame);
  EXPECT_NEAR(object.Position().x, 200, 1e-4) << "snaps while pressed";
  input.QueueKey(engine::keys::Tab, true);
  scene.Step(1, kFrame);
  EXPECT_FALSE(picture.ActiveSelf());
  input.QueueKey(engine::keys::Tab, false);
  input.QueueKey('f', true);
  // Released at 300 in the same frame as F is pressed: the position stays at 200, yet the speed
  // has already changed, since it is set before the early return.
  input.QueuePointerUp({300, 50});
  scene.Step(1, kFrame);
  EXPECT_FALSE(hand.Followmouse);
  EXPECT_FLOAT_EQ(hand.followspeed, AdsHandController::kFreeSpeed);
  EXPECT_NEAR(object.Position().x, 200, 1e-4) << "following is off";
}

}  // namespace
}  // namespace OrvikAds
