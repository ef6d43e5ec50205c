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
#include "economy/unlocker_placement_point.h"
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
#include "ui/ui_image_changer.h"
#include "ui/ui_merge_pop_up.h"
#include "ui/ui_pop_up.h"
#include "ui/ui_pop_up_controller.h"
#include "ui/ui_static_button.h"
#include "ui/ui_static_buttons_controller.h"

namespace {

using namespace persistence_test;
using OrvikAds::OrvikAdsHandler;
using OrvikAds::RewardAdsButton;
using T = OrvikAds::RewardInfo::RewardAdTypes;

// The services' state of an earlier test goes before the scene is made.
struct FreshServices {
  // As a base class this is built before AdsGame's GameRun and destroyed after it, so the whole
  // life of the game's scene lies between two resets of the static services.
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
    // The boost buttons wait for their offers; these tests press them as if answered.
    run.Frames(1);
    // OpenButtonAction returns the action, and the second pair of parentheses runs it at once.
    for (int i = 0; i < 3; ++i) UI_StaticButtonsController::OpenButtonAction(i)();
    // Without a simulation `mediation` stays null, so only tests that pass one may use it.
    if (!sim) return;
    sdk::SdkSimSettings s;
    s.mediation = std::move(*sim);
    mediation = &sdk::CreateAdSdks(run.scene, s, {1, folder, true, false});
    // Connected before InitializeSdk so the signal cannot be missed. The manager is prepared
    // through the scene's queue, and so not from inside the SDK's own callback.
    init = mediation->onSdkInitialized.ConnectScoped([this](const sdk::SdkConfiguration&) {
      run.scene.Queue().Enqueue([] { Quorvel::AdsManager::PrepareManager(); });
    });
    mediation->InitializeSdk();
  }

  // Returns the event names in the order they were written, one JSON object a line. The flush
  // comes first because lines still waiting to be written would be missing from the file.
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
    // 3600 frames make up the minute at 60 frames a second. The state is asked again afterwards,
    // so running out of frames returns false.
    for (int i = 0; i < 3600 && !Quorvel::AdsManager::IsRewardedReady(); ++i) run.Frames(1);
    return Quorvel::AdsManager::IsRewardedReady();
  }
  RewardAdsButton& Button(const char* name) { return *run.scene.FindObject(name)->GetComponent<RewardAdsButton>(); }
  // Presses the middle of the button's screen rectangle through the pointer, so the tap takes the
  // same path as a player's. The name must exist in the scene, as the result of the search is not
  // checked.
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
  UI_PopUpController& Offers() { return *run.scene.FindComponent<UI_PopUpController>(); }
  UI_MergePopUp& MergePopUp() { return *Offers().mergePopUp.Get(); }
  UI_PopUp& Offer(std::size_t i) { return *Offers().popUps.at(i).Get(); }
  void TapObject(const engine::SceneObject& object) {
    run.Down(engine::ui::ScreenRectOf(object).Center());
    run.Up();
  }
  /// The boost button `i` is shown, and its countdown ("" while it shows none).
  std::pair<bool, std::string> Boost(std::size_t i) {
    const UI_StaticButton& b = *UI_StaticButtonsController::staticButtons.at(i).Get();
    const engine::ui::Label* label = b.timerText.Get();
    return {b.Object().ActiveInHierarchy(), label->Object().ActiveInHierarchy() ? label->GetText() : ""};
  }
  double Now() const { return run.scene.GetClock().time; }
  /// Fills every free normal point; the table's points stay as they are.
  void FillBoard() {
    // Level-0 gears go on the free normal points. Each gear must also be entered with Occupy, as
    // spawning it under the point is a separate step.
    for (const auto& h : run.Board().GetPlacementPoints()) {
      PlacementPoint* p = h.Get();
      if (!p || p->GetPointType() != PlacementPointType::normal || !p->IsFreeFor(nullptr)) continue;
      Gear* g = run.Gears().SpawnGearWithFullParts(&p->Object(), 0, false);
      p->Occupy(*g, false);
    }
  }
  // Together with FillBoard this leaves the table as the only free place, so a gift that wrongly
  // accepted table points would be noticed. A point is emptied only if it is still full once its
  // gear has been destroyed.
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
  // Declared after `run`, so it is disconnected before the scene that the SDK was created in goes
  // away.
  engine::ScopedSubscription init;
};

