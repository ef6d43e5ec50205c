// The upgrade cards in the whole game, pressed through the real pointer: the add card refills the
// emptied table, the income card raises the income every gear reads, and the rewarded card's
// grant waits for a free point over a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "economy/upgrade_card.h"
#include "economy/upgrade_card_rewarded_add.h"
#include "economy/upgrade_manager.h"
#include "economy/upgrade_panel_builder.h"
#include "economy/upgrade_values.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "parts/gear_part.h"
#include "tests/persistence_game_run.h"
#include "tests/support/recording_ad_requests.h"
#include "ui/ui_image_changer.h"

namespace {

using namespace persistence_test;
using Requests = OrvikAds::RecordingAdRequests;

// Looks the card up anew at each call, so the reference belongs to the manager of the game now
// running. The tests use index 0 for the add card, 1 for the income card and 2 for the rewarded
// one.
UpgradeCard& Card(int index) {
  UpgradeCard* card = UpgradeManager::instance->GetCard(index);
  EXPECT_NE(card, nullptr) << "card " << index;
  return *card;
}

// A finger's tap on the card's button.
void TapCard(GameRun& run, int index) {
  // The point comes from the button's laid-out screen rectangle, so the tap follows the card when
  // the layout changes.
  run.Down(engine::ui::ScreenRectOf(Card(index).buttonImage->Object()).Center());
  run.Up();
}

MoneyComponent& Money(GameRun& run) { return *run.Level()->playerController->GetMoneyComp(); }

TEST(UpgradeCardsPlay, TheAddAndIncomeCardsAreBoughtThroughThePointer) {
  engine::ScratchFolder data;
  Requests ads;
  GameRun run(data.Path());
  ASSERT_TRUE(run.Ok());
  run.Seconds(0.5f);
  ASSERT_EQ(run.TableGears().size(), 3u);

  // The three gears counted above still stand on the table, so this tap must change neither the
  // card's level nor the ad requests.
  TapCard(run, 0);
  EXPECT_EQ(Card(0).Level(), 0) << "refused while gears stand on the table";
  EXPECT_EQ(ads.requests.size(), 0u);
  run.Seconds(0.5f);

  // Each pair is a table point and the board point its gear goes to. Each move gets a second to
  // settle before the next; only an emptied table lets the add card be bought.
  for (const auto& [from, to] : {std::pair{100, 0}, std::pair{101, 4}, std::pair{102, 18}}) {
    run.DragGear(from, to);
    run.Seconds(1);
  }
  ASSERT_TRUE(run.TableGears().empty());
  EXPECT_EQ(Card(0).costText->GetText(), "$0");
  TapCard(run, 0);
  EXPECT_EQ(Card(0).Level(), 1);
  // A purchase at $0 still asks for an interstitial.
  EXPECT_EQ(ads.Count(Requests::Kind::Interstitial), 1);
  run.Seconds(0.5f);
  EXPECT_EQ(run.TableGears().size(), 3u) << "the table refills at once";

  const std::uint64_t price = Card(1).GetCurrentCost();
  ASSERT_GT(price, 0u);
  // Gains the price and 5 more, so the purchase is covered whatever the balance was.
  ASSERT_TRUE(Money(run).GainMoney(static_cast<float>(price) + 5));
  run.Frames(1);
  // Read right before the tap, so the check below compares the price alone and not the money
  // gained earlier.
  const std::uint64_t before = Money(run).GetCurrentMoney();
  TapCard(run, 1);
  EXPECT_EQ(Card(1).Level(), 1);
  EXPECT_EQ(run.content->brain->Find<Orvik::Cref::CrefINT>("incomeUpgrade")->Value(), 1);
  EXPECT_EQ(Money(run).GetCurrentMoney(), before - price);
  // The count runs over the whole test: one from the add card, one from this purchase.
  EXPECT_EQ(ads.Count(Requests::Kind::Interstitial), 2);
}

// The cast is to a reference, so a card of another type at index 2 throws instead of giving a null
// pointer.
UpgradeCardRewardedAdd& Rewarded() { return dynamic_cast<UpgradeCardRewardedAdd&>(Card(2)); }
// Gives the running game's own value, not a copy: what a test sets here is what the cards read
// next.
Orvik::Cref::CrefINT& Value(GameRun& run, const char* id) {
  return *run.content->brain->Find<Orvik::Cref::CrefINT>(id);
}

// Fills every free normal point with a complete gear of level 0, none joined or sorted.
void FillBoard(GameRun& run) {
  for (const auto& h : run.Board().GetPlacementPoints()) {
    PlacementPoint* p = h.Get();
    if (!p || p->GetPointType() != PlacementPointType::normal || !p->IsFreeFor(nullptr)) continue;
    Gear* g = run.Gears().SpawnGearWithFullParts(&p->Object(), 0, false);
    p->Occupy(*g, false);
    g->MoveToPlacementPoint();
  }
  run.Seconds(0.5f);
  // Asks the card's own search, because the tests that fill the board depend on a grant finding no
  // place.
  ASSERT_EQ(UpgradeCardRewardedAdd::FirstFreePoint(), nullptr);
}

// The complete gears standing on normal points, by point id: their level.
std::map<int, int> CompleteGears(GameRun& run) {
  std::map<int, int> out;
  for (const auto& [id, levels] : run.BoardGears()) {
    // The size is compared first, so the first level is read only from a full list of parts. A
    // gear with a part missing, or with one part of another level, is left out.
    if (levels.size() == Gear::kMaxParts &&
        std::all_of(levels.begin(), levels.end(), [&](int l) { return l == levels[0]; }))
      out[id] = levels[0];
  }
  return out;
}

TEST(UpgradeCardsPlay, TheRewardedCardOffersLevelsBelowThePartLevelAndDrawsAgainEvery12Seconds) {
  engine::ScratchFolder data;
  GameRun run(data.Path());
  ASSERT_TRUE(run.Ok());
  Orvik::Cref::CrefINT& partLevel = Value(run, "gearPartLevel");
  UpgradeCardRewardedAdd& card = Rewarded();
  struct Row {
    int partLevel;
    std::set<int> offers;
  };
  // The number of levels on offer is the part level minus two, but at least one: 5 offers 0 to 2,
  // 3 offers only 0, and so do 2 and 0.
  for (const Row& r : {Row{0, {0}}, Row{2, {0}}, Row{3, {0}}, Row{5, {0, 1, 2}}}) {
    SCOPED_TRACE(testing::Message() << "part level " << r.partLevel);
    partLevel.SetValue(r.partLevel);
    // A fixed seed makes the 60 draws the same on each run, so whether every level of a row turns
    // up doesn't depend on luck.
    card.random.Seed(11);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      card.ImageChanger();
      seen.insert(card.tempIndex);
      EXPECT_EQ(card.imageChanger->text->GetText(), std::to_string(card.tempIndex + 1));
    }
    EXPECT_EQ(seen, r.offers);
  }

