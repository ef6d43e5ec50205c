#include "ui/ui_unlock_popup.h"

#include <gtest/gtest.h>

#include "engine/ui/click_by_name.h"
#include "engine/ui/group.h"
#include "engine/ui/label.h"
#include "ui/hud_test_rig.h"
#include "ui/part_icon.h"

namespace {

using engine::ui::ClickByName;
using engine::ui::ClickResult;
using hud_test::LoneHud;

UI_UnlockPopup& Popup(const LoneHud& h) { return *h.rig.hud.unlockPopup.Get(); }
float Opacity(const LoneHud& h) { return Popup(h).group->GetOpacity(); }

TEST(UI_UnlockPopup, ALevelRiseOpensItWithTheLevelJustUnlockedUntilItsButtonIsPressed) {
  LoneHud h({1, 2, 3});
  h.rig.Start();
  EXPECT_FALSE(Popup(h).IsOpen());
  EXPECT_EQ(ClickByName(h.scene, kUnlockPopupButton), ClickResult::Hidden);

  h.rig.H().IncreaseProgress(1);
  h.scene.StepSeconds(0.51f);  // the level check
  ASSERT_EQ(h.rig.level.Value(), 1);
  EXPECT_TRUE(Popup(h).IsOpen());
  // Part level 1 is now the highest the table brings; its gears' badges read "2", and so does the
  // pop-up.
  EXPECT_EQ(Popup(h).gearIcon->ShownLevel(), 1);
  EXPECT_EQ(Popup(h).levelText->GetText(), "Level 2");
  EXPECT_LT(Opacity(h), 0.5f);  // fading in
  h.scene.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Opacity(h), 1.0f);
  h.scene.StepSeconds(10);
  EXPECT_TRUE(Popup(h).IsOpen());  // it waits for the player

  EXPECT_EQ(ClickByName(h.scene, kUnlockPopupButton), ClickResult::Clicked);
  h.scene.StepSeconds(0.15f);
  EXPECT_TRUE(Popup(h).IsOpen());
  EXPECT_LT(Opacity(h), 1.0f);
  h.scene.StepSeconds(0.11f);
  EXPECT_FALSE(Popup(h).IsOpen());
}

TEST(UI_UnlockPopup, APressDuringTheFadeInClosesIt) {
  LoneHud h({1, 2});
  h.rig.Start();
  Popup(h).Reveal();
  h.scene.StepSeconds(0.2f);
  EXPECT_EQ(ClickByName(h.scene, kUnlockPopupButton), ClickResult::Clicked);
  h.scene.StepSeconds(0.6f);  // the fade-in would have ended by now
  EXPECT_FALSE(Popup(h).IsOpen());
}

}  // namespace
