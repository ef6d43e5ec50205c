/*
 * Exercises the upgrade cards, their price tables and the panel's manager in a real scene, with ad
 * requests recorded instead of shown. The Panel fixture builds the three cards over in-memory
 * values, gives the player money and plays the gear table's part by answering the refill event.
 * Tests set values directly, call OnPressed through Press, and step the scene so that end-of-frame
 * rebuilds and animations take place. They then read levels, money, label texts, button sprites
 * and recorded requests. No board is created, so the rewarded card finds no free point throughout.
 */
#include "economy/upgrade_card.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/player_controller.h"
#include "economy/upgrade_assets.h"
#include "economy/upgrade_card_add.h"
#include "economy/upgrade_card_rewarded_add.h"
#include "economy/upgrade_manager.h"
#include "economy/upgrade_panel_builder.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "tests/support/recording_ad_requests.h"

namespace {

using Orvik::Cref::CrefINT;
using Requests = OrvikAds::RecordingAdRequests;

// The index is the level, so level 2 costs 20 and level 9, the last one in the table, costs 500.
// Step prices in the tests count from that 500.
std::vector<std::uint64_t> TenPricesEndingAt500() { return {0, 10, 20, 40, 80, 120, 200, 300, 400, 500}; }

// The panel in a scene of its own, with the player's money and a table that counts its refills.
struct Panel {
  explicit Panel(std::vector<std::uint64_t> addPrices = TenPricesEndingAt500(),
                 std::vector<std::uint64_t> incomePrices = {15, 30, 50}, std::int32_t incomeMax = 3,
                 std::vector<std::int32_t> routeCaps = {}, const engine::ScratchFolder* data = nullptr) {
    // Set before Build, because the cards load their saved levels from this path when they are
    // created. A caller that passes its own folder can store values there first.
    engine::SetPersistentDataPath((data ? *data : folder).Path().string());
    Build(std::move(addPrices), std::move(incomePrices), incomeMax, std::move(routeCaps));
  }
  void Build(std::vector<std::uint64_t> addPrices, std::vector<std::uint64_t> incomePrices, std::int32_t incomeMax,
             std::vector<std::int32_t> routeCaps) {
    auto assets = std::make_shared<UpgradeAssets>();
    assets->add = std::make_unique<SO_Upgrade>(UpgradeAssets::kAddKey);
    assets->add->costList = std::move(addPrices);
    assets->income = std::make_unique<SO_Upgrade>(UpgradeAssets::kIncomeKey);
    assets->income->costList = std::move(incomePrices);
    assets->income->cardMaxLevel = incomeMax;
    assets->income->maxLevelPerRoute = std::move(routeCaps);
    assets->rewarded = std::make_unique<SO_Upgrade>();
    // Stands in for the gear table: a refill is counted and clears canAdd, as new gears would. The
    // destructor removes it with a subscriber made from the same owner and id.
    refill.AddEvent(Orvik::Cref::CrefSubscriber::Make(this, 0, [this] {
      ++refills;
      canAdd.SetValue(false);  // the new gears stand on the table
    }));
    {
      engine::Scene::BuildScope scope(scene);
      auto& player = scene.CreateObject("Player").AddComponent<PlayerController>();
      auto& m = player.Object().AddComponent<MoneyComponent>();
      m.money = &money;
      m.money2 = &money2;
      player.moneyComponent = engine::Handle<MoneyComponent>(&m);
      moneyComponent = &m;
      controller = &player;
      UpgradeValues values{&add, &income, &rewarded, &route, &pending, &money, &partLevel, &canAdd, &refill};
      panel = BuildUpgradePanel(scene, nullptr, assets, nullptr, values, 7);
    }
    // Runs once the build scope has closed; the frame after it gives the cards their OnFirstFrame,
    // so tests start with a finished look.
    controller->Init();
    scene.Step(1);
  }
  ~Panel() {
    scene.DestroyImmediate(panel.manager->Object());
    refill.RemoveEvent(Orvik::Cref::CrefSubscriber::Make(this, 0, nullptr));
  }