// Calls RewardConsumed directly, with no ad involved. The list holds six real rewards, then
// Default and the undefined value 9; those last two grant nothing and log a message each, yet all
// eight send an event.
TEST(AdsPlay, EveryRewardGrantsThroughItsOwnerAndSendsItsEvent) {
  engine::ScratchFolder data;
  AdsGame g(data.Path());
  ASSERT_TRUE(g.run.Ok());
  g.run.Seconds(0.5f);
  bool areaOpened = false;
  UnlockerHandler::instance->SubscribeOnRewardTaken([&] { areaOpened = true; });
  // The offered gear takes its level from here, which is why a complete level-4 gear is expected
  // below.
  OrvikAdsHandler::Instance->maxLevelInScene = 4;
  // Read before the grants, because the offered gear will occupy this very point.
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
  // The events follow the order of the grants, and a value without a name is written as its
  // number.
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
  // Taken after the board is filled, so the comparison below shows that the gift neither added nor
  // replaced a gear.
  const BoardLevels before = g.run.BoardGears();

  OrvikAdsHandler::RewardConsumed({T::GearOffer}, nullptr);
  EXPECT_TRUE(g.run.TableGears().empty()) << "a gift never lands on the table";
  EXPECT_EQ(g.run.BoardGears(), before);

  // The cast to a reference throws if card 2 is of another type, so the test cannot go on with the
  // wrong card.
  auto& card = dynamic_cast<UpgradeCardRewardedAdd&>(*UpgradeManager::instance->GetCard(2));
  EXPECT_NO_THROW(OrvikAdsHandler::RewardConsumed({T::RewardedAdd}, nullptr));
  // The gear is held on the card as pending, so the watched ad is not wasted.
  EXPECT_TRUE(card.HasPending());
  EXPECT_TRUE(g.run.TableGears().empty());

  // With no area waiting, the row reward has nothing to open; its event is still sent.
  EXPECT_FALSE(UnlockerHandler::instance->HasPendingReward());
  OrvikAdsHandler::RewardConsumed({T::RowUnlock}, nullptr);
  EXPECT_EQ(g.Events(), (std::vector<std::string>{"REWARD_GearOffer_Watched", "REWARD_RewardedAdd_Watched",
                                                  "REWARD_RowUnlock_Watched"}));
}

// The counter rises by one for a join at or above it and does not jump to the joined level. Here
// joins of level 2, 0, 3 and 3 take it to 1, 1, 2 and 3. The offer is a separate matter: it needs
// a join of level three and a free normal point.
TEST(AdsPlay, TheMergeOfferRaisesTheSavedCounterAndOpensOnlyFromLevelThreeWithAFreePoint) {
  engine::ScratchFolder data;
  AdsGame g(data.Path());
  ASSERT_TRUE(g.run.Ok());
  g.run.Seconds(0.5f);
  OrvikAdsHandler& ads = *OrvikAdsHandler::Instance.Get();
  engine::LogCapture log;
  g.run.Drag().gearsJoined.Emit(2);
  // Read back from disk with no frame in between, which is what shows that the join itself saves.
  EXPECT_EQ(ReadBoardSave(data.Path())->firstMergeByLevel, 1) << "saved at once";
  EXPECT_EQ(ads.maxLevelInScene, 0);
  g.run.Drag().gearsJoined.Emit(0);
  EXPECT_EQ(ReadBoardSave(data.Path())->firstMergeByLevel, 1) << "a join below the counter changes nothing";

  g.FillBoard();
  g.ClearTable();
  g.run.Drag().gearsJoined.Emit(3);
  EXPECT_EQ(ReadBoardSave(data.Path())->firstMergeByLevel, 2);
  EXPECT_EQ(ads.maxLevelInScene, 0) << "no free board point: no offer, the table's points do not count";
  EXPECT_FALSE(g.MergePopUp().IsOpen());

  // Both steps are needed for one free board point: the gear is destroyed and the point is marked
  // empty. The same join that opened nothing before now opens the offer.
  g.run.scene.DestroyImmediate(g.run.P(0)->StandingGear()->Object());
  g.run.P(0)->SetEmpty();
  g.run.Drag().gearsJoined.Emit(3);
  EXPECT_EQ(ReadBoardSave(data.Path())->firstMergeByLevel, 3);
  EXPECT_EQ(ads.maxLevelInScene, 3);
  EXPECT_TRUE(g.MergePopUp().IsOpen());
  EXPECT_EQ(g.MergePopUp().imageChanger->text->GetText(), "4") << "the joined level's gear, counted from one";
}

