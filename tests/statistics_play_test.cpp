// The statistics in the game, played through the real input path: the totals follow the
// player's moves, the panel opens from its button and shows them, a restart keeps them, a
// damaged file starts them anew with one warning, and starting over clears them.
#include <gtest/gtest.h>

#include <fstream>

#include "economy/money_component.h"
#include "engine/log.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "settings/start_over.h"
#include "stats/statistics_file.h"
#include "stats/statistics_keeper.h"
#include "stats/statistics_panel.h"
#include "tests/persistence_game_run.h"
#include "ui/hud_layout.h"
#include "ui/ui_sell_all.h"

namespace {

using namespace persistence_test;

const Statistics& Stats() {
  const StatisticsKeeper* keeper = StatisticsKeeper::instance.Get();
  EXPECT_NE(keeper, nullptr);
  static const Statistics none;
  return keeper ? keeper->Current() : none;
}

float Balance() { return PlayerController::instance->GetMoneyComp()->money2->Value(); }

bool Under(const engine::SceneObject& object, const engine::SceneObject& top) {
  for (const engine::SceneObject* o = &object; o; o = o->Parent())
    if (o == &top) return true;
  return false;
}

void Press(GameRun& run, const engine::SceneObject& object) {
  run.Down(engine::ui::ScreenRectOf(object).Center());
  run.Up();
}

// Places the new player's three table gears so that two complete gears of level 0 stand on
// points 6 and 8 (as the sell-all test does), joins them, and sells the joined gear.
void PlaceJoinAndSell(GameRun& run) {
  run.Seconds(0.5f);
  ASSERT_EQ(run.TableGears().size(), 3u);
  run.DragGear(102, 6);
  run.Seconds(1);
  run.DragGear(100, 8);
  run.Seconds(1);
  run.DragGear(101, 13);
  run.Seconds(2);
  ASSERT_EQ(run.BoardGears().size(), 2u);
  run.DragGear(6, 8);
  run.Seconds(2);
  ASSERT_EQ(run.BoardGears().size(), 1u);
  UI_SellAll* sell = run.scene.FindComponent<UI_SellAll>();
  ASSERT_NE(sell, nullptr);
  Press(run, sell->Object());
  run.Seconds(3);
}

TEST(StatisticsPlay, TotalsFollowThePlayersMovesShowInThePanelAndSurviveARestart) {
  engine::ScratchFolder data;
  Statistics played;
  {
    GameRun run(data.Path());
    ASSERT_TRUE(run.Ok());
    StarsReachTheBar bar(run.scene);
    const float startBalance = Balance();
    PlaceJoinAndSell(run);
    run.Seconds(60);  // a minute of play: one sample
    const Statistics& s = Stats();
    EXPECT_EQ(s.gearsPlaced, 3) << "three drops on free points; the join is no placement";
    EXPECT_EQ(s.gearsJoined, 1);
    EXPECT_EQ(s.gearsSold, 1);
    EXPECT_GE(s.highestPartLevel, 1) << "the join made a gear of the next level";
    EXPECT_GT(s.moneyEarned, 0);
    EXPECT_NEAR(s.moneyEarned, Balance() - startBalance, 0.01) << "nothing was spent: every gain is earned money";
    EXPECT_NEAR(s.gameSeconds, run.scene.GetClock().time, 0.1);
    ASSERT_EQ(s.history.size(), 1u);
    EXPECT_NEAR(s.history[0].gameSeconds, 60, 0.1);

    // The button in the display's top row opens the panel, which shows the totals.
    engine::SceneObject* button = run.scene.FindObject(std::string(StatisticsPanel::kOpenButton));
    ASSERT_NE(button, nullptr);
    Press(run, *button);
    StatisticsPanel* panel = run.scene.FindComponent<StatisticsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen());
    ASSERT_GE(panel->values.size(), 6u);
    EXPECT_EQ(panel->values[3]->text, "3") << "gears placed";
    EXPECT_EQ(panel->values[4]->text, "1") << "gears joined";
    EXPECT_EQ(panel->values[5]->text, "1") << "gears sold";
    float shown = 0;
    for (const auto& c : panel->columns) shown += c->fill;
    EXPECT_FLOAT_EQ(shown, 1) << "one sample: one full column";
    // Whole and readable on every window the game opens in, the smallest included.
    for (glm::vec2 screen : {glm::vec2{540, 540}, glm::vec2{800, 600}, glm::vec2{540, 960}, glm::vec2{1600, 1200}}) {
      engine::ui::SetScreenSize(run.scene, screen);
      // As the program's frame ends (a step of the game run lays it out for its own screen).
      run.scene.FindComponent<HudLayout>()->Arrange();
      for (const engine::ui::LayoutItem& item : engine::ui::FrameLayout(run.scene)) {
        if (!Under(*item.object, *panel->panel.Get())) continue;
        const engine::ui::ScreenRect& r = item.rect;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.x + 0.5f &&
                    r.y + r.height <= screen.y + 0.5f)
            << item.object->Name() << " " << r.x << "," << r.y << " " << r.width << "x" << r.height << " scale "
            << item.scale << " leaves the " << screen.x << "x" << screen.y << " screen";
        if (const auto* label = item.object->GetComponent<engine::ui::Label>(); label && label->text != " ") {
          EXPECT_GE(label->fontSize * item.scale, 12) << label->text << " at " << screen.x << "x" << screen.y;
        }
      }
    }
    engine::ui::SetScreenSize(run.scene, kScreen);
    run.scene.FindComponent<HudLayout>()->Arrange();
    engine::SceneObject* close = run.scene.FindObject(std::string(StatisticsPanel::kClose));
    ASSERT_NE(close, nullptr);
    Press(run, *close);
    EXPECT_FALSE(panel->IsOpen());
    played = s;
  }
  GameRun again(data.Path());
  ASSERT_TRUE(again.Ok());
  const Statistics& s = Stats();
  EXPECT_EQ(s.gearsPlaced, played.gearsPlaced);
  EXPECT_EQ(s.gearsJoined, played.gearsJoined);
  EXPECT_EQ(s.gearsSold, played.gearsSold);
  EXPECT_DOUBLE_EQ(s.moneyEarned, played.moneyEarned);
  EXPECT_EQ(s.history, played.history);
  EXPECT_GE(s.gameSeconds, played.gameSeconds);
}

