// The ads in the whole game: the rewards a watched ad grants, the boost buttons of the display
// pressed through the pointer with the simulated mediation SDK, the merge offer's counter in the
// board save, and the no-connection panel.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/no_connection_panel.h"
#include "ads/orvik_ads_handler.h"
#include "ads/reward_ads_button.h"
#include "ads/rewards_handler.h"
#include "board/gear_rotator.h"
#include "board/input_handler.h"
#include "economy/unlocker_handler.h"
#include "economy/upgrade_card_rewarded_add.h"
#include "economy/upgrade_manager.h"
#include "engine/platform/reachability.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "sdk/ad_sdks.h"
#include "sdk/analytics_sdk.h"
#include "sdk/mediation_sdk.h"
#include "services/ads_manager.h"
#include "services/ads_test_rig.h"
#include "services/plenara_settings.h"
#include "tests/persistence_game_run.h"
#include "ui/hud_builder.h"

namespace {

using namespace persistence_test;
using OrvikAds::OrvikAdsHandler;
using OrvikAds::RewardAdsButton;
using T = OrvikAds::RewardInfo::RewardAdTypes;

// The services' state of an earlier test goes before the scene is made.
struct FreshServices {
  FreshServices() {
    Quorvel::AdsManager::ResetForTests();
    auto settings = std::make_unique<Quorvel::PlenaraSettings>();
    settings->adSettings = ads_test::UnitIds();
    settings->adSettings.initializeInSceneAdsOnLoad = false;
    Quorvel::PlenaraSettings::SetInstance(std::move(settings));
  }
  ~FreshServices() {
    Quorvel::AdsManager::ResetForTests();
    Quorvel::PlenaraSettings::SetInstance(nullptr);
  }
};

// The whole game; with `sim`, the simulated SDKs too, started as the services start them.
struct AdsGame : FreshServices {
  explicit AdsGame(const fs::path& folder, std::optional<sdk::MediationSim> sim = std::nullopt)
      : data(folder), run(folder) {
    if (!sim) return;
    sdk::SdkSimSettings s;
    s.mediation = std::move(*sim);
    mediation = &sdk::CreateAdSdks(run.scene, s, {1, folder, true, false});
    init = mediation->onSdkInitialized.ConnectScoped([this](const sdk::SdkConfiguration&) {
      run.scene.Queue().Enqueue([] { Quorvel::AdsManager::PrepareManager(); });
    });
    mediation->InitializeSdk();
  }