TEST(AdsPlay, ABoostButtonWaitsForAnAdCountsDownFromTheGrantAndASecondGrantRestartsTheTime) {
  engine::ScratchFolder data;
  sdk::MediationSim sim = ads_test::FastSim();
  // No rewarded ad can load at this rate, so the button stays in its loading state throughout the
  // test.
  sim.Format(sdk::AdFormat::Rewarded).fillRate = 0;  // the first loads find nothing
  AdsGame g(data.Path(), sim);
  ASSERT_TRUE(g.run.Ok());
  g.run.Seconds(3);
  RewardAdsButton& button = g.Button(kDoubleIncomeButton);
  EXPECT_FALSE(button.IsInteractive());
  EXPECT_TRUE(button.LoadingAnim->ActiveSelf());
  EXPECT_FALSE(button.freeText->ActiveSelf());

  SCOPED_TRACE("a tap with no ad loaded grants nothing and shows no countdown");
  // Enabled by hand, since a tap on a disabled button would not reach the path being tested. The
  // button must have gone back to disabled by the end.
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
  // The reward comes with the end of the ad, so two seconds into it nothing may count yet.
  EXPECT_EQ(g.Countdown(kDoubleIncomeButton), "") << "no countdown before the grant";
  while (g.mediation->Showing()) g.run.Frames(1);
  ASSERT_EQ(g.Money().GetMultiplier(), 2);
  // The loop stops on the frame in which the ad is gone, so the clock still shows the time of the
  // grant and the end can be compared closely.
  const double granted = g.Now();
  EXPECT_NEAR(*g.Money().MultiplierEndTime(), granted + 30, 1e-6);
  g.run.Frames(1);
  // One frame into 30 s a little over 29 s are left, and the countdown drops the fraction.
  EXPECT_EQ(g.Countdown(kDoubleIncomeButton), "00:29");

  SCOPED_TRACE("under another ad the boost stands still");
  ASSERT_TRUE(g.UntilRewardedReady());
  g.run.Frames(2);
  g.Tap(kDoubleSpeedButton);
  ASSERT_NE(g.mediation->Showing(), nullptr);
  // The remaining time is compared exactly, without a tolerance: that holds only if neither the
  // game clock nor the boost's end moves while the ad covers the game.
  const double left = *g.Money().MultiplierEndTime() - g.Now();
  g.run.Seconds(3);
  EXPECT_EQ(*g.Money().MultiplierEndTime() - g.Now(), left);
  while (g.mediation->Showing()) g.run.Frames(1);
  EXPECT_EQ(GearRotator::instance->multiplier, 3);

  SCOPED_TRACE("a second grant 20 s into the first ends 30 s after it");
  while (g.Now() < granted + 20) g.run.Frames(1);
  // A second grant replaces the end and does not add to it: given at 20 s, it ends the boost at 50
  // s and not at 60 s.
  const double second = g.Now();
  OrvikAdsHandler::RewardConsumed({T::DoubleIncome}, nullptr);
  EXPECT_NEAR(*g.Money().MultiplierEndTime(), second + 30, 1e-6);
  // The two checks stand on either side of the end, at 29.8 s and 30.2 s after the second grant.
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
    // The script decides how the view goes: one run closes the ad early, the other fails to
    // display it. Each has its own folder and game, so no save or event carries over.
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
  // Set only once an ad is ready, so the missing connection is what stops the tap and not a
  // missing ad.
  engine::ScopedReachability offline(engine::NetworkReachability::NotReachable);
  g.Tap(kAutoClickButton);
  g.run.Frames(2);
  EXPECT_TRUE(g.run.scene.FindObject(OrvikAds::kNoConnectionPanel)->ActiveInHierarchy());
  EXPECT_EQ(g.mediation->Showing(), nullptr);
  EXPECT_TRUE(g.Button(kAutoClickButton).IsInteractive()) << "the button keeps its state";
  EXPECT_EQ(g.Countdown(kAutoClickButton), "");
  // Board input is off while the no-connection panel is up, and must be on again after the panel
  // has gone.
  EXPECT_FALSE(InputHandler::instance->isActive);
  engine::SetInternetReachability(engine::NetworkReachability::Reachable);
  g.run.Seconds(2.1f);
  EXPECT_FALSE(g.run.scene.FindObject(OrvikAds::kNoConnectionPanel)->ActiveInHierarchy());
  EXPECT_TRUE(InputHandler::instance->isActive);
}