  partLevel.SetValue(8);
  card.ImageChanger();
  // Copies the generator after the card's draw, so both go on with the same sequence. The
  // prediction holds only while the card makes exactly one draw per period with the same bounds;
  // at part level 8 those are 0 and 6.
  engine::Random next = card.random;
  int offer = card.tempIndex;
  const double start = run.scene.GetClock().time;
  // Runs up to a time counted from the start, not for a fixed span, so frame rounding doesn't add
  // up over the four periods. After 11.7 s, a call with 12.3 runs about 0.6 s.
  auto until = [&](double t) { run.Seconds(static_cast<float>(start + t - run.scene.GetClock().time)); };
  std::size_t routines = 0;
  for (int period = 1; period <= 4; ++period) {
    SCOPED_TRACE(testing::Message() << "period " << period);
    // Looks 0.3 s before and after each change, at 11.7 and 12.3 s in the first period, so the
    // checks don't hang on the exact frame of the draw.
    until(12.0 * period - 0.3);
    EXPECT_EQ(card.tempIndex, offer) << "the offer stands for 12 s";
    // Taken in the second period and compared after two more draws: a draw that left an extra
    // routine running would raise the count.
    if (period == 2) routines = run.scene.Routines().Count();
    until(12.0 * period + 0.3);
    offer = next.Range(0, 6);
    EXPECT_EQ(card.tempIndex, offer);
  }
  EXPECT_EQ(run.scene.Routines().Count(), routines) << "one offer routine, however often it draws";
}