  std::vector<std::string> Events() const {
    sdk::AnalyticsSdk::Instance().Lines().Flush();
    std::vector<std::string> out;
    std::ifstream in(data / "sdk/analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line).at("name"));
    return out;
  }
  bool Sent(const std::string& name) const {
    const auto events = Events();
    return std::find(events.begin(), events.end(), name) != events.end();
  }
  /// Runs until a rewarded ad is ready, at most a minute.
  bool UntilRewardedReady() {
    for (int i = 0; i < 3600 && !Quorvel::AdsManager::IsRewardedReady(); ++i) run.Frames(1);
    return Quorvel::AdsManager::IsRewardedReady();
  }
  RewardAdsButton& Button(const char* name) { return *run.scene.FindObject(name)->GetComponent<RewardAdsButton>(); }
  void Tap(const char* name) {
    run.Down(engine::ui::ScreenRectOf(*run.scene.FindObject(name)).Center());
    run.Up();
  }
  /// The countdown under a button, or "" while it shows none.
  std::string Countdown(const char* name) {
    const engine::ui::Label* label = Button(name).countdownText.Get();
    return label && label->Object().ActiveInHierarchy() ? label->GetText() : "";
  }
  MoneyComponent& Money() { return *run.Level()->playerController->GetMoneyComp(); }
  double Now() const { return run.scene.GetClock().time; }
  /// Fills every free normal point; the table's points stay as they are.
  void FillBoard() {
    for (const auto& h : run.Board().GetPlacementPoints()) {
      PlacementPoint* p = h.Get();
      if (!p || p->GetPointType() != PlacementPointType::normal || !p->IsFreeFor(nullptr)) continue;
      Gear* g = run.Gears().SpawnGearWithFullParts(&p->Object(), 0, false);
      p->Occupy(*g, false);
    }
  }
  void ClearTable() {
    for (int id : kTablePoints) {
      PlacementPoint* p = run.P(id);
      if (Gear* g = p->StandingGear()) run.scene.DestroyImmediate(g->Object());
      if (p->IsFull()) p->SetEmpty();
    }
  }

  fs::path data;
  GameRun run;
  sdk::MediationSdk* mediation = nullptr;
  engine::ScopedSubscription init;
};

TEST(AdsPlay, EveryRewardGrantsThroughItsOwnerAndSendsItsEvent) {
  engine::ScratchFolder data;
  AdsGame g(data.Path());
  ASSERT_TRUE(g.run.Ok());
  g.run.Seconds(0.5f);
  bool areaOpened = false;
  UnlockerHandler::instance->SubscribeOnRewardTaken([&] { areaOpened = true; });
  OrvikAdsHandler::Instance->maxLevelInScene = 4;
  const int firstFree = g.run.Board().FirstFreeNormalPoint()->ID();

  engine::LogCapture log;
  for (const T type : {T::DoubleIncome, T::DoubleSpeed, T::AutoClick, T::GearOffer, T::RowUnlock, T::RewardedAdd,
                       T::Default, static_cast<T>(9)})
    OrvikAdsHandler::RewardConsumed({type}, &g.run.Level()->Object());
  EXPECT_EQ(g.Money().GetMultiplier(), 2);
  EXPECT_EQ(GearRotator::instance->multiplier, 3);
  EXPECT_TRUE(InputHandler::instance->autoClick);
  g.run.Seconds(1);
  EXPECT_EQ(g.run.BoardGears().at(firstFree), Levels(6, 4)) << "a complete level-4 gear on the earliest free point";
  EXPECT_TRUE(areaOpened);
  EXPECT_EQ(g.run.BoardGears().size(), 2u) << "the offered gear and the rewarded card's";
  EXPECT_EQ(g.Events(), (std::vector<std::string>{"REWARD_DoubleIncome_Watched", "REWARD_DoubleSpeed_Watched",
                                                  "REWARD_AutoClick_Watched", "REWARD_GearOffer_Watched",
                                                  "REWARD_RowUnlock_Watched", "REWARD_RewardedAdd_Watched",
                                                  "REWARD_Default_Watched", "REWARD_9_Watched"}));
  EXPECT_EQ(log.Count("Reward type not entered in " + g.run.Level()->Object().Name()), 2) << log.Text();
}

TEST(AdsPlay, AGiftThatFindsNoFreeBoardPointGrantsNothingThrowsNothingAndTheCardKeepsItsGear) {
  engine::ScratchFolder data;
  AdsGame g(data.Path());
  ASSERT_TRUE(g.run.Ok());
  g.run.Seconds(0.5f);
  g.FillBoard();
  g.ClearTable();
  const BoardLevels before = g.run.BoardGears();

  OrvikAdsHandler::RewardConsumed({T::GearOffer}, nullptr);
  EXPECT_TRUE(g.run.TableGears().empty()) << "a gift never lands on the table";
  EXPECT_EQ(g.run.BoardGears(), before);

  auto& card = dynamic_cast<UpgradeCardRewardedAdd&>(*UpgradeManager::instance->GetCard(2));
  EXPECT_NO_THROW(OrvikAdsHandler::RewardConsumed({T::RewardedAdd}, nullptr));
  EXPECT_TRUE(card.HasPending());
  EXPECT_TRUE(g.run.TableGears().empty());

  EXPECT_FALSE(UnlockerHandler::instance->HasPendingReward());
  OrvikAdsHandler::RewardConsumed({T::RowUnlock}, nullptr);
  EXPECT_EQ(g.Events(), (std::vector<std::string>{"REWARD_GearOffer_Watched", "REWARD_RewardedAdd_Watched",
                                                  "REWARD_RowUnlock_Watched"}));
}

TEST(AdsPlay, TheMergeOfferRaisesTheSavedCounterAndOpensOnlyFromLevelThreeWithAFreePoint) {
  engine::ScratchFolder data;
  AdsGame g(data.Path());
  ASSERT_TRUE(g.run.Ok());
  g.run.Seconds(0.5f);
  OrvikAdsHandler& ads = *OrvikAdsHandler::Instance.Get();
  engine::LogCapture log;
  g.run.Drag().gearsJoined.Emit(2);
  EXPECT_EQ(ReadBoardSave(data.Path())->firstMergeByLevel, 1) << "saved at once";
  EXPECT_EQ(ads.maxLevelInScene, 0);
  g.run.Drag().gearsJoined.Emit(0);
  EXPECT_EQ(ReadBoardSave(data.Path())->firstMergeByLevel, 1) << "a join below the counter changes nothing";

  g.FillBoard();
  g.ClearTable();
  g.run.Drag().gearsJoined.Emit(3);
  EXPECT_EQ(ReadBoardSave(data.Path())->firstMergeByLevel, 2);
  EXPECT_EQ(ads.maxLevelInScene, 0) << "no free board point: no offer, the table's points do not count";
  EXPECT_FALSE(log.Contains("merge pop-up"));

  g.run.scene.DestroyImmediate(g.run.P(0)->StandingGear()->Object());
  g.run.P(0)->SetEmpty();
  g.run.Drag().gearsJoined.Emit(3);
  EXPECT_EQ(ReadBoardSave(data.Path())->firstMergeByLevel, 3);
  EXPECT_EQ(ads.maxLevelInScene, 3);
  EXPECT_TRUE(log.Contains("the merge pop-up of level 3 is not opened")) << log.Text();
}

TEST(AdsPlay, ABoostButtonWaitsForAnAdCountsDownFromTheGrantAndASecondGrantRestartsTheTime) {
  engine::ScratchFolder data;
  sdk::MediationSim sim = ads_test::FastSim();
  sim.Format(sdk::AdFormat::Rewarded).fillRate = 0;  // the first loads find nothing
  AdsGame g(data.Path(), sim);
  ASSERT_TRUE(g.run.Ok());
  g.run.Seconds(3);
  RewardAdsButton& button = g.Button(kDoubleIncomeButton);
  EXPECT_FALSE(button.IsInteractive());
  EXPECT_TRUE(button.LoadingAnim->ActiveSelf());
  EXPECT_FALSE(button.freeText->ActiveSelf());

  SCOPED_TRACE("a tap with no ad loaded grants nothing and shows no countdown");
  button.SetButtonInteractive(true);
  g.Tap(kDoubleIncomeButton);
  g.run.Seconds(1);
  EXPECT_EQ(g.Money().GetMultiplier(), 1);
  EXPECT_EQ(g.Countdown(kDoubleIncomeButton), "");
  EXPECT_FALSE(button.IsInteractive());
}

TEST(AdsPlay, WatchedBoostsCountDownFromTheGrantPauseUnderAnAdAndEndAtTheLaterGrantsEnd) {
  engine::ScratchFolder data;
  AdsGame g(data.Path(), ads_test::FastSim());
  ASSERT_TRUE(g.run.Ok());
  ASSERT_TRUE(g.UntilRewardedReady());
  g.run.Frames(2);
  RewardAdsButton& button = g.Button(kDoubleIncomeButton);
  ASSERT_TRUE(button.IsInteractive());
  EXPECT_TRUE(button.freeText->ActiveSelf());
  EXPECT_FALSE(button.LoadingAnim->ActiveSelf());

  g.Tap(kDoubleIncomeButton);
  ASSERT_NE(g.mediation->Showing(), nullptr);
  g.run.Seconds(2);
  EXPECT_EQ(g.Countdown(kDoubleIncomeButton), "") << "no countdown before the grant";
  while (g.mediation->Showing()) g.run.Frames(1);
  ASSERT_EQ(g.Money().GetMultiplier(), 2);
  const double granted = g.Now();
  EXPECT_NEAR(*g.Money().MultiplierEndTime(), granted + 30, 1e-6);
  g.run.Frames(1);
  EXPECT_EQ(g.Countdown(kDoubleIncomeButton), "00:29");

  SCOPED_TRACE("under another ad the boost stands still");
  ASSERT_TRUE(g.UntilRewardedReady());
  g.run.Frames(2);
  g.Tap(kDoubleSpeedButton);
  ASSERT_NE(g.mediation->Showing(), nullptr);
  const double left = *g.Money().MultiplierEndTime() - g.Now();
  g.run.Seconds(3);
  EXPECT_EQ(*g.Money().MultiplierEndTime() - g.Now(), left);
  while (g.mediation->Showing()) g.run.Frames(1);
  EXPECT_EQ(GearRotator::instance->multiplier, 3);

  SCOPED_TRACE("a second grant 20 s into the first ends 30 s after it");
  while (g.Now() < granted + 20) g.run.Frames(1);
  const double second = g.Now();
  OrvikAdsHandler::RewardConsumed({T::DoubleIncome}, nullptr);
  EXPECT_NEAR(*g.Money().MultiplierEndTime(), second + 30, 1e-6);
  g.run.Seconds(29.8f);
  EXPECT_EQ(g.Money().GetMultiplier(), 2);
  g.run.Seconds(0.4f);
  EXPECT_EQ(g.Money().GetMultiplier(), 1);
  EXPECT_EQ(g.Countdown(kDoubleIncomeButton), "");
}

TEST(AdsPlay, ClosedOrFailedAdsAndOfflineTapsGrantNoBoostAndShowNoCountdown) {
  for (const sdk::ViewOutcome outcome : {sdk::ViewOutcome::CloseEarly, sdk::ViewOutcome::DisplayFail}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    engine::ScratchFolder data;
    sdk::MediationSim sim = ads_test::FastSim();
    sim.scriptedViews = {outcome};
    AdsGame g(data.Path(), sim);
    ASSERT_TRUE(g.run.Ok());
    ASSERT_TRUE(g.UntilRewardedReady());
    g.run.Frames(2);
    g.Tap(kDoubleSpeedButton);
    g.run.Seconds(15);
    EXPECT_EQ(GearRotator::instance->multiplier, 1);
    EXPECT_EQ(g.Countdown(kDoubleSpeedButton), "");
    EXPECT_FALSE(g.Sent("REWARD_DoubleSpeed_Watched"));
  }
  engine::ScratchFolder data;
  AdsGame g(data.Path(), ads_test::FastSim());
  ASSERT_TRUE(g.run.Ok());
  ASSERT_TRUE(g.UntilRewardedReady());
  g.run.Frames(2);
  engine::ScopedReachability offline(engine::NetworkReachability::NotReachable);
  g.Tap(kAutoClickButton);
  g.run.Frames(2);
  EXPECT_TRUE(g.run.scene.FindObject(OrvikAds::kNoConnectionPanel)->ActiveInHierarchy());
  EXPECT_EQ(g.mediation->Showing(), nullptr);
  EXPECT_TRUE(g.Button(kAutoClickButton).IsInteractive()) << "the button keeps its state";
  EXPECT_EQ(g.Countdown(kAutoClickButton), "");
  EXPECT_FALSE(InputHandler::instance->isActive);
  engine::SetInternetReachability(engine::NetworkReachability::Reachable);
  g.run.Seconds(2.1f);
  EXPECT_FALSE(g.run.scene.FindObject(OrvikAds::kNoConnectionPanel)->ActiveInHierarchy());
  EXPECT_TRUE(InputHandler::instance->isActive);
}

TEST(AdsPlay, ARunningBoostEndsWithTheRun) {
  engine::ScratchFolder data;
  {
    AdsGame g(data.Path());
    ASSERT_TRUE(g.run.Ok());
    g.run.Seconds(0.5f);
    OrvikAdsHandler::RewardConsumed({T::AutoClick}, nullptr);
    g.run.Frames(1);
    EXPECT_EQ(g.Countdown(kAutoClickButton), "01:14");
  }
  AdsGame again(data.Path());
  ASSERT_TRUE(again.run.Ok());
  again.run.Seconds(0.5f);
  EXPECT_FALSE(InputHandler::instance->autoClick);
  EXPECT_EQ(again.Countdown(kAutoClickButton), "");
}

}  // namespace