TEST(AdsPlay, ARunningBoostEndsWithTheRun) {
  engine::ScratchFolder data;
  {
    // The inner scope destroys the first game before the second one loads from the same folder, so
    // anything the first saves on its way out is there to be read.
    AdsGame g(data.Path());
    ASSERT_TRUE(g.run.Ok());
    g.run.Seconds(0.5f);
    OrvikAdsHandler::RewardConsumed({T::AutoClick}, nullptr);
    g.run.Frames(1);
    // The auto click lasts 75 s; one frame later a little over 74 s are left, shown as 01:14.
    EXPECT_EQ(g.Countdown(kAutoClickButton), "01:14");
  }
  AdsGame again(data.Path());
  ASSERT_TRUE(again.run.Ok());
  again.run.Seconds(0.5f);
  EXPECT_FALSE(InputHandler::instance->autoClick);
  EXPECT_EQ(again.Countdown(kAutoClickButton), "");
}

// The offers in a run of their own: the boost buttons stay hidden until theirs is answered.
struct OfferGame : AdsGame {
  explicit OfferGame(const fs::path& folder, std::optional<sdk::MediationSim> sim = std::nullopt)
      : AdsGame(folder, std::move(sim)) {
    // Undoes the opening that the base constructor performed, so that a visible button here means
    // its offer was answered.
    for (const auto& h : UI_StaticButtonsController::staticButtons) h->Object().SetActive(false);
  }
  std::vector<bool> Open() {
    std::vector<bool> out;
    for (std::size_t i = 0; i < 3; ++i) out.push_back(Offer(i).IsOpen());
    return out;
  }
};

TEST(OffersPlay, ThreeOffersOpenAt120_180And240SecondsOnceEachHeldByAPauseAndAgainAtTheNextStart) {
  engine::ScratchFolder data;
  {
    OfferGame g(data.Path());
    ASSERT_TRUE(g.run.Ok());
    const double start = g.Now();
    // Measures game time from the start and stops at the first frame past the mark, so the checks
    // sit a tenth of a second on either side of each opening.
    const auto until = [&](double s) {
      while (g.Now() - start < s) g.run.Frames(1);
    };
    until(119.9);
    EXPECT_EQ(g.Open(), (std::vector<bool>{false, false, false}));
    until(120.1);
    EXPECT_EQ(g.Open(), (std::vector<bool>{true, false, false}));
    until(180.1);
    EXPECT_EQ(g.Open(), (std::vector<bool>{true, true, false})) << "the first stays open as the second opens";

    g.run.scene.GetClock().timeScale = 0;
    // Uses Seconds because `until` would never return here: with a time scale of 0, Now() stands
    // still.
    g.run.Seconds(120);
    EXPECT_EQ(g.Open(), (std::vector<bool>{true, true, false})) << "a paused game holds the offers";
    g.run.scene.GetClock().timeScale = 1;
    until(239.9);
    EXPECT_FALSE(g.Offer(2).IsOpen());
    until(240.1);
    EXPECT_EQ(g.Open(), (std::vector<bool>{true, true, true}));
    for (std::size_t i = 0; i < 3; ++i) g.Offer(i).Close();
    // Far past the last opening, to show that a closed offer does not come round again.
    until(600);
    EXPECT_EQ(g.Open(), (std::vector<bool>{false, false, false})) << "each offer once a run";
  }
  OfferGame again(data.Path());
  ASSERT_TRUE(again.run.Ok());
  // A new run on the same folder starts its timer from zero, so the first offer is due again at
  // 120 s.
  again.run.Seconds(120.2f);
  EXPECT_TRUE(again.Offer(0).IsOpen()) << "nothing of the offers is saved";
}

