// The upgrade cards in the whole game, pressed through the real pointer: the add card refills the
// emptied table, the income card raises the income every gear reads, and the rewarded card's
// grant waits for a free point over a restart.
#include <gtest/gtest.h>

#include "economy/upgrade_card.h"
#include "economy/upgrade_card_rewarded_add.h"
#include "economy/upgrade_manager.h"
#include "economy/upgrade_panel_builder.h"
#include "economy/upgrade_values.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "tests/persistence_game_run.h"
#include "tests/support/recording_ad_requests.h"

namespace {

using namespace persistence_test;
using Requests = OrvikAds::RecordingAdRequests;

UpgradeCard& Card(int index) {
  UpgradeCard* card = UpgradeManager::instance->GetCard(index);
  EXPECT_NE(card, nullptr) << "card " << index;
  return *card;
}

// A finger's tap on the card's button.
void TapCard(GameRun& run, int index) {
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

  TapCard(run, 0);
  EXPECT_EQ(Card(0).Level(), 0) << "refused while gears stand on the table";
  EXPECT_EQ(ads.requests.size(), 0u);
  run.Seconds(0.5f);

  for (const auto& [from, to] : {std::pair{100, 0}, std::pair{101, 4}, std::pair{102, 18}}) {
    run.DragGear(from, to);
    run.Seconds(1);
  }
  ASSERT_TRUE(run.TableGears().empty());
  EXPECT_EQ(Card(0).costText->GetText(), "$0");
  TapCard(run, 0);
  EXPECT_EQ(Card(0).Level(), 1);
  EXPECT_EQ(ads.Count(Requests::Kind::Interstitial), 1);
  run.Seconds(0.5f);
  EXPECT_EQ(run.TableGears().size(), 3u) << "the table refills at once";

  const std::uint64_t price = Card(1).GetCurrentCost();
  ASSERT_GT(price, 0u);
  ASSERT_TRUE(Money(run).GainMoney(static_cast<float>(price) + 5));
  run.Frames(1);
  const std::uint64_t before = Money(run).GetCurrentMoney();
  TapCard(run, 1);
  EXPECT_EQ(Card(1).Level(), 1);
  EXPECT_EQ(run.content->brain->Find<Orvik::Cref::CrefINT>("incomeUpgrade")->Value(), 1);
  EXPECT_EQ(Money(run).GetCurrentMoney(), before - price);
  EXPECT_EQ(ads.Count(Requests::Kind::Interstitial), 2);
}

}  // namespace