  UpgradeCard& Card(int id) const { return *UpgradeManager::instance->GetCard(id); }
  void SetMoney(float amount) {
    // The player's money is held both as a fraction and as a whole number. Both are set so that
    // the cards' display and the spending check agree.
    money2.SetValue(amount);
    money.SetValue(MoneyComponent::WholeMoney(amount));
  }
  void Press(int id) {
    Card(id).OnPressed();
    // One frame lets OnAfterFrame rebuild any card that the press marked dirty.
    scene.Step(1);
  }
  const std::string& Cost(int id) const { return Card(id).costText->GetText(); }
  const Sprite Button(int id) const {
    const engine::ui::Image& image = *Card(id).buttonImage.Get();
    return {image.path, image.color};
  }

  engine::ScratchFolder folder;
  CrefINT add{"addUpgrade", 0}, income{"incomeUpgrade", 0}, rewarded{"rewardedAddUpgrade", 0};
  CrefINT route{"routeUpgrade", 0}, pending{"rewardedAddPending", -1}, partLevel{"gearPartLevel", 0};
  Orvik::Cref::CrefULONG money{"money", 0};
  Orvik::Cref::CrefFLOAT money2{"money2", 0};
  Orvik::Cref::CrefBOOL canAdd{"canAdd", true};
  Orvik::Cref::CrefEvent refill{"spawnGearsOnTable"};
  int refills = 0;
  // Declared after the values, so it is destroyed before them; the cards inside hold plain
  // pointers to those values.
  engine::Scene scene;
  PlayerController* controller = nullptr;
  MoneyComponent* moneyComponent = nullptr;
  UpgradePanel panel;
};

TEST(UpgradeCard, GetCurrentCostFollowsTheTableThenCardZerosStepRule) {
  Panel p;
  struct Row {
    int card;
    std::int32_t level;
    std::uint64_t cost;
  };
  // Levels 35, 60, 90 and 150 are the first ones with a larger step, and 34 is the last with a
  // step of 20. Level 12 is three past the table, giving 500 + 3 * 20 = 560. Card 1 has no step
  // rule, so it costs 0 from level 3, just past its three prices.
  const Row rows[] = {
      {0, 9, 500},
      {0, 10, 520},
      {0, 12, 560},
      {0, 34, 500 + 25 * 20},
      {0, 35, 500 + 26 * 40},
      {0, 40, 1740},
      {0, 60, 500 + 51 * 70},
      {0, 90, 500 + 81 * 100},
      {0, 150, 500 + 141 * 150},
      {1, 2, 50},
      {1, 3, 0},
      {1, 40, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "card " << r.card << " level " << r.level);
    (r.card == 0 ? p.add : p.income).SetValue(r.level);
    EXPECT_EQ(p.Card(r.card).GetCurrentCost(), r.cost);
  }
}

TEST(UpgradeCard, ASavedLevelBelowZeroReadsAsZeroAndIsLogged) {
  engine::ScratchFolder folder;
  engine::SetPersistentDataPath(folder.Path().string());
  // Has the same id as the panel's add value, so what is saved here is what card 0 loads.
  CrefINT saved{"addUpgrade", 0};
  saved.SetValue(-3);
  saved.SaveValue();
  // Capturing starts before the panel exists, since the warning is logged while its cards are
  // created.
  engine::LogCapture log;
  Panel p(TenPricesEndingAt500(), {15}, 1, {}, &folder);
  EXPECT_EQ(p.add.Value(), 0);
  EXPECT_EQ(p.Card(0).GetCurrentCost(), 0u);
  EXPECT_TRUE(log.Contains("saved level -3 of addUpgrade is below 0")) << log.Text();
  // This skips the correction made at creation, leaving Level() to clamp the value when the price
  // is read.
  p.add.SetValue(-5);  // set at run time: still priced as level 0
  EXPECT_EQ(p.Card(0).GetCurrentCost(), 0u);
}

TEST(UpgradeCard, APurchaseRaisesTheLevelByOneSavesItSpendsThePriceAndAsksForOneInterstitial) {
  Requests ads;
  Panel p;
  // 40 pays the first price of 15 and leaves 25; the card then shows the second price, 30.
  p.SetMoney(40);
  p.Press(1);
  EXPECT_EQ(p.income.Value(), 1);
  EXPECT_EQ(p.money.Value(), 25u);
  EXPECT_EQ(ads.Count(Requests::Kind::Interstitial), 1);
  // The total count also rules out a request of another kind.
  EXPECT_EQ(ads.requests.size(), 1u);
  EXPECT_EQ(p.Cost(1), "$30");
  EXPECT_EQ(p.Card(1).levelText->GetText(), "1");
  // A fresh value with the same id starts at 0, so reading 1 proves that the level reached
  // storage.
  CrefINT reread{"incomeUpgrade", 0};
  reread.LoadValue();
  EXPECT_EQ(reread.Value(), 1) << "saved at once";
}

TEST(UpgradeCard, PressesAreRefusedWhenShortMaxedOrDuringTheRefusal) {
  struct Case {
    const char* name;
    float money;
    std::int32_t level;
    std::int32_t max;
    bool bought;
  };
  // The first two rows sit on either side of the 15 price. In the last row a maximum of 0 means
  // none, and level 50 is past the table, so the purchase costs 0 and still raises the level to
  // 51.
  const Case cases[] = {
      {"short by 1", 14, 0, 3, false},
      {"exactly the price", 15, 0, 3, true},
      {"at its maximum", 1000, 3, 3, false},
      {"no maximum, far past the table", 1000, 50, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Requests ads;
    Panel p({0}, {15, 30, 50}, c.max);
    p.income.SetValue(c.level);
    p.SetMoney(c.money);
    p.scene.Step(1);
    p.Press(1);
    EXPECT_EQ(p.income.Value(), c.level + (c.bought ? 1 : 0));
    EXPECT_EQ(ads.Count(Requests::Kind::Interstitial), c.bought ? 1 : 0);
    EXPECT_EQ(p.Card(1).canPressAgain, c.bought) << "a refusal plays its animation";
    if (!c.bought) {
      // Money and level are reset so that the press would succeed on both counts; only the running
      // refusal can stop it.
      p.SetMoney(1000);
      p.income.SetValue(0);
      p.Press(1);
      EXPECT_EQ(p.income.Value(), 0) << "a press during the refusal is ignored";
      // Longer than the 0.4 s the refusal animation takes, so its last step has set canPressAgain.
      p.scene.StepSeconds(0.5f);
      EXPECT_TRUE(p.Card(1).canPressAgain);
    }
  }
}

TEST(UpgradeCard, TheLookShowsMaxAtTheMaximumOrTheRouteCapAndFollowsTheMoney) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> caps;
    std::int32_t route;
    std::int32_t level;
    const char* cost;
  };
  // With caps {1, 2}, level 1 is maxed on route 0 but not on route 1. Routes 5, 7 and -1 fall
  // outside the list, so the card's maximum of 3 decides: level 1 shows its price and level 3
  // shows as maxed.
  const Case cases[] = {
      {"at the card's maximum", {}, 0, 3, "Max"},
      {"below it", {}, 0, 1, "$30"},
      {"at the route's cap", {1, 2}, 0, 1, "Max"},
      {"below the route's cap", {1, 2}, 1, 1, "$30"},
      {"a route past the list has no cap", {1, 2}, 5, 1, "$30"},
      {"a negative route has no cap", {1, 2}, -1, 1, "$30"},
      {"no cap, the card's maximum decides", {1, 2}, 7, 3, "Max"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p({0}, {15, 30, 50}, 3, c.caps);
    p.route.SetValue(c.route);
    p.income.SetValue(c.level);
    // Called directly so that the new level and route show without waiting for a frame.
    p.Card(1).BuildUI();
    EXPECT_EQ(p.Cost(1), c.cost);
    if (std::string(c.cost) == "Max") {
      EXPECT_EQ(p.Card(1).costText->fontSize, UpgradeCard::kMaxedFontSize);
      EXPECT_EQ(p.Button(1), p.Card(1).cardGreySprite);
    }
  }

  Panel p;
  EXPECT_EQ(p.Button(1), p.Card(1).cardGreySprite) << "nothing to pay with";
  // Exactly the price of level 0; the card greys only when the money is below the cost, so 15 is
  // enough.
  p.SetMoney(15);
  EXPECT_EQ(p.Button(1), p.Card(1).cardGreySprite) << "rebuilt at the end of the frame";
  p.scene.Step(1);
  EXPECT_EQ(p.Button(1), p.Card(1).cardSprite);
}

TEST(UpgradeCardAdd, RefusesWithItsPriceGreyWhileGearsStandOnTheTableAndRefillsAnEmptyOne) {
  Requests ads;
  Panel p;
  p.add.SetValue(2);
  // Set by hand as if gears were on the table. With 100 in hand and a price of 20, money can't be
  // the reason for the refusal.
  p.canAdd.SetValue(false);
  p.SetMoney(100);
  p.scene.Step(1);
  EXPECT_EQ(p.Cost(0), "$20");
  EXPECT_EQ(p.Button(0), p.Card(0).cardGreySprite);
  p.Press(0);
  EXPECT_EQ(p.add.Value(), 2);
  EXPECT_EQ(p.refills, 0);
  EXPECT_EQ(ads.requests.size(), 0u);

  // Lets the refusal animation finish, as the next press would otherwise be ignored.
  p.scene.StepSeconds(0.5f);
  p.canAdd.SetValue(true);  // the last gear left the table
  p.scene.Step(1);
  EXPECT_EQ(p.Button(0), p.Card(0).cardSprite) << "the look follows the table";
  int succeeded = 0;
  // Declared after the panel and the counter, so it disconnects before either of them is
  // destroyed.
  engine::ScopedSubscription s = p.Card(0).onSucces.ConnectScoped([&] { ++succeeded; });
  p.Press(0);
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(p.refills, 1) << "the table refills at once";
  EXPECT_EQ(p.add.Value(), 3);
  EXPECT_EQ(p.money.Value(), 80u);
  EXPECT_EQ(ads.Count(Requests::Kind::Interstitial), 1);
  // The refill clears canAdd inside OnSucces, before the card is rebuilt, so the button is grey
  // although 80 is left to spend.
  EXPECT_EQ(p.Button(0), p.Card(0).cardGreySprite) << "gears stand on the table again";
}

TEST(UpgradeAssets, AnAddTableWithoutPricesIsRefusedNamingTheFile) {
  struct Case {
    const char* name;
    const char* add;
    const char* income;
    const char* error;  // nullptr: loads
  };
  // Each error is matched as a part of the message and starts with the path, which shows the blame
  // falls on the right table. The first row leaves out maxLevelPerRoute and still loads, with an
  // empty list.
  const Case cases[] = {
      {"both tables", R"({"costList": [0, 5], "cardMaxLevel": 0})", R"({"costList": [15], "cardMaxLevel": 1})",
       nullptr},
      {"the add table without prices", R"({"costList": [], "cardMaxLevel": 0})",
       R"({"costList": [], "cardMaxLevel": 0})", "remote/Upgrade_Add.json: the add card needs at least one price"},
      {"a negative price", R"({"costList": [0, -5], "cardMaxLevel": 0})", R"({"costList": [], "cardMaxLevel": 0})",
       "remote/Upgrade_Add.json: \"costList\" holds whole prices from 0, not -5"},
      {"no maximum given", R"({"costList": [0]})", R"({"costList": [], "cardMaxLevel": 0})",
       "remote/Upgrade_Add.json: \"cardMaxLevel\""},
      {"a route cap that is not a level", R"({"costList": [0], "cardMaxLevel": 0})",
       R"({"costList": [1], "cardMaxLevel": 0, "maxLevelPerRoute": ["x"]})",
       "remote/Upgrade_Income.json: \"maxLevelPerRoute\" holds whole levels"},
      {"broken JSON", R"({"costList": [0)", R"({})", "remote/Upgrade_Add.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = UpgradeAssets::Load([&](std::string_view path) -> engine::Result<std::string> {
      // The reader serves the add text for its exact path and the income text for any other, so no
      // real file is involved.
      return std::string(path == "remote/Upgrade_Add.json" ? c.add : c.income);
    });
    if (!c.error) {
      // An ASSERT leaves the test here, before the lines below dereference a result that holds no
      // tables.
      ASSERT_TRUE(loaded) << loaded.ErrorMessage();
      EXPECT_EQ((*loaded)->add->costList, (std::vector<std::uint64_t>{0, 5}));
      EXPECT_EQ((*loaded)->income->cardMaxLevel, 1);
      EXPECT_TRUE((*loaded)->add->maxLevelPerRoute.empty());
    } else {
      ASSERT_FALSE(loaded);
      EXPECT_NE(loaded.ErrorMessage().find(c.error), std::string::npos) << loaded.ErrorMessage();
    }
  }
}