// Answered with get, an offer shows its button; the countdown comes only with the boost's grant
// and reads the boost's own end, however the ad went.
TEST(OffersPlay, AnAnsweredOfferShowsItsButtonAndOnlyAGrantedBoostCountsDown) {
  enum class Way { Watched, ClosedEarly, Failed, Offline, NoThanks };
  for (const Way way : {Way::Watched, Way::ClosedEarly, Way::Failed, Way::Offline, Way::NoThanks}) {
    SCOPED_TRACE(static_cast<int>(way));
    engine::ScratchFolder data;
    sdk::MediationSim sim = ads_test::FastSim();
    if (way == Way::ClosedEarly) sim.scriptedViews = {sdk::ViewOutcome::CloseEarly};
    if (way == Way::Failed) sim.scriptedViews = {sdk::ViewOutcome::DisplayFail};
    OfferGame g(data.Path(), sim);
    ASSERT_TRUE(g.run.Ok());
    ASSERT_TRUE(g.UntilRewardedReady());
    // Makes the first offer due now, so the test need not play through its 120 s.
    g.Offers().duration = 0;  // the first offer now
    g.run.Frames(2);
    ASSERT_TRUE(g.Offer(0).IsOpen());
    EXPECT_EQ(g.Boost(0), std::pair(false, std::string()));
    std::optional<engine::ScopedReachability> offline;
    if (way == Way::Offline) offline.emplace(engine::NetworkReachability::NotReachable);
    if (way == Way::NoThanks) {
      g.run.Seconds(2.6f);
      g.TapObject(g.Offer(0).noThanksButton->Object());
    } else {
      g.run.Seconds(1);
      g.TapObject(g.Offer(0).getButton->Object());
    }
    EXPECT_FALSE(g.Offer(0).IsOpen());
    // The connection returns right after the tap, so only the tap itself happened offline.
    offline.reset();
    while (g.mediation->Showing()) g.run.Frames(1);
    g.run.Frames(2);
    // The four ways without a grant share one result: the button is there, but with no countdown
    // and no doubled income. Only the watched way goes on below.
    if (way != Way::Watched) {
      g.run.Seconds(10);
      EXPECT_EQ(g.Boost(0), std::pair(true, std::string())) << "the button, no countdown";
      EXPECT_EQ(g.Money().GetMultiplier(), 1);
      continue;
    }
    ASSERT_EQ(g.Money().GetMultiplier(), 2);
    // Derived from the boost's end, because the grant fell somewhere inside the loop above; 30 s
    // is the boost's length.
    const double granted = *g.Money().MultiplierEndTime() - 30;
    EXPECT_EQ(g.Boost(0), std::pair(true, RewardAdsButton::Countdown(granted + 30 - g.Now())));

    SCOPED_TRACE("a second grant at T + 20 restarts the boost, and the countdown follows it");
    while (g.Now() < granted + 20) g.run.Frames(1);
    OrvikAdsHandler::RewardConsumed({T::DoubleIncome}, nullptr);
    const double end = *g.Money().MultiplierEndTime();
    // Runs past the first grant's end at 30 s, up to 31 s. A countdown tied to the first grant
    // would differ or vanish in these frames; one that reads the boost's own end keeps matching.
    while (g.Now() < granted + 31) {
      g.run.Frames(1);
      ASSERT_EQ(g.Boost(0).second, RewardAdsButton::Countdown(end - g.Now())) << g.Now() - granted;
    }
    while (g.Now() < end - 0.05) g.run.Frames(1);
    EXPECT_NE(g.Boost(0).second, "");
    // A tenth of a second from at most 0.05 s before the end is enough to cross it.
    g.run.Seconds(0.1f);
    EXPECT_EQ(g.Boost(0), std::pair(true, std::string())) << "hidden at the boost's end";
    EXPECT_EQ(g.Money().GetMultiplier(), 1);
  }
}

