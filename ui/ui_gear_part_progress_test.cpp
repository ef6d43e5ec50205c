/*
 * Tests the part progress widget inside a lone HUD: its count text, bar fill, next-level badge and
 * icon pulse. The tests change the count or level values, or star the icon directly, then step the
 * scene's clock, because the texts change at once while the fill and the pulse take time. Values
 * set before Start check what the widget first shows; later ones check that it follows a change.
 * The last test builds a part icon on its own from the board's assets.
 */
#include "ui/ui_gear_part_progress.h"

#include <gtest/gtest.h>

#include "board/board_assets.h"
#include "board/test_board.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "ui/hud_test_rig.h"
#include "ui/part_icon.h"

namespace {

using hud_test::LoneHud;

UI_GearPartProgress& Bar(const LoneHud& h) { return *h.rig.hud.gearPartProgress.Get(); }
float Fill(const LoneHud& h) { return Bar(h).progressBar->GetFill(); }
// The pulse is read from the x scale alone; 1 is the icon at rest.
float IconScale(const LoneHud& h) { return Bar(h).nextUnlockIcon->Object().LocalScale().x; }

TEST(UI_GearPartProgress, ShowsTheCountTheFillAndTheNextLevel) {
  // The list gives the parts each level needs: 4 for level 0, 6 for level 1.
  LoneHud h({4, 6});
  h.rig.progress.SetValue(1);
  h.rig.Start();
  EXPECT_EQ(Bar(h).progressText->GetText(), "1/4");
  // Level 0's parts are on the table already: the badge shows the next, level 1 (read "2").
  EXPECT_EQ(Bar(h).levelText->GetText(), "2");
  EXPECT_EQ(Bar(h).nextUnlockIcon->ShownLevel(), 1);
  // At 0.25 s the fill is still on its way from 0 to 1/4; by 0.55 s it must have arrived.
  h.scene.StepSeconds(0.25f);
  EXPECT_GT(Fill(h), 0.0f);
  EXPECT_LT(Fill(h), 0.25f);
  h.scene.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(Fill(h), 0.25f);

  h.rig.H().IncreaseProgress(1);  // the bar follows every change of the count
  EXPECT_EQ(Bar(h).progressText->GetText(), "2/4");
  h.scene.StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(Fill(h), 0.5f);
}

TEST(UI_GearPartProgress, AFullBarLevelsUpToAnEmptyBarWithTheNextIcon) {
  LoneHud h({2, 5});
  h.rig.progress.SetValue(1);
  h.rig.Start();
  h.rig.H().IncreaseProgress(1);
  // The second of two parts fills the bar, and 0.45 s is late enough for the fill to be nearly
  // full but too early for the level check.
  h.scene.StepSeconds(0.45f);
  EXPECT_GT(Fill(h), 0.9f);
  h.scene.StepSeconds(0.1f);  // the level check: level 1, bar emptied at once
  EXPECT_EQ(h.rig.level.Value(), 1);
  EXPECT_EQ(Fill(h), 0.0f);
  EXPECT_EQ(Bar(h).progressText->GetText(), "0/5");
  EXPECT_EQ(Bar(h).levelText->GetText(), "3");
  EXPECT_EQ(Bar(h).nextUnlockIcon->ShownLevel(), 2);
  // A further second shows that no leftover fill animation raises the emptied bar again.
  h.scene.StepSeconds(1);
  EXPECT_EQ(Fill(h), 0.0f);
}

TEST(UI_GearPartProgress, APartLevelRaisedByAJoinShowsTheNewLevelsBar) {
  LoneHud h({2, 5, 7});
  h.rig.Start();
  h.rig.level.SetValue(1);  // what the part manager does when a join makes a new level
  EXPECT_EQ(Bar(h).progressText->GetText(), "0/5");
  EXPECT_EQ(Bar(h).levelText->GetText(), "3");
  // Three levels have indexes 0 to 2, so 3 means nothing is left to unlock and the widget hides
  // without waiting for a frame.
  h.rig.level.SetValue(3);
  EXPECT_FALSE(Bar(h).Object().ActiveSelf());
}

TEST(UI_GearPartProgress, AtTheLastLevelTheWidgetHidesAndTouchesNothingElse) {
  LoneHud h({2, 2});
  h.rig.level.SetValue(2);  // every level unlocked
  h.rig.Start();
  UI_GearPartProgress& bar = Bar(h);
  EXPECT_FALSE(bar.Object().ActiveSelf());
  EXPECT_EQ(bar.progressText->GetText(), " ");
  EXPECT_EQ(bar.levelText->GetText(), " ");
  EXPECT_EQ(bar.progressBar->GetFill(), 0.0f);
  // Both updates are run on a widget switched back on by hand, since each must hide it again by
  // itself.
  for (auto update : {&UI_GearPartProgress::UpdateProgress, &UI_GearPartProgress::UpdateNextUnlockIcon}) {
    bar.Object().SetActive(true);
    (bar.*update)();
    EXPECT_FALSE(bar.Object().ActiveSelf());
    EXPECT_EQ(bar.progressText->GetText(), " ");
    EXPECT_EQ(bar.levelText->GetText(), " ");
  }
  h.scene.StepSeconds(1);
  EXPECT_EQ(bar.progressBar->GetFill(), 0.0f);
}

TEST(UI_GearPartProgress, TheLastLevelUpHidesTheWidget) {
  LoneHud h({1});
  h.rig.Start();
  // Level 0 needs one part, so this fills the bar, and the level check raises the level to 1, the
  // number of levels.
  h.rig.H().IncreaseProgress(1);
  h.scene.StepSeconds(0.6f);
  EXPECT_EQ(h.rig.level.Value(), 1);
  EXPECT_FALSE(Bar(h).Object().ActiveSelf());
}

TEST(UI_GearPartProgress, TwoStarsCloseTogetherMakeOneContinuousPulse) {
  LoneHud h;
  h.rig.Start();
  Bar(h).AnimateIcon();
  h.scene.StepSeconds(0.05f);
  Bar(h).AnimateIcon();
  const double second = h.scene.GetClock().time;
  // The first pulse's shrink, due 0.1 s after it (0.05 s after the second), never comes: the
  // icon only grows until 0.1 s after the second star.
  float last = IconScale(h);
  EXPECT_GT(last, 1.0f);
  // Single frames are compared up to 0.07 s, short of the 0.1 s turn, so even a brief dip from the
  // first pulse would show.
  while (h.scene.GetClock().time < second + 0.07) {
    h.scene.Step(1);
    EXPECT_GE(IconScale(h), last) << "at " << h.scene.GetClock().time - second << " s after the second star";
    last = IconScale(h);
  }
  EXPECT_LE(IconScale(h), 1.5f);
  const float peak = IconScale(h);
  // From about 0.07 s this reaches about 0.12 s after the second star, past the turn.
  h.scene.StepSeconds(0.05f);
  EXPECT_LT(IconScale(h), peak);  // shrinking 0.1 s after the second star
  h.scene.StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(IconScale(h), 1.0f);
  // An empty corref shows that the pulse has ended and not merely paused at normal size.
  EXPECT_FALSE(Bar(h).corref);
}

TEST(PartIcon, ShowsTheLevelsColourAndNumber) {
  const std::shared_ptr<const BoardAssets> assets = board_test::LoadAssets();
  ASSERT_NE(assets, nullptr);
  ASSERT_GE(assets->looks.size(), 3u);
  engine::Scene scene;
  PartIcon& icon = PartIcon::Build(scene, "Icon", nullptr, engine::ui::NodeDef::Pinned({0, 0}, {100, 100}), assets);
  icon.Show(2);
  EXPECT_EQ(icon.disc->GetColor(), assets->looks[2].color);
  EXPECT_EQ(icon.number->GetText(), "3");
  EXPECT_EQ(icon.number->GetColor(), ContrastingMark(assets->looks[2].color));
  icon.Show(static_cast<std::int32_t>(assets->looks.size()));  // no such level: a grey disc
  EXPECT_EQ(icon.disc->GetColor(), PartIcon::kUnknownColor);
}

}  // namespace