TEST(UpgradeCardsPlay, TheGrantIsTheLevelPressedForOnTheFirstFreeNormalPoint) {
  engine::ScratchFolder data;
  Requests ads;
  GameRun run(data.Path());
  ASSERT_TRUE(run.Ok());
  Value(run, "gearPartLevel").SetValue(8);
  UpgradeCardRewardedAdd& card = Rewarded();
  // Draws again because the standing offer was made under the earlier part level. At 8 there are
  // six levels to choose from, so the offer can change later in the test.
  card.ImageChanger();
  run.Seconds(0.5f);
  const int pressed = card.tempIndex;
  TapCard(run, 2);
  ASSERT_EQ(ads.Count(Requests::Kind::Rewarded), 1);
  EXPECT_EQ(ads.requests.back().reward.myReward, OrvikAds::RewardInfo::RewardAdTypes::RewardedAdd);
  EXPECT_EQ(ads.requests.back().source, &card.Object());
  EXPECT_EQ(ads.Count(Requests::Kind::Interstitial), 0) << "no money, no interstitial";
  EXPECT_EQ(card.Level(), 0);
  // The offer moves on while the ad plays; the grant is still what was pressed for.
  for (int i = 0; i < 20 && card.tempIndex == pressed; ++i) run.Seconds(12);
  // A new draw may repeat the old level, so the loop above waits through up to 20 periods of 12 s
  // for a different one.
  ASSERT_NE(card.tempIndex, pressed);
  const PlacementPoint* first = UpgradeCardRewardedAdd::FirstFreePoint();
  ASSERT_NE(first, nullptr);
  // Noted before the grant, since the point is no longer free afterwards.
  const int at = first->ID();
  // The test reports the ad's success itself. The press only sent the request; this call places
  // the gear.
  UpgradeManager::instance->GetCard(2)->OnSucces();
  run.Seconds(1);
  EXPECT_EQ(CompleteGears(run), (std::map<int, int>{{at, pressed}}));
  EXPECT_EQ(run.SavedRecords(data.Path()).at(at).second, Levels(Gear::kMaxParts, pressed)) << "saved with the board";
}

TEST(UpgradeCardsPlay, AFullBoardRefusesThePressAndAGrantThatFindsItFullWaitsOverARestart) {
  engine::ScratchFolder data;
  Requests ads;
  int level = 0;
  {
    GameRun run(data.Path());
    ASSERT_TRUE(run.Ok());
    Value(run, "gearPartLevel").SetValue(6);
    Rewarded().ImageChanger();
    run.Seconds(0.5f);
    FillBoard(run);
    TapCard(run, 2);
    EXPECT_EQ(ads.requests.size(), 0u) << "a full board asks for no ad";
    EXPECT_FALSE(Rewarded().canPressAgain) << "it refuses";
    EXPECT_EQ(Rewarded().costText->GetText(), "Max");

    // Pressed with room, and the board filled while the ad played.
    run.Seconds(0.5f);
    // Frees exactly one normal point, so the next press is accepted; the fill that follows the
    // press takes that point again.
    run.Gears().DestroyGear(run.P(0)->GetCurrentGear());
    run.Seconds(0.5f);
    level = Rewarded().tempIndex;
    TapCard(run, 2);
    ASSERT_EQ(ads.Count(Requests::Kind::Rewarded), 1);
    FillBoard(run);
    // The whole map is compared after the grant, so a gear added, replaced or removed at any
    // normal point would show.
    const auto before = CompleteGears(run);
    UpgradeManager::instance->GetCard(2)->OnSucces();
    run.Seconds(0.5f);
    EXPECT_EQ(CompleteGears(run), before) << "nothing placed, nothing thrown";
    EXPECT_EQ(Value(run, "rewardedAddPending").Value(), level);
    run.Seconds(0.5f);
    TapCard(run, 2);
    EXPECT_EQ(ads.Count(Requests::Kind::Rewarded), 1) << "no second offer while a gear waits";
  }
  // The first game ended with its block, so this one starts from what that run saved in the same
  // folder.
  GameRun next(data.Path());
  ASSERT_TRUE(next.Ok());
  next.Seconds(0.5f);
  EXPECT_EQ(Value(next, "rewardedAddPending").Value(), level) << "kept over the restart";
  ASSERT_EQ(UpgradeCardRewardedAdd::FirstFreePoint(), nullptr);
  // A free table point is no place for it.
  for (int id : kTablePoints) next.Gears().DestroyGear(next.P(id)->GetCurrentGear());
  // Gives the waiting gear time to land on the table, which it must not do: only normal points
  // count as places for it.
  next.Seconds(1);
  ASSERT_TRUE(next.TableGears().empty());
  EXPECT_EQ(Value(next, "rewardedAddPending").Value(), level);
  // The first normal point that frees takes it.
  Gear* sold = next.P(7)->GetCurrentGear();
  next.Gears().DestroyGear(sold);
  // No card is pressed here: the freed point alone must bring the waiting gear in.
  next.Seconds(1);
  EXPECT_EQ(Value(next, "rewardedAddPending").Value(), UpgradeCardRewardedAdd::kNoPending);
  EXPECT_EQ(next.BoardGears().at(7), Levels(Gear::kMaxParts, level));
  EXPECT_TRUE(next.TableGears().empty());
  // A separate copy with its own starting value, loaded from storage, so the check sees what was
  // saved and not the game's live value.
  Orvik::Cref::CrefINT reread{"rewardedAddPending", 5};
  reread.LoadValue();
  EXPECT_EQ(reread.Value(), UpgradeCardRewardedAdd::kNoPending) << "saved once placed";
}

}  // namespace