TEST(StatisticsPlay, ADamagedFileStartsThemAnewWithOneWarningAndStartingOverClearsThem) {
  engine::ScratchFolder data;
  {
    engine::LogCapture log;
    std::ofstream(data / std::string(kStatisticsFileName)) << "{\"version\": 1, \"gearsSold\": ";
    GameRun run(data.Path());
    ASSERT_TRUE(run.Ok());
    EXPECT_EQ(log.Count("statistics damaged"), 1) << log.Text();
    EXPECT_TRUE(fs::exists(data / (std::string(kStatisticsFileName) + ".bad")));
    EXPECT_EQ(Stats().gearsSold, 0);
    run.Seconds(0.5f);
    run.DragGear(102, 6);
    run.Seconds(1);
    EXPECT_EQ(Stats().gearsPlaced, 1);
  }
  EXPECT_TRUE(fs::exists(data / std::string(kStatisticsFileName))) << "saved anew";
  {
    GameRun run(data.Path());
    EXPECT_EQ(Stats().gearsPlaced, 1);
    run.DragGear(100, 8);
    run.Seconds(1);
    BeginStartOver();  // the level goes with saving stopped, as the program does it
  }
  ASSERT_TRUE(FinishStartOver(data.Path()));
  EXPECT_FALSE(fs::exists(data / std::string(kStatisticsFileName)));
  GameRun fresh(data.Path());
  ASSERT_TRUE(fresh.Ok());
  EXPECT_EQ(Stats().gearsPlaced, 0);
  EXPECT_EQ(Stats().moneyEarned, 0);
}

}  // namespace