TEST(UpgradeManager, OpensOnItsFirstFrameClosesWithAFadeAndFindsCardsByIndex) {
  Panel p;
  UpgradeManager& m = *p.panel.manager.Get();
  ASSERT_EQ(m.spawnedCards.size(), 3u);
  EXPECT_EQ(m.GetCard(0), p.panel.add.Get());
  EXPECT_EQ(m.GetCard(2), p.panel.rewarded.Get());
  EXPECT_EQ(m.GetCard(3), nullptr);
  // Long enough for the opening fade to reach full opacity.
  p.scene.StepSeconds(0.25f);
  EXPECT_EQ(m._canvasGroup->GetOpacity(), 1.0f);
  m.CloseUI();
  // Checked partway through the fade: the panel has to stay active until the fade is over, or the
  // fade would not be seen.
  p.scene.StepSeconds(0.1f);
  EXPECT_TRUE(m.panel->ActiveSelf());
  p.scene.StepSeconds(0.15f);
  EXPECT_EQ(m._canvasGroup->GetOpacity(), 0.0f);
  EXPECT_FALSE(m.panel->ActiveSelf());
  const UpgradeCardRewardedAdd& rewarded = *p.panel.rewarded.Get();
  // Hiding the panel stops the routine without destroying the card, so the reference stays valid.
  EXPECT_FALSE(p.scene.Routines().IsRunning(rewarded.imageChangerCor)) << "hidden, the offer stands still";
  m.OpenUI();
  EXPECT_TRUE(m.panel->ActiveSelf());
  // No frame is stepped first: activating the panel reaches OnEnable, which starts a new routine
  // and stores its handle in the same field.
  EXPECT_TRUE(p.scene.Routines().IsRunning(rewarded.imageChangerCor)) << "shown again, the offers go on";
  p.scene.StepSeconds(0.25f);
  EXPECT_EQ(m._canvasGroup->GetOpacity(), 1.0f);
}

TEST(UpgradeCardRewardedAdd, AGrantWithoutABoardWaitsInsteadOfFailing) {
  Requests ads;
  Panel p;
  auto& card = dynamic_cast<UpgradeCardRewardedAdd&>(p.Card(2));
  EXPECT_TRUE(card.isCardMaxed()) << "no board, no free point";
  // Refused before the level is stored, so the grant below takes the current offer, which is 0 at
  // a part level of 0.
  p.Press(2);
  EXPECT_EQ(ads.requests.size(), 0u);
  card.OnSucces();
  // 0 is a real gear level here; a value with nothing waiting would read -1.
  EXPECT_EQ(p.pending.Value(), 0);
  engine::LogCapture log;
  // Both grants are of level 0, so the value alone can't show which was kept; the log line proves
  // the second was dropped.
  card.OnSucces();
  EXPECT_EQ(p.pending.Value(), 0) << "at most one waits";
  EXPECT_TRUE(log.Contains("already waits")) << log.Text();
}

}  // namespace