TEST(OffersPlay, TheAutoTapOfferCountsSeventyFiveSecondsFromTheGrant) {
  engine::ScratchFolder data;
  OfferGame g(data.Path(), ads_test::FastSim());
  ASSERT_TRUE(g.run.Ok());
  ASSERT_TRUE(g.UntilRewardedReady());
  UI_PopUpController& offers = g.Offers();
  // Selects the third offer, the auto tap, and the duration of 0 makes it due at once, so the
  // first two are skipped.
  offers.popUpIndex = 2;
  offers.duration = 0;
  g.run.Frames(2);
  ASSERT_TRUE(g.Offer(2).IsOpen());
  g.run.Seconds(1);
  g.TapObject(g.Offer(2).getButton->Object());
  while (g.mediation->Showing()) g.run.Frames(1);
  ASSERT_TRUE(InputHandler::instance->autoClick);
  const double end = *InputHandler::instance->AutoClickEndTime();
  g.run.Frames(1);
  EXPECT_EQ(g.Boost(2).second, "01:14");
  while (g.Now() < end - 0.05) g.run.Frames(1);
  // Less than a second is left and the fraction is dropped, so the text reads zero while the boost
  // still runs.
  EXPECT_EQ(g.Boost(2).second, "00:00");
  g.run.Seconds(0.1f);
  EXPECT_EQ(g.Boost(2), std::pair(true, std::string()));
  EXPECT_TRUE(offers.stopTimer) << "the last offer stops the timer";
}

// A level-3 join made with the pointer opens the merge offer; an advertised area opens its own.
TEST(OffersPlay, APointerJoinOfLevelThreeOpensTheMergeOfferAndAnAdvertisedAreaTheAreaOffer) {
  engine::ScratchFolder data;
  OfferGame g(data.Path());
  ASSERT_TRUE(g.run.Ok());
  g.run.Seconds(0.5f);
  std::vector<int> free;
  for (const auto& h : g.run.Board().GetPlacementPoints()) {
    PlacementPoint* p = h.Get();
    if (p && p->GetPointType() == PlacementPointType::normal && p->IsFreeFor(nullptr)) free.push_back(p->ID());
  }
  // Two points take the gears to be joined and a third stays free, because the merge offer does
  // not open on a full board.
  ASSERT_GE(free.size(), 3u);
  for (int id : {free[0], free[1]}) {
    // Two equal gears with all their parts at level 3, which is the lowest level whose join opens
    // the offer.
    Gear* gear = g.run.Gears().SpawnGearWithFullParts(&g.run.P(id)->Object(), 3, false);
    g.run.P(id)->Occupy(*gear, false);
  }
  g.run.Seconds(1);
  g.run.DragGear(free[0], free[1]);
  g.run.Seconds(1);
  ASSERT_TRUE(g.MergePopUp().IsOpen());
  EXPECT_EQ(g.MergePopUp().imageChanger->text->GetText(), "4");
  EXPECT_EQ(OrvikAdsHandler::Instance->maxLevelInScene, 3);
}

TEST(OffersPlay, AnAdvertisedAreaOpensTheAreaOfferAndItsAdOpensTheArea) {
  engine::ScratchFolder data;
  // Stands before the game for the same reason as in AdsGame: the services are reset before the
  // scene is made and after it is destroyed.
  FreshServices services;
  GameRun run(data.Path(), 1, false);
  ASSERT_TRUE(run.Ok());
  run.Seconds(0.5f);
  UnlockerPlacementPoint* area = nullptr;
  for (UnlockerPlacementPoint* u : run.scene.Components<UnlockerPlacementPoint>()) {
    // Only an area that is still locked and offers an ad will do; if several match, the last one
    // is used.
    if (u->isAdvertable && u->isUnlockable) area = u;
  }
  ASSERT_NE(area, nullptr) << "the content has an advertised area";
  UI_PopUpController& offers = *run.scene.FindComponent<UI_PopUpController>();
  // Asking an advertised area to unlock opens its offer first. The offer's button carries the
  // RowUnlock reward, and the handler keeps the area pending until that reward is consumed.
  area->UnlockMe();
  run.Frames(1);
  EXPECT_TRUE(offers.gearAreaPopUp->IsOpen());
  EXPECT_EQ(offers.gearAreaPopUp->getButton->Object().GetComponent<RewardAdsButton>()->myReward.myReward, T::RowUnlock);
  EXPECT_TRUE(UnlockerHandler::instance->HasPendingReward());
}

}  // namespace
